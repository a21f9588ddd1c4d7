<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AppInfo</name>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Command Calculator for Loxone</source>
        <comment>what the program is, after its brand Brelvik</comment>
        <translation>Befehlsrechner für Loxone</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>the program&apos;s name: its brand, then what it is</comment>
        <translation>%1-%2</translation>
    </message>
</context>
<context>
    <name>BusWords</name>
    <message>
        <source>unknown command %1</source>
        <translation>unbekannter Befehl %1</translation>
    </message>
    <message>
        <source>channel %1</source>
        <translation>Kanal %1</translation>
    </message>
    <message>
        <source>host %1, slave %2</source>
        <translation>Host %1, Slave %2</translation>
    </message>
    <message>
        <source>host %1</source>
        <translation>Host %1</translation>
    </message>
    <message>
        <source>not valid</source>
        <translation>ungültig</translation>
    </message>
    <message numerus="yes">
        <source>valid, with %n warning(s)</source>
        <translation>
            <numerusform>gültig, mit %n Warnung</numerusform>
            <numerusform>gültig, mit %n Warnungen</numerusform>
        </translation>
    </message>
    <message>
        <source>valid</source>
        <translation>gültig</translation>
    </message>
    <message numerus="yes">
        <source>the frame has only %n byte(s); its codes and addresses alone take %1</source>
        <translation>
            <numerusform>das Telegramm hat nur %n Byte; seine Codes und Adressen allein belegen %1</numerusform>
            <numerusform>das Telegramm hat nur %n Bytes; seine Codes und Adressen allein belegen %1</numerusform>
        </translation>
    </message>
    <message>
        <source>unknown message code %1: no command has it</source>
        <translation>unbekannter Nachrichtencode %1: kein Befehl hat ihn</translation>
    </message>
    <message>
        <source>length code %1, but %2 has %3</source>
        <translation>Längencode %1, aber %2 hat %3</translation>
    </message>
    <message>
        <source>third byte %1, but every frame has %2 there</source>
        <translation>drittes Byte %1, aber jedes Telegramm hat dort %2</translation>
    </message>
    <message numerus="yes">
        <source>%n parameter byte(s), but %1 takes %2</source>
        <translation>
            <numerusform>%n Parameterbyte, aber %1 nimmt %2</numerusform>
            <numerusform>%n Parameterbytes, aber %1 nimmt %2</numerusform>
        </translation>
    </message>
    <message>
        <source>no checksum after the frame; its bytes add up to %1</source>
        <translation>keine Prüfsumme nach dem Telegramm; seine Bytes ergeben %1</translation>
    </message>
    <message>
        <source>checksum %1, but the frame&apos;s bytes add up to %2</source>
        <translation>Prüfsumme %1, aber die Bytes des Telegramms ergeben %2</translation>
    </message>
    <message numerus="yes">
        <source>%n byte(s) after the checksum (%1): the controller&apos;s own checksum option may be switched on</source>
        <translation>
            <numerusform>%n Byte nach der Prüfsumme (%1): Die eigene Prüfsummen-Option der Steuerung ist vielleicht eingeschaltet</numerusform>
            <numerusform>%n Bytes nach der Prüfsumme (%1): Die eigene Prüfsummen-Option der Steuerung ist vielleicht eingeschaltet</numerusform>
        </translation>
    </message>
    <message>
        <source>incomplete</source>
        <translation>unvollständig</translation>
    </message>
    <message>
        <source>no frame</source>
        <translation>kein Telegramm</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n byte(s)</source>
        <translation>
            <numerusform>%1 von %n Byte</numerusform>
            <numerusform>%1 von %n Bytes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n byte(s)</source>
        <translation>
            <numerusform>%n Byte</numerusform>
            <numerusform>%n Bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>after the checksum of the frame before: the controller&apos;s own checksum option may be switched on</source>
        <translation>nach der Prüfsumme des Telegramms davor: Die eigene Prüfsummen-Option der Steuerung ist vielleicht eingeschaltet</translation>
    </message>
    <message numerus="yes">
        <source>no frame starts with them</source>
        <translation>
            <numerusform>kein Telegramm beginnt damit</numerusform>
            <numerusform>kein Telegramm beginnt damit</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>&quot;%1&quot; is a folder</source>
        <translation>„%1“ ist ein Ordner</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; does not exist</source>
        <translation>der Ordner „%1“ existiert nicht</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a folder</source>
        <translation>„%1“ ist kein Ordner</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; takes no new files (%2)</source>
        <translation>im Ordner „%1“ können keine neuen Dateien angelegt werden (%2)</translation>
    </message>
    <message>
        <source>The earlier file is left as it was.</source>
        <translation>Die bisherige Datei bleibt unverändert.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a FIFO, not a regular file</source>
        <translation>„%1“ ist ein FIFO, keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a device, not a regular file</source>
        <translation>„%1“ ist ein Gerät, keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a socket, not a regular file</source>
        <translation>„%1“ ist ein Socket, keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a regular file</source>
        <translation>„%1“ ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>the file is read-only</source>
        <translation>die Datei ist schreibgeschützt</translation>
    </message>
    <message>
        <source>Not saved.</source>
        <translation>Nicht gespeichert.</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
</context>
<context>
    <name>ReasonText</name>
    <message>
        <source>parameter %1 of %2</source>
        <translation>Parameter %1 von %2</translation>
    </message>
    <message>
        <source>parameter %1 %2 of %3</source>
        <translation>Parameter %1 %2 von %3</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 oder %2</translation>
    </message>
    <message>
        <source>give a channel from %1 to %2</source>
        <translation>geben Sie einen Kanal von %1 bis %2 an</translation>
    </message>
    <message>
        <source>the file has more than %1 bytes; a names file holds one short line per channel</source>
        <translation>die Datei hat mehr als %1 Bytes; eine Kanalnamen-Datei enthält eine kurze Zeile je Kanal</translation>
    </message>
    <message>
        <source>%1 has no comma or tab after the channel number, as in &quot;3,Living room left&quot;</source>
        <translation>%1 hat kein Komma und keinen Tabulator nach der Kanalnummer, wie in „3,Wohnzimmer links“</translation>
    </message>
    <message>
        <source>the line has no channel number before its comma or tab</source>
        <translation>die Zeile hat keine Kanalnummer vor ihrem Komma oder Tabulator</translation>
    </message>
    <message>
        <source>channel %1 is not a number: %2</source>
        <translation>Kanal %1 ist keine Zahl: %2</translation>
    </message>
    <message>
        <source>channel %1 is no channel of the transmitter: %2</source>
        <translation>Kanal %1 ist kein Kanal des Senders: %2</translation>
    </message>
    <message>
        <source>the host address %1</source>
        <translation>die Host-Adresse %1</translation>
    </message>
    <message>
        <source>the slave address %1</source>
        <translation>die Slave-Adresse %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <comment>a text the user typed, quoted</comment>
        <translation>„%1“</translation>
    </message>
    <message numerus="yes">
        <source>gives %n byte(s); the frame layout expects %1</source>
        <translation>
            <numerusform>ergibt %n Byte; das Telegramm erwartet %1</numerusform>
            <numerusform>ergibt %n Bytes; das Telegramm erwartet %1</numerusform>
        </translation>
    </message>
    <message>
        <source>host %1 %2</source>
        <translation>Host %1 %2</translation>
    </message>
    <message>
        <source>slave %1 %2</source>
        <translation>Slave %1 %2</translation>
    </message>
    <message>
        <source>%1 at position %2 is not a hexadecimal digit</source>
        <translation>%1 an Stelle %2 ist keine hexadezimale Ziffer</translation>
    </message>
    <message>
        <source>%1 at position %2 is half a byte: every byte takes two hexadecimal digits</source>
        <translation>%1 an Stelle %2 ist ein halbes Byte: Jedes Byte braucht zwei hexadezimale Ziffern</translation>
    </message>
    <message>
        <source>%1 is not one byte of two hexadecimal digits</source>
        <translation>%1 ist kein Byte aus zwei hexadezimalen Ziffern</translation>
    </message>
    <message>
        <source>value %1 does not fit in a byte (0 to 255)</source>
        <translation>Wert %1 passt nicht in ein Byte (0 bis 255)</translation>
    </message>
    <message>
        <source>no option is chosen</source>
        <translation>keine Option gewählt</translation>
    </message>
    <message>
        <source>message code %1 of %2</source>
        <translation>Nachrichtencode %1 von %2</translation>
    </message>
    <message>
        <source>length code %1 of %2</source>
        <translation>Längencode %1 von %2</translation>
    </message>
    <message>
        <source>host %1</source>
        <translation>Host %1</translation>
    </message>
    <message>
        <source>slave %1</source>
        <translation>Slave %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>what is at fault: why</comment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>the table would have %1 rows, more than %2.</source>
        <translation>die Tabelle hätte %1 Zeilen, mehr als %2.</translation>
    </message>
    <message>
        <source>%1 cannot be encoded: %2.</source>
        <translation>%1 lässt sich nicht codieren: %2.</translation>
    </message>
    <message>
        <source>parameter %1 of %2 has no value that a table can take.</source>
        <translation>Parameter %1 von %2 hat keinen Wert, den eine Tabelle aufnehmen kann.</translation>
    </message>
    <message>
        <source>holds byte %1 at position %2, which is not UTF-8</source>
        <translation>enthält an Stelle %2 das Byte %1, das kein UTF-8 ist</translation>
    </message>
    <message>
        <source>holds control character %1 at position %2</source>
        <translation>enthält an Stelle %2 das Steuerzeichen %1</translation>
    </message>
    <message>
        <source>holds %1 at position %2, which is no character</source>
        <translation>enthält an Stelle %2 %1, das kein Zeichen ist</translation>
    </message>
    <message>
        <source>holds bidirectional control %1 at position %2, which reorders the text</source>
        <translation>enthält an Stelle %2 das Richtungszeichen %1, das den Text umordnet</translation>
    </message>
    <message>
        <source>holds only invisible characters, the first %1 at position %2</source>
        <translation>enthält nur unsichtbare Zeichen, das erste %1 an Stelle %2</translation>
    </message>
    <message>
        <source>channel %1 is named on line %2 already; give each channel one line</source>
        <translation>Kanal %1 ist schon in Zeile %2 benannt; geben Sie jedem Kanal eine Zeile</translation>
    </message>
    <message>
        <source>channel %1 has an empty name; leave the line out for a channel without a name</source>
        <translation>Kanal %1 hat einen leeren Namen; lassen Sie die Zeile für einen Kanal ohne Namen weg</translation>
    </message>
    <message>
        <source>the name of channel %1 has %2 characters; at most %3 are allowed</source>
        <translation>der Name von Kanal %1 hat %2 Zeichen; höchstens %3 sind erlaubt</translation>
    </message>
    <message>
        <source>the name of channel %1 %2</source>
        <translation>der Name von Kanal %1 %2</translation>
    </message>
    <message>
        <source>%1: save the file as UTF-8</source>
        <translation>%1: Speichern Sie die Datei als UTF-8</translation>
    </message>
    <message>
        <source>the line %1: save the file as UTF-8</source>
        <translation>die Zeile %1: Speichern Sie die Datei als UTF-8</translation>
    </message>
    <message>
        <source>the file is UTF-16 text: save it as UTF-8 (in Notepad, &quot;Save as&quot; with the encoding &quot;UTF-8&quot;)</source>
        <translation>die Datei ist UTF-16-Text: Speichern Sie sie als UTF-8 (im Editor „Speichern unter“ mit der Codierung „UTF-8“)</translation>
    </message>
    <message>
        <source>channel names %1: %2</source>
        <translation>Kanalnamen %1: %2</translation>
    </message>
    <message>
        <source>channel names %1, line %2: %3</source>
        <translation>Kanalnamen %1, Zeile %2: %3</translation>
    </message>
    <message>
        <source>baud rate %1 is not one that the RS485 Extension offers: %2.</source>
        <translation>die Baudrate %1 bietet die RS485 Extension nicht an: %2.</translation>
    </message>
    <message>
        <source>the title is empty: give the device a title.</source>
        <translation>der Titel ist leer: Geben Sie dem Gerät einen Titel.</translation>
    </message>
    <message>
        <source>the title %1.</source>
        <translation>der Titel %1.</translation>
    </message>
    <message>
        <source>the title has %1 characters; at most %2 are allowed.</source>
        <translation>der Titel hat %1 Zeichen; höchstens %2 sind erlaubt.</translation>
    </message>
    <message>
        <source>%1.</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>%1 %2, and the transmitter would take none of the template&apos;s strings.</source>
        <translation>%1 %2, und der Sender würde keinen String der Vorlage annehmen.</translation>
    </message>
    <message>
        <source>the template would have %1 commands, more than %2.</source>
        <translation>die Vorlage hätte %1 Befehle, mehr als %2.</translation>
    </message>
    <message>
        <source>rows %1 and %2 would both be titled %3, and Loxone Config would keep only the later: give the channels different names.</source>
        <translation>die Zeilen %1 und %2 hießen beide %3, und die Loxone Config behielte nur die spätere: Geben Sie den Kanälen verschiedene Namen.</translation>
    </message>
    <message>
        <source>rows %1 and %2 would be titled %3 and %4, which read the same: give the channels names that differ in more than letter case, blanks or invisible characters.</source>
        <translation>die Zeilen %1 und %2 hießen %3 und %4, was gleich gelesen wird: Geben Sie den Kanälen Namen, die sich in mehr als Groß- und Kleinschreibung, Leerzeichen oder unsichtbaren Zeichen unterscheiden.</translation>
    </message>
    <message>
        <source>value %1 of %2 is none of its options</source>
        <translation>Wert %1 von %2 ist keine seiner Optionen</translation>
    </message>
    <message>
        <source>value %1 of %2 lies outside %3 to %4</source>
        <translation>Wert %1 von %2 liegt außerhalb von %3 bis %4</translation>
    </message>
    <message>
        <source>%1 at line %2, column %3</source>
        <translation>%1 in Zeile %2, Spalte %3</translation>
    </message>
    <message>
        <source>%1 at position %2</source>
        <translation>%1 an Stelle %2</translation>
    </message>
    <message>
        <source>no bytes to read: give a Loxone string, hexadecimal pairs or lines of the result area</source>
        <translation>keine Bytes zu lesen: Geben Sie einen Loxone-String, Hexadezimalpaare oder Zeilen des Ergebnisbereichs an</translation>
    </message>
    <message>
        <source>%1 is not a hexadecimal digit</source>
        <translation>%1 ist keine hexadezimale Ziffer</translation>
    </message>
    <message>
        <source>%1 is half a byte: every byte takes two hexadecimal digits</source>
        <translation>%1 ist ein halbes Byte: Jedes Byte braucht zwei hexadezimale Ziffern</translation>
    </message>
    <message>
        <source>%1: a Loxone string gives every byte as \x and two hexadecimal digits</source>
        <translation>%1: Ein Loxone-String gibt jedes Byte als \x und zwei hexadezimale Ziffern an</translation>
    </message>
    <message>
        <source>%1 ends the text inside a byte: a Loxone string gives every byte as \x and two hexadecimal digits</source>
        <translation>%1 beendet den Text mitten in einem Byte: Ein Loxone-String gibt jedes Byte als \x und zwei hexadezimale Ziffern an</translation>
    </message>
    <message>
        <source>a block of the result area is read from its &quot;%1&quot; or &quot;%2&quot; line, and this one has neither</source>
        <translation>ein Block des Ergebnisbereichs wird aus seiner Zeile „%1“ oder „%2“ gelesen, und dieser hat keine davon</translation>
    </message>
    <message>
        <source>Unreadable: %1</source>
        <translation>Unlesbar: %1</translation>
    </message>
    <message numerus="yes">
        <source>Not valid: %n problem(s)</source>
        <translation>
            <numerusform>Ungültig: %n Problem</numerusform>
            <numerusform>Ungültig: %n Probleme</numerusform>
        </translation>
    </message>
    <message>
        <source>Valid</source>
        <translation>Gültig</translation>
    </message>
    <message numerus="yes">
        <source>Valid, with %n warning(s)</source>
        <translation>
            <numerusform>Gültig, mit %n Warnung</numerusform>
            <numerusform>Gültig, mit %n Warnungen</numerusform>
        </translation>
    </message>
    <message>
        <source>is empty</source>
        <translation>ist leer</translation>
    </message>
    <message>
        <source>starts with %1, which names no kind of port</source>
        <translation>beginnt mit %1, das keine Art von Anschluss nennt</translation>
    </message>
    <message>
        <source>names no host</source>
        <translation>nennt keinen Host</translation>
    </message>
    <message>
        <source>has %1 for its host, which is neither a host name nor an IP address</source>
        <translation>hat %1 als Host, der weder ein Hostname noch eine IP-Adresse ist</translation>
    </message>
    <message>
        <source>names no port</source>
        <translation>nennt keinen Port</translation>
    </message>
    <message>
        <source>has %1 for its port, which is not a number</source>
        <translation>hat %1 als Port, der keine Zahl ist</translation>
    </message>
    <message>
        <source>has %1 for its port, outside 1 to 65535</source>
        <translation>hat %1 als Port, außerhalb von 1 bis 65535</translation>
    </message>
    <message>
        <source>the address %1: give /dev/tcp/HOST/PORT or /dev/udp/HOST/PORT, e.g. /dev/tcp/192.168.1.50/4001.</source>
        <translation>die Adresse %1: Geben Sie /dev/tcp/HOST/PORT oder /dev/udp/HOST/PORT an, z. B. /dev/tcp/192.168.1.50/4001.</translation>
    </message>
    <message>
        <source>%1 is no address of a Virtual Output: give /dev/tcp/HOST/PORT or /dev/udp/HOST/PORT, e.g. /dev/tcp/192.168.1.50/4001.</source>
        <translation>%1 ist keine Adresse eines Virtuellen Ausgangs: Geben Sie /dev/tcp/HOST/PORT oder /dev/udp/HOST/PORT an, z. B. /dev/tcp/192.168.1.50/4001.</translation>
    </message>
    <message>
        <source>The host of %1 is unknown%2: is the name right?</source>
        <translation>Der Host von %1 ist unbekannt%2: Stimmt der Name?</translation>
    </message>
    <message>
        <source>Gateway %1 refused the connection%2: does it listen on that port, for one client at a time?</source>
        <translation>Gateway %1 hat die Verbindung abgewiesen%2: Nimmt es an diesem Port Verbindungen an, von einem Client nach dem anderen?</translation>
    </message>
    <message>
        <source>Gateway %1 cannot be reached%2: is this computer on its network?</source>
        <translation>Gateway %1 ist nicht erreichbar%2: Ist dieser Computer in seinem Netz?</translation>
    </message>
    <message>
        <source>Gateway %1 did not answer the connection in time%2: is it on, and is the address right?</source>
        <translation>Gateway %1 hat auf die Verbindung nicht rechtzeitig geantwortet%2: Ist es eingeschaltet, und stimmt die Adresse?</translation>
    </message>
    <message>
        <source>Gateway %1 did not take up RFC 2217%2: for a raw TCP port, give socket://HOST:PORT.</source>
        <translation>Gateway %1 hat RFC 2217 nicht aufgenommen%2: Für einen reinen TCP-Port geben Sie socket://HOST:PORT an.</translation>
    </message>
    <message>
        <source>Gateway %1 refused %2 and answered %3%4.</source>
        <translation>Gateway %1 hat %2 abgelehnt und %3 geantwortet%4.</translation>
    </message>
    <message>
        <source>Gateway %1 refused %2%3.</source>
        <translation>Gateway %1 hat %2 abgelehnt%3.</translation>
    </message>
    <message>
        <source>The connection to gateway %1 ended%2: did it restart, or drop the connection? The port is closed; open it again once the gateway is back.</source>
        <translation>Die Verbindung zu Gateway %1 ist beendet%2: Wurde es neu gestartet, oder hat es die Verbindung getrennt? Die Schnittstelle ist geschlossen; öffnen Sie sie wieder, sobald das Gateway zurück ist.</translation>
    </message>
    <message>
        <source>Port %1 cannot be opened (%2): this user may not enter the folder %3 on its way.</source>
        <translation>Schnittstelle %1 lässt sich nicht öffnen (%2): Dieser Benutzer darf den Ordner %3 auf dem Weg dorthin nicht betreten.</translation>
    </message>
    <message>
        <source>Port %1 cannot be opened (%2): another program or the system holds it.</source>
        <translation>Schnittstelle %1 lässt sich nicht öffnen (%2): Ein anderes Programm oder das System hält sie.</translation>
    </message>
    <message>
        <source>Port %1 cannot be opened (%2): the user must be in the group &quot;%3&quot; (sudo usermod -aG %3 $USER, then log in again).</source>
        <translation>Schnittstelle %1 lässt sich nicht öffnen (%2): Der Benutzer muss in der Gruppe „%3“ sein (sudo usermod -aG %3 $USER, dann neu anmelden).</translation>
    </message>
    <message>
        <source>There is no port %1 (%2). %3</source>
        <translation>Es gibt keine Schnittstelle %1 (%2). %3</translation>
    </message>
    <message>
        <source>Port %1 is in use by another program (%2).</source>
        <translation>Schnittstelle %1 wird von einem anderen Programm benutzt (%2).</translation>
    </message>
    <message>
        <source>Port %1 refuses %2 (%3): is it a serial port?</source>
        <translation>Schnittstelle %1 lehnt %2 ab (%3): Ist sie eine serielle Schnittstelle?</translation>
    </message>
    <message>
        <source>Port %1 refuses %2 (%3).</source>
        <translation>Schnittstelle %1 lehnt %2 ab (%3).</translation>
    </message>
    <message>
        <source>Port %1 went away (%2): was the adapter unplugged? The port is closed; open it again once it is back.</source>
        <translation>Schnittstelle %1 ist verschwunden (%2): Wurde der Adapter abgezogen? Die Schnittstelle ist geschlossen; öffnen Sie sie wieder, sobald sie zurück ist.</translation>
    </message>
    <message>
        <source>Port %1 did not send the bytes in time%2; the port is closed.</source>
        <translation>Schnittstelle %1 hat die Bytes nicht rechtzeitig gesendet%2; die Schnittstelle ist geschlossen.</translation>
    </message>
    <message>
        <source>The system lists no serial port: is the adapter plugged in? A port that nobody lists can be typed by its name.</source>
        <translation>Das System listet keine serielle Schnittstelle: Ist der Adapter eingesteckt? Eine Schnittstelle, die niemand auflistet, kann mit ihrem Namen getippt werden.</translation>
    </message>
    <message>
        <source>The ports here: %1.</source>
        <translation>Die Schnittstellen hier: %1.</translation>
    </message>
    <message>
        <source>the baud rate %1</source>
        <translation>die Baudrate %1</translation>
    </message>
    <message>
        <source>%1 data bits</source>
        <translation>%1 Datenbits</translation>
    </message>
    <message>
        <source>no parity</source>
        <translation>keine Parität</translation>
    </message>
    <message>
        <source>even parity</source>
        <translation>gerade Parität</translation>
    </message>
    <message>
        <source>odd parity</source>
        <translation>ungerade Parität</translation>
    </message>
    <message>
        <source>1 stop bit</source>
        <translation>1 Stoppbit</translation>
    </message>
    <message>
        <source>2 stop bits</source>
        <translation>2 Stoppbits</translation>
    </message>
    <message>
        <source>no flow control</source>
        <translation>keine Flusssteuerung</translation>
    </message>
    <message>
        <source>the settings %1</source>
        <translation>die Einstellungen %1</translation>
    </message>
    <message>
        <source>Port %1 failed%2; the port is closed.</source>
        <translation>Schnittstelle %1 ist ausgefallen%2; die Schnittstelle ist geschlossen.</translation>
    </message>
    <message>
        <source>end of file</source>
        <translation>Dateiende</translation>
    </message>
    <message>
        <source>The address %1 %2: give a serial port (/dev/ttyUSB0, COM3), rfc2217://HOST:PORT, socket://HOST:PORT or /dev/tcp/HOST/PORT.</source>
        <translation>Die Adresse %1 %2: Geben Sie eine serielle Schnittstelle (/dev/ttyUSB0, COM3), rfc2217://HOST:PORT, socket://HOST:PORT oder /dev/tcp/HOST/PORT an.</translation>
    </message>
    <message>
        <source>%1 is UDP, which only a Virtual Output of the Miniserver sends to, hearing nothing back: give rfc2217://HOST:PORT, socket://HOST:PORT or /dev/tcp/HOST/PORT.</source>
        <translation>%1 ist UDP, wohin nur ein Virtueller Ausgang des Miniservers sendet, ohne eine Antwort zu hören: Geben Sie rfc2217://HOST:PORT, socket://HOST:PORT oder /dev/tcp/HOST/PORT an.</translation>
    </message>
</context>
<context>
    <name>TAddressEdit</name>
    <message>
        <source>A pasted address may have blanks, %1 or %2 between its pairs.</source>
        <translation>Eine eingefügte Adresse darf zwischen ihren Paaren Leerzeichen, %1 oder %2 enthalten.</translation>
    </message>
    <message>
        <source>not pasted: %1 is no address: %2</source>
        <translation>nicht eingefügt: %1 ist keine Adresse: %2</translation>
    </message>
    <message numerus="yes">
        <source>not pasted: %1 holds %n bytes; the field takes %2</source>
        <translation>
            <numerusform>nicht eingefügt: %1 enthält %n Byte; das Feld nimmt %2 auf</numerusform>
            <numerusform>nicht eingefügt: %1 enthält %n Bytes; das Feld nimmt %2 auf</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TApplication</name>
    <message>
        <source>Unknown error.</source>
        <translation>Unbekannter Fehler.</translation>
    </message>
</context>
<context>
    <name>THeaderButton</name>
    <message>
        <source>%1 (%2)</source>
        <comment>a button of the header band: what it does, its key</comment>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>TSerialLog</name>
    <message>
        <source>sent</source>
        <translation>gesendet</translation>
    </message>
    <message>
        <source>received</source>
        <translation>empfangen</translation>
    </message>
    <message>
        <source>port</source>
        <translation>Port</translation>
    </message>
</context>
<context>
    <name>TTableFiles</name>
    <message>
        <source>Save as CSV</source>
        <translation>Als CSV speichern</translation>
    </message>
    <message>
        <source>The table could not be saved to &quot;%1&quot;: %2.</source>
        <translation>Die Tabelle konnte nicht unter „%1“ gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>Not saved.</source>
        <translation>Nicht gespeichert.</translation>
    </message>
    <message>
        <source>Save as Loxone template</source>
        <translation>Als Loxone-Vorlage speichern</translation>
    </message>
    <message>
        <source>The table cannot be saved as a Loxone template: %1</source>
        <translation>Die Tabelle kann nicht als Loxone-Vorlage gespeichert werden: %1</translation>
    </message>
    <message>
        <source>Loxone templates (*.xml);;All files (*)</source>
        <translation>Loxone-Vorlagen (*.xml);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>The template could not be saved to &quot;%1&quot;: %2.</source>
        <translation>Die Vorlage konnte nicht unter „%1“ gespeichert werden: %2.</translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) saved to %1.</source>
        <translation>
            <numerusform>%n Zeile unter %1 gespeichert.</numerusform>
            <numerusform>%n Zeilen unter %1 gespeichert.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Template of %n command(s) saved to %1.</source>
        <translation>
            <numerusform>Vorlage mit %n Befehl unter %1 gespeichert.</numerusform>
            <numerusform>Vorlage mit %n Befehlen unter %1 gespeichert.</numerusform>
        </translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>CSV for Excel: semicolons, UTF-8 with byte-order mark (*.csv)</source>
        <translation>CSV für Excel: Semikolons, UTF-8 mit Byte-Order-Mark (*.csv)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>TTableModel</name>
    <message>
        <source>No.</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Befehl</translation>
    </message>
    <message>
        <source>Channel name</source>
        <translation>Kanalname</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Loxone string</source>
        <translation>Loxone-String</translation>
    </message>
</context>
<context>
    <name>TfrmAbout</name>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Version %2</source>
        <translation>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Version %2</translation>
    </message>
    <message>
        <source>Licence</source>
        <translation>Lizenz</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
</context>
<context>
    <name>TfrmChannelNames</name>
    <message>
        <source>Channel names</source>
        <translation>Kanalnamen</translation>
    </message>
    <message>
        <source>The names show in the table and title the commands of a Loxone template; a channel left empty is &quot;Channel N&quot; there.</source>
        <translation>Die Namen erscheinen in der Tabelle und benennen die Befehle einer Loxone-Vorlage; ein leer gelassener Kanal heißt dort „Channel N“.</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Kanal</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Op&amp;en...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Read the names from a channel-names file, a line &quot;N,name&quot; per channel</source>
        <translation>Die Namen aus einer Kanalnamen-Datei lesen, eine Zeile „N,Name“ je Kanal</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Speichern...</translation>
    </message>
    <message>
        <source>Save the names as a channel-names file, as brelvik-frame table --channel-names reads it</source>
        <translation>Die Namen als Kanalnamen-Datei speichern, wie brelvik-frame table --channel-names sie liest</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Show these names in the table and close (Enter)</source>
        <translation>Diese Namen in der Tabelle zeigen und schließen (Eingabe)</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>Ü&amp;bernehmen</translation>
    </message>
    <message>
        <source>Show these names in the table</source>
        <translation>Diese Namen in der Tabelle zeigen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Abbre&amp;chen</translation>
    </message>
    <message>
        <source>Close without showing the names not applied yet (Escape)</source>
        <translation>Schließen, ohne die noch nicht übernommenen Namen zu zeigen (Esc)</translation>
    </message>
    <message>
        <source>channel %1 is called so without a name; a Loxone template needs names that differ</source>
        <translation>so heißt Kanal %1 ohne Namen; eine Loxone-Vorlage braucht verschiedene Namen</translation>
    </message>
    <message>
        <source>channel %1 has this name too; a Loxone template needs names that differ</source>
        <translation>Kanal %1 hat denselben Namen; eine Loxone-Vorlage braucht verschiedene Namen</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>Textdateien (*.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Open channel names</source>
        <translation>Kanalnamen öffnen</translation>
    </message>
    <message>
        <source>The channel names could not be read from &quot;%1&quot;: %2.</source>
        <translation>Die Kanalnamen konnten nicht aus „%1“ gelesen werden: %2.</translation>
    </message>
    <message>
        <source>Nothing was read.</source>
        <translation>Es wurde nichts gelesen.</translation>
    </message>
    <message>
        <source>%1.
Nothing was read from &quot;%2&quot;; the names shown are kept.</source>
        <translation>%1.
Aus „%2“ wurde nichts gelesen; die angezeigten Namen bleiben.</translation>
    </message>
    <message>
        <source>Save channel names</source>
        <translation>Kanalnamen speichern</translation>
    </message>
    <message>
        <source>The channel names could not be saved to &quot;%1&quot;: %2.</source>
        <translation>Die Kanalnamen konnten nicht unter „%1“ gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>Saved to &quot;%1&quot;.</source>
        <translation>Unter „%1“ gespeichert.</translation>
    </message>
    <message numerus="yes">
        <source>%n channel(s) named in &quot;%1&quot;.</source>
        <translation>
            <numerusform>%n Kanal in „%1“ benannt.</numerusform>
            <numerusform>%n Kanäle in „%1“ benannt.</numerusform>
        </translation>
    </message>
    <message>
        <source>the name of channel %1 reads the same; a Loxone template needs names that differ</source>
        <translation>der Name von Kanal %1 liest sich gleich; eine Loxone-Vorlage braucht verschiedene Namen</translation>
    </message>
    <message>
        <source>Reading &quot;%1&quot;...</source>
        <translation>„%1“ wird gelesen...</translation>
    </message>
    <message>
        <source>The name of channel %1, at most %2 characters; empty for none (%3)</source>
        <translation>Der Name von Kanal %1, höchstens %2 Zeichen; leer für keinen (%3)</translation>
    </message>
</context>
<context>
    <name>TfrmCommandCatalog</name>
    <message>
        <source>Properties ...</source>
        <translation>Eigenschaften ...</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Befehle</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>Message Name (MSG): </source>
        <translation>Nachrichtenname (MSG): </translation>
    </message>
    <message>
        <source>LEN: </source>
        <translation>LEN: </translation>
    </message>
    <message>
        <source>No entry selected.</source>
        <translation>Kein Eintrag ausgewählt.</translation>
    </message>
    <message>
        <source>No command selected.</source>
        <translation>Kein Befehl ausgewählt.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Einstellung</translation>
    </message>
    <message>
        <source>Control</source>
        <translation>Steuerung</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>TfrmDecode</name>
    <message>
        <source>Check a Loxone string</source>
        <translation>Loxone-String prüfen</translation>
    </message>
    <message>
        <source>&amp;Paste a Loxone string, hexadecimal pairs or lines of the result area; several strings one per line:</source>
        <translation>Loxone-String, Hexadezimalpaare oder Zeilen des Ergebnisbereichs &amp;einfügen; mehrere Strings je in eine Zeile:</translation>
    </message>
    <message>
        <source>Cop&amp;y</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Put the string as it should be on the clipboard</source>
        <translation>Den String, wie er sein sollte, in die Zwischenablage legen</translation>
    </message>
    <message>
        <source>&amp;Use in calculator</source>
        <translation>Im Rechner &amp;verwenden</translation>
    </message>
    <message>
        <source>Close this window and set the calculator&apos;s addresses, command and values to the string&apos;s; of several strings, to the one at the cursor</source>
        <translation>Dieses Fenster schließen und Adressen, Befehl und Werte des Rechners auf die des Strings setzen; bei mehreren Strings auf den an der Schreibmarke</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Paste a string to check it.</source>
        <translation>Fügen Sie einen String ein, um ihn zu prüfen.</translation>
    </message>
    <message>
        <source>%1 valid</source>
        <translation>%1 gültig</translation>
    </message>
    <message>
        <source>%1 valid with warnings</source>
        <translation>%1 gültig mit Warnungen</translation>
    </message>
    <message>
        <source>%1 not valid</source>
        <translation>%1 ungültig</translation>
    </message>
    <message>
        <source>%1 unreadable</source>
        <translation>%1 unlesbar</translation>
    </message>
    <message>
        <source>As it should be (line %1):</source>
        <translation>Wie er sein sollte (Zeile %1):</translation>
    </message>
    <message>
        <source>Re-encoded from its bytes (line %1):</source>
        <translation>Aus seinen Bytes neu erzeugt (Zeile %1):</translation>
    </message>
    <message>
        <source>As it should be:</source>
        <translation>Wie er sein sollte:</translation>
    </message>
    <message>
        <source>Re-encoded from its bytes:</source>
        <translation>Aus seinen Bytes neu erzeugt:</translation>
    </message>
    <message>
        <source>none: the text cannot be read</source>
        <translation>keiner: der Text ist nicht lesbar</translation>
    </message>
    <message>
        <source>none: no known command has its code</source>
        <translation>keiner: kein bekannter Befehl hat diesen Code</translation>
    </message>
    <message>
        <source>none: too short for its addresses and values</source>
        <translation>keiner: zu kurz für Adressen und Werte</translation>
    </message>
    <message>
        <source>The string with its command, addresses and values encoded afresh: the same string, as it is valid</source>
        <translation>Der String mit Befehl, Adressen und Werten neu erzeugt: derselbe String, da er gültig ist</translation>
    </message>
    <message>
        <source>The string&apos;s command, addresses and values as its bytes give them, encoded afresh with the right codes and checksum and without bytes beyond its parameters. Where a byte was changed, it stands for what the changed byte says, which need not be what was meant.</source>
        <translation>Befehl, Adressen und Werte des Strings, wie seine Bytes sie ergeben, neu erzeugt mit den richtigen Codes und der richtigen Prüfsumme und ohne Bytes über seine Parameter hinaus. Wo ein Byte verändert wurde, steht es für das, was das veränderte Byte sagt, und das muss nicht das Gemeinte sein.</translation>
    </message>
    <message numerus="yes">
        <source> ... (%n more character(s))</source>
        <translation>
            <numerusform> ... (%n weiteres Zeichen)</numerusform>
            <numerusform> ... (%n weitere Zeichen)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>... and %n more string(s), counted in the verdict above.</source>
        <translation>
            <numerusform>... und %n weiterer String, im Ergebnis oben mitgezählt.</numerusform>
            <numerusform>... und %n weitere Strings, im Ergebnis oben mitgezählt.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n string(s): %1</source>
        <translation>
            <numerusform>%n String: %1</numerusform>
            <numerusform>%n Strings: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>, </source>
        <comment>between the counts of a verdict</comment>
        <translation>, </translation>
    </message>
    <message>
        <source>Decoded lines</source>
        <translation>Entschlüsselte Zeilen</translation>
    </message>
</context>
<context>
    <name>TfrmHelp</name>
    <message>
        <source>its manual is &lt;code&gt;man brelvik-frame&lt;/code&gt;, and &lt;code&gt;brelvik-frame --help&lt;/code&gt; lists its commands.</source>
        <translation>seine Handbuchseite ist &lt;code&gt;man brelvik-frame&lt;/code&gt;, und &lt;code&gt;brelvik-frame --help&lt;/code&gt; listet seine Befehle auf.</translation>
    </message>
    <message>
        <source>&lt;h3&gt;%1&lt;/h3&gt;&lt;p&gt;It composes the frame of one command for the Veltram Brelvik RS485 radio transmitter and shows it as the Loxone string to paste into the Loxone Config.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;%1&lt;/h3&gt;&lt;p&gt;Er setzt das Telegramm eines Befehls für den Funksender Veltram Brelvik RS485 zusammen und zeigt es als Loxone-String, der in die Loxone Config eingefügt wird.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h4&gt;The fields&lt;/h4&gt;&lt;table&gt;</source>
        <translation>&lt;h4&gt;Die Felder&lt;/h4&gt;&lt;table&gt;</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>The host address that the frame carries: three bytes as pairs of hexadecimal digits, %1 at the start.</source>
        <translation>Die Host-Adresse, die das Telegramm trägt: drei Bytes als Paare hexadezimaler Ziffern, zu Beginn %1.</translation>
    </message>
    <message>
        <source>Slave</source>
        <translation>Slave</translation>
    </message>
    <message>
        <source>The address of the transmitter that is to carry out the command, %1 at the start.</source>
        <translation>Die Adresse des Senders, der den Befehl ausführen soll, zu Beginn %1.</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Befehl</translation>
    </message>
    <message>
        <source>Type its first letters in the list, or choose it with &quot;...&quot; from the commands grouped by category. Its parameters are set on the right.</source>
        <translation>Tippen Sie seine ersten Buchstaben in die Liste, oder wählen Sie ihn mit „...“ aus den nach Kategorie gruppierten Befehlen. Seine Parameter werden rechts eingestellt.</translation>
    </message>
    <message>
        <source>A paste that is no address, or holds more than three bytes, is not taken, and the reason stands beside the field. A field that cannot be encoded is marked and the reason stands beside it; the result area then shows &quot;Invalid settings...&quot; and there is nothing to copy. An address of other than three bytes is encoded as typed, with a warning beside its field. A number that lies outside its parameter&apos;s range is sent as shown and marked in the warning colour; a number typed beyond the range is brought within it at once, and the value used stands beside the field.&lt;/p&gt;</source>
        <translation>Eingefügter Text, der keine Adresse ist oder mehr als drei Bytes enthält, wird nicht übernommen, und der Grund steht neben dem Feld. Ein Feld, das sich nicht codieren lässt, wird markiert, und der Grund steht daneben; der Ergebnisbereich zeigt dann „Invalid settings...“, und es gibt nichts zu kopieren. Eine Adresse mit anderer Länge als drei Bytes wird wie eingegeben codiert, mit einer Warnung neben ihrem Feld. Eine Zahl außerhalb des Bereichs ihres Parameters wird wie angezeigt gesendet und in der Warnfarbe markiert; eine über den Bereich hinaus getippte Zahl wird sofort in ihn geholt, und der verwendete Wert steht neben dem Feld.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h4&gt;The result area&lt;/h4&gt;&lt;table&gt;</source>
        <translation>&lt;h4&gt;Der Ergebnisbereich&lt;/h4&gt;&lt;table&gt;</translation>
    </message>
    <message>
        <source>Cmd</source>
        <translation>Cmd</translation>
    </message>
    <message>
        <source>Over the raw data: the message code and the length code of the command.</source>
        <translation>Über den Rohdaten: der Nachrichtencode und der Längencode des Befehls.</translation>
    </message>
    <message>
        <source>Re</source>
        <translation>Re</translation>
    </message>
    <message>
        <source>The fixed byte 05.</source>
        <translation>Das feste Byte 05.</translation>
    </message>
    <message>
        <source>Host, Slave</source>
        <translation>Host, Slave</translation>
    </message>
    <message>
        <source>The two addresses, last byte first.</source>
        <translation>Die beiden Adressen, letztes Byte zuerst.</translation>
    </message>
    <message>
        <source>Param</source>
        <translation>Param</translation>
    </message>
    <message>
        <source>One byte for every parameter, in their order.</source>
        <translation>Ein Byte je Parameter, in ihrer Reihenfolge.</translation>
    </message>
    <message>
        <source>The bytes of the frame as composed.</source>
        <translation>Die Bytes des Telegramms, wie zusammengesetzt.</translation>
    </message>
    <message>
        <source>Every raw byte inverted (FF minus the byte): what goes on the line.</source>
        <translation>Jedes Rohbyte invertiert (FF minus das Byte): das, was auf die Leitung geht.</translation>
    </message>
    <message>
        <source>The sum of the actual bytes, most significant byte first.</source>
        <translation>Die Prüfsumme: die Summe der gesendeten Bytes, höchstwertiges Byte zuerst.</translation>
    </message>
    <message>
        <source>The actual data, then the checksum.</source>
        <translation>Die gesendeten Daten, dann die Prüfsumme.</translation>
    </message>
    <message>
        <source>The data to send as the Loxone Config writes it, \x and two hexadecimal digits for every byte.</source>
        <translation>Die Sendedaten so, wie die Loxone Config sie schreibt: \x und zwei hexadezimale Ziffern je Byte.</translation>
    </message>
    <message>
        <source>&lt;h4&gt;Commands&lt;/h4&gt;&lt;p&gt;&quot;...&quot; beside the command list opens the commands grouped by category, with their descriptions, the chosen command selected. A double click or OK chooses the selected command; Cancel keeps the one chosen before. A right click on a command shows its message name and length code.&lt;/p&gt;</source>
        <translation>&lt;h4&gt;Befehle&lt;/h4&gt;&lt;p&gt;„...“ neben der Befehlsliste öffnet die nach Kategorie gruppierten Befehle mit ihren Beschreibungen, der gewählte Befehl ausgewählt. Ein Doppelklick oder OK wählt den ausgewählten Befehl; Abbrechen behält den zuvor gewählten. Ein Rechtsklick auf einen Befehl zeigt seinen Nachrichtennamen und Längencode.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h4&gt;In the Loxone Config&lt;/h4&gt;&lt;p&gt;Paste the Loxone string as the command of the RS485 actuator. It already ends with its checksum, so the RS485 extension&apos;s own checksum option stays off.&lt;/p&gt;</source>
        <translation>&lt;h4&gt;In der Loxone Config&lt;/h4&gt;&lt;p&gt;Fügen Sie den Loxone-String als Befehl des RS485-Aktors ein (etwa als „Befehl bei EIN“). Er endet bereits mit seiner Prüfsumme, daher bleibt die eigene Prüfsummen-Option der RS485 Extension aus.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h4&gt;Shortcuts&lt;/h4&gt;&lt;table&gt;</source>
        <translation>&lt;h4&gt;Tastenkürzel&lt;/h4&gt;&lt;table&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;A right click in the result area copies the Loxone string or the data to send. The mouse wheel changes a list or a number only while it has the focus.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Ein Rechtsklick in den Ergebnisbereich kopiert den Loxone-String oder die Sendedaten. Das Mausrad ändert eine Liste oder eine Zahl nur, solange sie den Fokus hat.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h4&gt;The manual&lt;/h4&gt;&lt;p&gt;&quot;Manual&quot; below opens the manual, installed with the program, which describes every window in full. The command line &lt;code&gt;brelvik-frame&lt;/code&gt;, installed with the calculator, computes the same frames, tables and templates and reads strings back; %1&lt;/p&gt;</source>
        <translation>&lt;h4&gt;Das Handbuch&lt;/h4&gt;&lt;p&gt;„Handbuch“ unten öffnet das mit dem Programm installierte Handbuch, das jedes Fenster ausführlich beschreibt. Die Kommandozeile &lt;code&gt;brelvik-frame&lt;/code&gt;, mit dem Rechner installiert, berechnet dieselben Telegramme, Tabellen und Vorlagen und liest Strings zurück; %1&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation>&amp;Handbuch</translation>
    </message>
    <message>
        <source>Open the manual of every window, installed with the program</source>
        <translation>Das mit dem Programm installierte Handbuch aller Fenster öffnen</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Info...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>en</source>
        <comment>the language code of the manual that Manual opens: manual.CODE.html</comment>
        <translation>de</translation>
    </message>
    <message>
        <source>The manual was not found. It was looked for in:
%1</source>
        <translation>Das Handbuch wurde nicht gefunden. Gesucht wurde in:
%1</translation>
    </message>
    <message>
        <source>The manual &quot;%1&quot; could not be opened: the system has no program for HTML files.</source>
        <translation>Das Handbuch „%1“ konnte nicht geöffnet werden: Das System hat kein Programm für HTML-Dateien.</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Handbuch</translation>
    </message>
    <message>
        <source>it is &lt;code&gt;brelvik-frame.exe&lt;/code&gt; in the program&apos;s folder, &lt;code&gt;%1&lt;/code&gt;, which the installer adds to &lt;code&gt;PATH&lt;/code&gt; unless its &quot;Add to PATH&quot; is unticked. In a new Command Prompt, &lt;code&gt;brelvik-frame --help&lt;/code&gt; then lists its commands and &lt;code&gt;brelvik-frame COMMAND --help&lt;/code&gt; describes each; with the folder not on &lt;code&gt;PATH&lt;/code&gt;, &lt;code&gt;&quot;%2&quot; --help&lt;/code&gt; does.</source>
        <translation>es ist &lt;code&gt;brelvik-frame.exe&lt;/code&gt; im Ordner des Programms, &lt;code&gt;%1&lt;/code&gt;, den das Installationsprogramm zu &lt;code&gt;PATH&lt;/code&gt; hinzufügt, sofern „Zum PATH hinzufügen“ nicht abgewählt ist. In einer neuen Eingabeaufforderung listet &lt;code&gt;brelvik-frame --help&lt;/code&gt; dann seine Befehle auf, und &lt;code&gt;brelvik-frame BEFEHL --help&lt;/code&gt; beschreibt jeden; steht der Ordner nicht in &lt;code&gt;PATH&lt;/code&gt;, tut es &lt;code&gt;&quot;%2&quot; --help&lt;/code&gt;.</translation>
    </message>
    <message>
        <source>Their licence texts are in the folder &lt;code&gt;%1&lt;/code&gt;.</source>
        <translation>Ihre Lizenztexte liegen im Ordner &lt;code&gt;%1&lt;/code&gt;.</translation>
    </message>
    <message>
        <source>Their licence texts come with the system&apos;s Qt packages, on Debian in &lt;code&gt;/usr/share/doc/libqt6core6/copyright&lt;/code&gt;.</source>
        <translation>Ihre Lizenztexte kommen mit den Qt-Paketen des Systems, unter Debian in &lt;code&gt;/usr/share/doc/libqt6core6/copyright&lt;/code&gt;.</translation>
    </message>
    <message>
        <source>The program uses the Qt %1 libraries under the GNU Lesser General Public License, version 3 (LGPL-3.0).</source>
        <translation>Das Programm verwendet die Bibliotheken von Qt %1 unter der GNU Lesser General Public License, Version 3 (LGPL-3.0).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; (%2)</source>
        <comment>a control quoted in the help, with its key</comment>
        <translation>„%1“ (%2)</translation>
    </message>
    <message>
        <source>&lt;h4&gt;Check a Loxone string&lt;/h4&gt;&lt;p&gt;The magnifier in the black band (%1) opens a window to paste strings into: Loxone strings, hexadecimal pairs or the lines of the result area, several one per line. Each is checked as &lt;code&gt;brelvik-frame decode&lt;/code&gt; checks it: the verdict in its colour, the decoded lines, and the string &quot;As it should be&quot; when it is valid, or &quot;Re-encoded from its bytes&quot; when it is not: its command, addresses and values as its bytes give them, encoded afresh, with %2 beside it. %3 sets the main window&apos;s fields to the string at the cursor.&lt;/p&gt;</source>
        <translation>&lt;h4&gt;Loxone-String prüfen&lt;/h4&gt;&lt;p&gt;Die Lupe im schwarzen Band (%1) öffnet ein Fenster, in das Strings eingefügt werden: Loxone-Strings, Hexadezimalpaare oder die Zeilen des Ergebnisbereichs, mehrere je in eine Zeile. Jeder wird geprüft, wie &lt;code&gt;brelvik-frame decode&lt;/code&gt; ihn prüft: das Ergebnis in seiner Farbe, die entschlüsselten Zeilen und der String „Wie er sein sollte“, wenn er gültig ist, oder „Aus seinen Bytes neu erzeugt“, wenn nicht: Befehl, Adressen und Werte, wie seine Bytes sie ergeben, neu erzeugt, mit %2 daneben. %3 setzt die Felder des Hauptfensters auf den String an der Schreibmarke.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h4&gt;Strings for all channels&lt;/h4&gt;&lt;p&gt;The table button in the black band (%1) opens the Loxone strings of every channel for the main window&apos;s command and addresses, or of all commands, and follows the main window while it is open. Its own chooser picks another command; the values of a number parameter, one value or a range such as 1-127, are set beside it. A click on a column header sorts; %2 puts the Loxone strings of the selected rows on the clipboard.&lt;/p&gt;</source>
        <translation>&lt;h4&gt;Strings für alle Kanäle&lt;/h4&gt;&lt;p&gt;Die Tabellen-Schaltfläche im schwarzen Band (%1) öffnet die Loxone-Strings aller Kanäle für Befehl und Adressen des Hauptfensters oder für alle Befehle und folgt dem Hauptfenster, solange sie geöffnet ist. Ihre eigene Auswahl wählt einen anderen Befehl; die Werte eines Zahlenparameters, ein Wert oder ein Bereich wie 1-127, werden daneben eingestellt. Ein Klick auf einen Spaltenkopf sortiert; %2 legt die Loxone-Strings der ausgewählten Zeilen in die Zwischenablage.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;%1 writes the whole table as &lt;code&gt;brelvik-frame table --format csv&lt;/code&gt; does, or as CSV for Excel. %2 opens a field for the name of each channel, shown in the table and its files; Alt and a channel&apos;s last digit go to its field, &quot;Open...&quot; and &quot;Save...&quot; read and write a channel-names file, OK and Apply show the names. %3 writes a template of the Loxone Config, one command per row titled with the channel names, after a dialog for its kind and the device&apos;s title: a device of the RS485 Extension, with the Baud rate, parity and stop bits, which must be the transmitter&apos;s, or a Virtual Output, which sends the same strings to a gateway from RS485 to the network at the address typed, /dev/tcp/HOST/PORT or /dev/udp/HOST/PORT.&lt;/p&gt;</source>
        <translation>&lt;p&gt;%1 schreibt die ganze Tabelle, wie &lt;code&gt;brelvik-frame table --format csv&lt;/code&gt; es tut, oder als CSV für Excel. %2 öffnet ein Feld für den Namen jedes Kanals, der in der Tabelle und ihren Dateien erscheint; Alt und die letzte Ziffer eines Kanals springen in sein Feld, „Öffnen...“ und „Speichern...“ lesen und schreiben eine Kanalnamen-Datei, OK und Übernehmen zeigen die Namen. %3 schreibt eine Vorlage der Loxone Config, einen Befehl je Zeile, benannt nach den Kanalnamen, nach einem Dialog für ihre Verbindung und den Titel des Geräts: ein Gerät der RS485 Extension, mit Baudrate, Parität und Stoppbits, die denen des Senders entsprechen müssen, oder ein Virtueller Ausgang, der dieselben Strings an ein Gateway von RS485 ins Netzwerk unter der eingegebenen Adresse sendet, /dev/tcp/HOST/PORT oder /dev/udp/HOST/PORT.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Tab reaches every control, the buttons of the black band last; Space or Enter presses the one with the focus. Underlined letters work with Alt.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Tab erreicht jedes Bedienelement, die Schaltflächen des schwarzen Bands zuletzt; Leertaste oder Eingabetaste drückt das mit dem Fokus. Unterstrichene Buchstaben wirken mit Alt.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h4&gt;Serial port&lt;/h4&gt;&lt;p&gt;The plug in the black band (%5) opens a window that sends to the transmitter through a USB-RS485 adapter or a gateway from RS485 to the network and listens to the bus. Choose the port (USB adapters first, with their names; the port last opened is offered again), or type its name or the gateway&apos;s address: rfc2217://HOST:PORT for RFC 2217, as ser2net and most gateways serve it, socket://HOST:PORT or Loxone&apos;s /dev/tcp/HOST/PORT for raw TCP, where the gateway keeps the settings of its line. Then the rate, parity and stop bits of the transmitter, and &quot;Open&quot; or Enter; &quot;Close port&quot; also stops an opening that waits. &quot;%1&quot; (%2) writes the main window&apos;s data to send, the repeat count times with the gap between; while it sends, it is &quot;%3&quot; (%4), which drops the frames not sent yet, and the window says how many have gone. It waits while the result area shows no frame or no port is open, and says why.&lt;/p&gt;</source>
        <translation>&lt;h4&gt;Serielle Schnittstelle&lt;/h4&gt;&lt;p&gt;Der Stecker im schwarzen Band (%5) öffnet ein Fenster, das über einen USB-RS485-Adapter oder ein Gateway von RS485 ins Netzwerk an den Sender sendet und den Bus abhört. Wählen Sie die Schnittstelle (USB-Adapter zuerst, mit ihren Namen; die zuletzt geöffnete wird wieder angeboten), oder tippen Sie ihren Namen oder die Adresse des Gateways: rfc2217://HOST:PORT für RFC 2217, wie ser2net und die meisten Gateways es anbieten, socket://HOST:PORT oder Loxones /dev/tcp/HOST/PORT für reines TCP, bei dem das Gateway die Einstellungen seiner Leitung behält. Dann Baudrate, Parität und Stoppbits des Senders und „Öffnen“ oder die Eingabetaste; „Schnittstelle schließen“ bricht auch ein Öffnen ab, das noch wartet. „%1“ (%2) sendet die Sendedaten des Hauptfensters, so oft wie die Wiederholungen angeben, mit dem Abstand dazwischen; während des Sendens heißt die Schaltfläche „%3“ (%4) und verwirft die noch nicht gesendeten Telegramme, und das Fenster sagt, wie viele schon gesendet sind. Sie wartet, solange der Ergebnisbereich kein Telegramm zeigt oder keine Schnittstelle offen ist, und sagt warum.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;While &quot;Listen&quot; is on, every frame received is logged on one line: the time, the direction, the verdict in its colour, the command and its values, the addresses, then the bytes; bytes that start no frame in the warning colour, and what the port did on lines of its own. Scrolled up, the log stays where it is while new lines come; &quot;%1&quot; (%2) holds new lines back until it is pressed again, &quot;Show&quot; shows one kind of line or one slave, and &quot;Write to file&quot; writes every line to a file as it comes. &quot;%3&quot; (%4) takes a whole received frame into the main window; &quot;Copy&quot; (%5) and &quot;Save log...&quot; (%6) keep the log, which holds the newest %7 lines. A port that cannot be opened, or goes away (an adapter unplugged, a gateway that closed the connection), says why; open it again once it is back. The table&apos;s %8 sends through the open port, after a send in progress.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Solange „Abhören“ eingeschaltet ist, wird jedes empfangene Telegramm in einer Zeile protokolliert: die Zeit, die Richtung, das Ergebnis in seiner Farbe, der Befehl mit seinen Werten, die Adressen, dann die Bytes; Bytes, mit denen kein Telegramm beginnt, in der Warnfarbe, und was die Schnittstelle tat, in eigenen Zeilen. Nach oben gescrollt, bleibt das Protokoll stehen, während neue Zeilen kommen; „%1“ (%2) hält neue Zeilen zurück, bis die Schaltfläche wieder gedrückt wird, „Zeigen“ zeigt eine Art von Zeilen oder einen Slave, und „In Datei schreiben“ schreibt jede Zeile sofort in eine Datei. „%3“ (%4) übernimmt ein ganzes empfangenes Telegramm ins Hauptfenster; „Kopieren“ (%5) und „Protokoll speichern...“ (%6) bewahren das Protokoll, das die neuesten %7 Zeilen hält. Eine Schnittstelle, die sich nicht öffnen lässt oder verschwindet (ein abgezogener Adapter, ein Gateway, das die Verbindung getrennt hat), sagt warum; öffnen Sie sie wieder, sobald sie zurück ist. %8 der Tabelle sendet über die offene Schnittstelle, nach einem laufenden Senden.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>Three bytes as pairs of hexadecimal digits, most significant first.</source>
        <translation>Drei Bytes als Paare hexadezimaler Ziffern, höchstwertiges zuerst.</translation>
    </message>
    <message>
        <source>The host address that the frame carries (%1 at the start).</source>
        <translation>Die Host-Adresse, die das Telegramm trägt (zu Beginn %1).</translation>
    </message>
    <message>
        <source>The address of the transmitter that is to carry out the command (%1 at the start).</source>
        <translation>Die Adresse des Senders, der den Befehl ausführen soll (zu Beginn %1).</translation>
    </message>
    <message>
        <source>The command to send. Type its first letters to choose it, or choose it with &quot;...&quot; from the commands grouped by category.</source>
        <translation>Der zu sendende Befehl. Tippen Sie seine ersten Buchstaben, um ihn zu wählen, oder wählen Sie ihn mit „...“ aus den nach Kategorie gruppierten Befehlen.</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Choose the command from all commands, grouped by category, with their descriptions.</source>
        <translation>Den Befehl aus allen Befehlen wählen, nach Kategorie gruppiert und mit ihren Beschreibungen.</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>The frame of the command: raw data, every byte inverted (actual data), the checksum, the data to send and the Loxone string.
A right click copies the Loxone string or the data to send.</source>
        <translation>Das Telegramm des Befehls: Rohdaten, jedes Byte invertiert (gesendete Daten), die Prüfsumme, die Sendedaten und der Loxone-String.
Ein Rechtsklick kopiert den Loxone-String oder die Sendedaten.</translation>
    </message>
    <message>
        <source>Copy Loxone string</source>
        <translation>Loxone-String kopieren</translation>
    </message>
    <message>
        <source>Copy data to send</source>
        <translation>Sendedaten kopieren</translation>
    </message>
    <message>
        <source>Copies the Loxone string shown above to the clipboard (%1).
Paste it as the command of the RS485 actuator in the Loxone Config. It already ends with its checksum: the RS485 extension&apos;s own checksum option stays off.</source>
        <translation>Kopiert den oben gezeigten Loxone-String in die Zwischenablage (%1).
Fügen Sie ihn in der Loxone Config als Befehl des RS485-Aktors ein. Er endet bereits mit seiner Prüfsumme: Die eigene Prüfsummen-Option der RS485 Extension bleibt aus.</translation>
    </message>
    <message>
        <source>Nothing to copy yet: choose a command first.</source>
        <translation>Noch nichts zu kopieren: Wählen Sie zuerst einen Befehl.</translation>
    </message>
    <message>
        <source>Nothing to copy: the settings cannot be encoded. The marked field says why.</source>
        <translation>Nichts zu kopieren: Die Einstellungen lassen sich nicht codieren. Das markierte Feld sagt, warum.</translation>
    </message>
    <message>
        <source>(no parameters needed)</source>
        <translation>(keine Parameter nötig)</translation>
    </message>
    <message>
        <source>Unknown type: </source>
        <translation>Unbekannter Typ: </translation>
    </message>
    <message>
        <source>%1 is used (%2 to %3)</source>
        <translation>%1 gilt (%2 bis %3)</translation>
    </message>
    <message>
        <source>The number typed lies outside %1 to %2: the frame takes %3, which the field shows once the typing ends.</source>
        <translation>Die getippte Zahl liegt außerhalb von %1 bis %2: Das Telegramm nimmt %3, was das Feld zeigt, sobald die Eingabe endet.</translation>
    </message>
    <message>
        <source>%1 lies outside %2 to %3</source>
        <translation>%1 außerhalb von %2 bis %3</translation>
    </message>
    <message>
        <source>The check window warns of this string: %1. It is sent as shown until another value is chosen.</source>
        <translation>Das Prüffenster warnt bei diesem String: %1. Er wird wie angezeigt gesendet, bis ein anderer Wert gewählt wird.</translation>
    </message>
    <message>
        <source>%1 = (none of its options)</source>
        <translation>%1 = (keine seiner Optionen)</translation>
    </message>
    <message>
        <source>Loxone encoded string copied to clipboard.</source>
        <translation>Loxone-String in die Zwischenablage kopiert.</translation>
    </message>
    <message>
        <source>Data to send copied to clipboard.</source>
        <translation>Sendedaten in die Zwischenablage kopiert.</translation>
    </message>
    <message>
        <source>This help</source>
        <translation>Diese Hilfe</translation>
    </message>
    <message>
        <source>Copy the Loxone string</source>
        <translation>Den Loxone-String kopieren</translation>
    </message>
    <message>
        <source>Copy the data to send</source>
        <translation>Die Sendedaten kopieren</translation>
    </message>
    <message>
        <source>Check a Loxone string</source>
        <translation>Loxone-String prüfen</translation>
    </message>
    <message>
        <source>Strings for all channels</source>
        <translation>Strings für alle Kanäle</translation>
    </message>
    <message>
        <source>(%1 to %2)</source>
        <translation>(%1 bis %2)</translation>
    </message>
    <message>
        <source>Copied, but the transmitter will not read it: the host address %1.</source>
        <translation>Kopiert, aber der Sender wird ihn nicht lesen: Die Host-Adresse %1.</translation>
    </message>
    <message>
        <source>Copied, but the transmitter will not read it: the slave address %1.</source>
        <translation>Kopiert, aber der Sender wird ihn nicht lesen: Die Slave-Adresse %1.</translation>
    </message>
    <message>
        <source>Error while encoding command.</source>
        <translation>Fehler beim Codieren des Befehls.</translation>
    </message>
    <message>
        <source>Serial port: send and listen</source>
        <translation>Serielle Schnittstelle: senden und abhören</translation>
    </message>
    <message>
        <source>Help and About</source>
        <translation>Hilfe und Info</translation>
    </message>
    <message>
        <source>&amp;Host</source>
        <translation>&amp;Host</translation>
    </message>
    <message>
        <source>&amp;Slave</source>
        <translation>&amp;Slave</translation>
    </message>
    <message>
        <source>&amp;Command</source>
        <translation>&amp;Befehl</translation>
    </message>
    <message>
        <source>Choose from all commands</source>
        <translation>Aus allen Befehlen wählen</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>„%1“</translation>
    </message>
    <message>
        <source>The calculator opens no files: %1 was not opened.</source>
        <translation>Der Rechner öffnet keine Dateien: %1 wurde nicht geöffnet.</translation>
    </message>
    <message>
        <source>Paste strings to check into the window &quot;Check a Loxone string&quot; (%1). A channel-names file is opened in the window &quot;Strings for all channels&quot; (%2) with &quot;%3&quot;.</source>
        <translation>Fügen Sie zu prüfende Strings in das Fenster „Loxone-String prüfen“ (%1) ein. Eine Kanalnamen-Datei öffnen Sie im Fenster „Strings für alle Kanäle“ (%2) mit „%3“.</translation>
    </message>
</context>
<context>
    <name>TfrmSerial</name>
    <message>
        <source>&amp;Rate:</source>
        <translation>&amp;Baudrate:</translation>
    </message>
    <message>
        <source>Parit&amp;y:</source>
        <translation>Parit&amp;ät:</translation>
    </message>
    <message>
        <source>Stop &amp;bits:</source>
        <translation>St&amp;oppbits:</translation>
    </message>
    <message>
        <source>Repea&amp;t:</source>
        <translation>&amp;Wiederholungen:</translation>
    </message>
    <message>
        <source>&amp;Gap:</source>
        <translation>&amp;Abstand:</translation>
    </message>
    <message>
        <source>Serial port</source>
        <translation>Serielle Schnittstelle</translation>
    </message>
    <message>
        <source>&amp;Port:</source>
        <translation>S&amp;chnittstelle:</translation>
    </message>
    <message>
        <source>List the serial ports of the system again</source>
        <translation>Die seriellen Schnittstellen des Systems neu auflisten</translation>
    </message>
    <message>
        <source>The baud rate, that of the transmitter</source>
        <translation>Die Baudrate, die des Senders</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>Gerade</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>Ungerade</translation>
    </message>
    <message>
        <source>The parity, that of the transmitter</source>
        <translation>Die Parität, die des Senders</translation>
    </message>
    <message>
        <source>The stop bits, those of the transmitter</source>
        <translation>Die Stoppbits, die des Senders</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Open the port with these settings and listen to it</source>
        <translation>Die Schnittstelle mit diesen Einstellungen öffnen und abhören</translation>
    </message>
    <message>
        <source>Clos&amp;e port</source>
        <translation>Schnittstelle schli&amp;eßen</translation>
    </message>
    <message>
        <source>&amp;Send</source>
        <translation>&amp;Senden</translation>
    </message>
    <message>
        <source>How many times &quot;Send&quot; sends the frame</source>
        <translation>Wie oft „Senden“ das Telegramm sendet</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>The pause between two frames sent, in milliseconds</source>
        <translation>Der Abstand zwischen zwei gesendeten Telegrammen, in Millisekunden</translation>
    </message>
    <message>
        <source>Log every frame and byte that the port receives from the bus, decoded</source>
        <translation>Jedes Telegramm und jedes Byte, das die Schnittstelle vom Bus empfängt, entschlüsselt protokollieren</translation>
    </message>
    <message>
        <source>&amp;Use in calculator</source>
        <translation>Im Rechner &amp;verwenden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Save log...</source>
        <translation>Protokoll speichern...</translation>
    </message>
    <message>
        <source>Empty the log</source>
        <translation>Das Protokoll leeren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Close the window and the port</source>
        <translation>Das Fenster und die Schnittstelle schließen</translation>
    </message>
    <message>
        <source>Opening %1...</source>
        <translation>%1 wird geöffnet...</translation>
    </message>
    <message>
        <source>Sending 1 frame...</source>
        <translation>1 Telegramm wird gesendet...</translation>
    </message>
    <message numerus="yes">
        <source>Sending %n frame(s), %1 ms apart...</source>
        <translation>
            <numerusform>%n Telegramm wird gesendet, %1 ms Abstand...</numerusform>
            <numerusform>%n Telegramme werden gesendet, %1 ms Abstand...</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n frame(s) sent.</source>
        <translation>
            <numerusform>%n Telegramm gesendet.</numerusform>
            <numerusform>%n Telegramme gesendet.</numerusform>
        </translation>
    </message>
    <message>
        <source>Port %1 open; listening.</source>
        <translation>Schnittstelle %1 offen; wird abgehört.</translation>
    </message>
    <message>
        <source>Port %1 open.</source>
        <translation>Schnittstelle %1 offen.</translation>
    </message>
    <message>
        <source>Port %1 closed.</source>
        <translation>Schnittstelle %1 geschlossen.</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>Geschlossen</translation>
    </message>
    <message>
        <source>Opening...</source>
        <translation>Wird geöffnet...</translation>
    </message>
    <message>
        <source>Open: %1, %2</source>
        <translation>Offen: %1, %2</translation>
    </message>
    <message>
        <source>Closing...</source>
        <translation>Wird geschlossen...</translation>
    </message>
    <message>
        <source>The port is opening.</source>
        <translation>Die Schnittstelle wird geöffnet.</translation>
    </message>
    <message>
        <source>The port is closing.</source>
        <translation>Die Schnittstelle wird geschlossen.</translation>
    </message>
    <message>
        <source>No port is open: open one in the Serial port window (Ctrl+R).</source>
        <translation>Keine Schnittstelle ist offen: Öffnen Sie eine im Fenster Serielle Schnittstelle (Strg+R).</translation>
    </message>
    <message>
        <source>Nothing to send yet: choose a command in the main window first.</source>
        <translation>Noch nichts zu senden: Wählen Sie zuerst im Hauptfenster einen Befehl.</translation>
    </message>
    <message>
        <source>Nothing to send: the settings cannot be encoded. The marked field of the main window says why.</source>
        <translation>Nichts zu senden: Die Einstellungen lassen sich nicht codieren. Das markierte Feld des Hauptfensters sagt, warum.</translation>
    </message>
    <message>
        <source>The port is closed: open it first.</source>
        <translation>Die Schnittstelle ist geschlossen: Öffnen Sie sie zuerst.</translation>
    </message>
    <message numerus="yes">
        <source>%n line(s)</source>
        <translation>
            <numerusform>%n Zeile</numerusform>
            <numerusform>%n Zeilen</numerusform>
        </translation>
    </message>
    <message>
        <source>; the log keeps the last %1 lines: %2 older ones were dropped</source>
        <translation>; das Protokoll behält die letzten %1 Zeilen: %2 ältere wurden verworfen</translation>
    </message>
    <message>
        <source>The frame is in the calculator.</source>
        <translation>Das Telegramm ist im Rechner.</translation>
    </message>
    <message>
        <source>Select the lines to copy first.</source>
        <translation>Wählen Sie zuerst die zu kopierenden Zeilen aus.</translation>
    </message>
    <message numerus="yes">
        <source>%n line(s) copied to the clipboard.</source>
        <translation>
            <numerusform>%n Zeile in die Zwischenablage kopiert.</numerusform>
            <numerusform>%n Zeilen in die Zwischenablage kopiert.</numerusform>
        </translation>
    </message>
    <message>
        <source>Save the log</source>
        <translation>Protokoll speichern</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>Textdateien (*.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>The log could not be saved to &quot;%1&quot;: %2.</source>
        <translation>Das Protokoll konnte nicht unter „%1“ gespeichert werden: %2.</translation>
    </message>
    <message numerus="yes">
        <source>%n line(s) saved to %1.</source>
        <translation>
            <numerusform>%n Zeile unter %1 gespeichert.</numerusform>
            <numerusform>%n Zeilen unter %1 gespeichert.</numerusform>
        </translation>
    </message>
    <message>
        <source>Sho&amp;w:</source>
        <translation>&amp;Zeigen:</translation>
    </message>
    <message>
        <source>Refres&amp;h</source>
        <translation>Aktualisie&amp;ren</translation>
    </message>
    <message>
        <source>Liste&amp;n</source>
        <translation>Ab&amp;hören</translation>
    </message>
    <message>
        <source>The frames sent and received and what the port did, newest last; a received frame in the colour of its verdict, unframed bytes in the warning colour. Scrolled up, the log stays where it is while new lines come.</source>
        <translation>Die gesendeten und empfangenen Telegramme und was die Schnittstelle tat, das neueste zuletzt; ein empfangenes Telegramm in der Farbe seines Ergebnisses, Bytes ohne Telegramm in der Warnfarbe. Nach oben gescrollt, bleibt das Protokoll stehen, während neue Zeilen kommen.</translation>
    </message>
    <message>
        <source>All lines</source>
        <translation>Alle Zeilen</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Gesendete</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>Empfangene</translation>
    </message>
    <message>
        <source>Problems only</source>
        <translation>Nur Probleme</translation>
    </message>
    <message>
        <source>Which lines the log shows: all, the frames sent, those received, the problems only, or the frames of one slave address; the port&apos;s own lines stand in each</source>
        <translation>Welche Zeilen das Protokoll zeigt: alle, die gesendeten Telegramme, die empfangenen, nur die Probleme oder die Telegramme einer Slave-Adresse; die Zeilen der Schnittstelle selbst stehen in jeder Auswahl</translation>
    </message>
    <message>
        <source>P&amp;ause</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>Write to &amp;file</source>
        <translation>In &amp;Datei schreiben</translation>
    </message>
    <message>
        <source>Write every line to a file as it comes, beyond the lines the window keeps</source>
        <translation>Jede Zeile sofort in eine Datei schreiben, auch über die Zeilen hinaus, die das Fenster behält</translation>
    </message>
    <message>
        <source>F&amp;ile...</source>
        <translation>Date&amp;i...</translation>
    </message>
    <message>
        <source>Choose the file every line is written to</source>
        <translation>Die Datei wählen, in die jede Zeile geschrieben wird</translation>
    </message>
    <message>
        <source>Set the main window&apos;s addresses, command and values to those of the selected received frame (%1)</source>
        <translation>Adressen, Befehl und Werte des Hauptfensters auf die des ausgewählten empfangenen Telegramms setzen (%1)</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>&amp;Leeren</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Stoppen</translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) of the table queued behind the send in progress</source>
        <translation>
            <numerusform>%n Zeile der Tabelle wartet hinter dem laufenden Senden</numerusform>
            <numerusform>%n Zeilen der Tabelle warten hinter dem laufenden Senden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>: %n frame(s) go first; &quot;%1&quot; drops them all.</source>
        <translation>
            <numerusform>: %n Telegramm geht vor; „%1“ verwirft alle.</numerusform>
            <numerusform>: %n Telegramme gehen vor; „%1“ verwirft alle.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Stopped: %1 of %n frame(s) sent; the others were dropped.</source>
        <translation>
            <numerusform>Gestoppt: %1 von %n Telegramm gesendet; die übrigen wurden verworfen.</numerusform>
            <numerusform>Gestoppt: %1 von %n Telegrammen gesendet; die übrigen wurden verworfen.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n frame(s) were not sent.</source>
        <translation>
            <numerusform>%n Telegramm wurde nicht gesendet.</numerusform>
            <numerusform>%n Telegramme wurden nicht gesendet.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 opened, %2</source>
        <translation>%1 geöffnet, %2</translation>
    </message>
    <message>
        <source>%1 closed</source>
        <translation>%1 geschlossen</translation>
    </message>
    <message>
        <source>Slave %1</source>
        <translation>Slave %1</translation>
    </message>
    <message>
        <source>Port: none opened yet; settings %1</source>
        <translation>Schnittstelle: noch keine geöffnet; Einstellungen %1</translation>
    </message>
    <message>
        <source>Port: %1, %2</source>
        <translation>Schnittstelle: %1, %2</translation>
    </message>
    <message>
        <source>Serial port log of %1</source>
        <translation>Protokoll der seriellen Schnittstelle von %1</translation>
    </message>
    <message>
        <source>Date: %1</source>
        <translation>Datum: %1</translation>
    </message>
    <message>
        <source>Lines are no longer written to %1.</source>
        <translation>Zeilen werden nicht mehr in %1 geschrieben.</translation>
    </message>
    <message>
        <source>The log could not be written to &quot;%1&quot;: %2.</source>
        <translation>Das Protokoll konnte nicht in „%1“ geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>Every new line is written to %1.</source>
        <translation>Jede neue Zeile wird in %1 geschrieben.</translation>
    </message>
    <message>
        <source>Write every line to a file</source>
        <translation>Jede Zeile in eine Datei schreiben</translation>
    </message>
    <message>
        <source>Writing the log to %1 failed: %2. The lines since are not in the file.</source>
        <translation>Das Schreiben des Protokolls in %1 ist fehlgeschlagen: %2. Die Zeilen seither stehen nicht in der Datei.</translation>
    </message>
    <message>
        <source>Stopping...</source>
        <translation>Wird gestoppt...</translation>
    </message>
    <message numerus="yes">
        <source>Sending: %1 of %n frame(s) sent</source>
        <translation>
            <numerusform>Senden: %1 von %n Telegramm gesendet</numerusform>
            <numerusform>Senden: %1 von %n Telegrammen gesendet</numerusform>
        </translation>
    </message>
    <message>
        <source>%1. Stop sending and drop the frames not sent yet (%2)</source>
        <translation>%1. Das Senden stoppen und die noch nicht gesendeten Telegramme verwerfen (%2)</translation>
    </message>
    <message>
        <source>Send the main window&apos;s data to send, %1
the repeat count times with the gap between (%2)</source>
        <translation>Die Sendedaten des Hauptfensters senden, %1,
so oft wie die Wiederholungen angeben, mit dem Abstand dazwischen (%2)</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n line(s) shown</source>
        <translation>
            <numerusform>%1 von %n Zeile gezeigt</numerusform>
            <numerusform>%1 von %n Zeilen gezeigt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>; paused: %n new line(s) wait</source>
        <translation>
            <numerusform>; pausiert: %n neue Zeile wartet</numerusform>
            <numerusform>; pausiert: %n neue Zeilen warten</numerusform>
        </translation>
    </message>
    <message>
        <source>The %1 lines before these were dropped: the log keeps the last %2.
</source>
        <translation>Die %1 Zeilen vor diesen wurden verworfen: Das Protokoll behält die letzten %2.
</translation>
    </message>
    <message>
        <source>Stop showing new lines to read the log; they are kept and shown when pressed again (%1)</source>
        <translation>Neue Zeilen nicht mehr zeigen, um das Protokoll zu lesen; sie werden behalten und gezeigt, wenn die Schaltfläche wieder gedrückt wird (%1)</translation>
    </message>
    <message>
        <source>An incomplete frame is not taken into the calculator: %1 came, and the calculator would fill in the others, giving a frame that never was on the bus. Take a whole frame, or type the values in the main window.</source>
        <translation>Ein unvollständiges Telegramm wird nicht in den Rechner übernommen: %1 kamen an, und der Rechner würde die übrigen ergänzen, was ein Telegramm ergäbe, das nie auf dem Bus war. Übernehmen Sie ein ganzes Telegramm, oder geben Sie die Werte im Hauptfenster ein.</translation>
    </message>
    <message>
        <source>Copy the selected lines of the log (%1)</source>
        <translation>Die ausgewählten Zeilen des Protokolls kopieren (%1)</translation>
    </message>
    <message>
        <source>Save the whole log as a text file (%1)</source>
        <translation>Das ganze Protokoll als Textdatei speichern (%1)</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>The port: the serial port of the USB-RS485 adapter, chosen from the ports the system lists or typed (/dev/ttyUSB0, /dev/serial/by-id/..., COM3), or a gateway from RS485 to the network: rfc2217://HOST:PORT (RFC 2217, as ser2net serves it), socket://HOST:PORT or /dev/tcp/HOST/PORT (raw TCP)</source>
        <translation>Die Schnittstelle: die serielle Schnittstelle des USB-RS485-Adapters, aus den Schnittstellen gewählt, die das System auflistet, oder getippt (/dev/ttyUSB0, /dev/serial/by-id/..., COM3), oder ein Gateway von RS485 ins Netzwerk: rfc2217://HOST:PORT (RFC 2217, wie ser2net es anbietet), socket://HOST:PORT oder /dev/tcp/HOST/PORT (reines TCP)</translation>
    </message>
    <message>
        <source>Close the port, or stop opening it</source>
        <translation>Die Schnittstelle schließen oder das Öffnen abbrechen</translation>
    </message>
    <message>
        <source>the line as the gateway sets it</source>
        <translation>die Leitung, wie das Gateway sie einstellt</translation>
    </message>
    <message>
        <source>Raw TCP does not carry the settings of the line: the gateway keeps those of its own configuration. rfc2217:// sets them.</source>
        <translation>Reines TCP überträgt die Einstellungen der Leitung nicht: Das Gateway behält die seiner eigenen Konfiguration. rfc2217:// stellt sie ein.</translation>
    </message>
</context>
<context>
    <name>TfrmTable</name>
    <message>
        <source>give at least one value</source>
        <translation>geben Sie mindestens einen Wert an</translation>
    </message>
    <message>
        <source>%1 lies outside %2 to %3</source>
        <translation>%1 liegt außerhalb von %2 bis %3</translation>
    </message>
    <message>
        <source>the range %1 ends below its start</source>
        <translation>der Bereich %1 endet unter seinem Anfang</translation>
    </message>
    <message>
        <source>more than %1 values</source>
        <translation>mehr als %1 Werte</translation>
    </message>
    <message>
        <source>%1 is neither a number nor a range A-B</source>
        <translation>%1 ist weder eine Zahl noch ein Bereich A-B</translation>
    </message>
    <message>
        <source>Co&amp;mmand:</source>
        <translation>&amp;Befehl:</translation>
    </message>
    <message>
        <source>Strings for all channels</source>
        <translation>Strings für alle Kanäle</translation>
    </message>
    <message>
        <source>All commands</source>
        <translation>Alle Befehle</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Befehl</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Save as CSV...</source>
        <translation>Als CSV speichern...</translation>
    </message>
    <message>
        <source>Save as &amp;Loxone template...</source>
        <translation>Als &amp;Loxone-Vorlage speichern...</translation>
    </message>
    <message>
        <source>Channel &amp;names...</source>
        <translation>Kanal&amp;namen...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>The values of &quot;%1&quot; for the table, %2 to %3: one value, several separated by commas or a range, e.g. 1-%3, as brelvik-frame table --set takes them</source>
        <translation>Die Werte von „%1“ für die Tabelle, %2 bis %3: ein Wert, mehrere durch Kommas getrennt oder ein Bereich, z. B. 1-%3, wie brelvik-frame table --set sie nimmt</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: %2</source>
        <translation>„%1“: %2</translation>
    </message>
    <message>
        <source>No strings for %1: the values of %2.</source>
        <translation>Keine Strings für %1: die Werte von %2.</translation>
    </message>
    <message>
        <source>All %1 commands</source>
        <translation>Alle %1 Befehle</translation>
    </message>
    <message>
        <source>%1, host &quot;%2&quot;, slave &quot;%3&quot;: %4</source>
        <translation>%1, Host „%2“, Slave „%3“: %4</translation>
    </message>
    <message>
        <source>all %1 commands</source>
        <translation>alle %1 Befehle</translation>
    </message>
    <message>
        <source>No strings for %1: %2 Correct it in the main window.</source>
        <translation>Keine Strings für %1: %2 Korrigieren Sie das im Hauptfenster.</translation>
    </message>
    <message>
        <source>Select the rows to copy first.</source>
        <translation>Wählen Sie zuerst die zu kopierenden Zeilen aus.</translation>
    </message>
    <message>
        <source>No channel names.</source>
        <translation>Keine Kanalnamen.</translation>
    </message>
    <message numerus="yes">
        <source>%n string(s)</source>
        <translation>
            <numerusform>%n String</numerusform>
            <numerusform>%n Strings</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Loxone string(s) copied to the clipboard.</source>
        <translation>
            <numerusform>%n Loxone-String in die Zwischenablage kopiert.</numerusform>
            <numerusform>%n Loxone-Strings in die Zwischenablage kopiert.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n channel(s) named.</source>
        <translation>
            <numerusform>%n Kanal benannt.</numerusform>
            <numerusform>%n Kanäle benannt.</numerusform>
        </translation>
    </message>
    <message>
        <source>Sen&amp;d selected rows</source>
        <translation>Ausgewählte Zeilen sen&amp;den</translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) handed to the serial port window to send.</source>
        <translation>
            <numerusform>%n Zeile zum Senden an das Fenster Serielle Schnittstelle übergeben.</numerusform>
            <numerusform>%n Zeilen zum Senden an das Fenster Serielle Schnittstelle übergeben.</numerusform>
        </translation>
    </message>
    <message>
        <source>Select the rows to send first.</source>
        <translation>Wählen Sie zuerst die zu sendenden Zeilen aus.</translation>
    </message>
    <message>
        <source>The command whose strings the table shows; it follows the command of the main window (%1 chooses that one again)</source>
        <translation>Der Befehl, dessen Strings die Tabelle zeigt; er folgt dem Befehl des Hauptfensters (%1 wählt diesen wieder)</translation>
    </message>
    <message>
        <source>Strings</source>
        <translation>Strings</translation>
    </message>
    <message>
        <source>Copy the Loxone strings of the selected rows, one per line (%1)</source>
        <translation>Die Loxone-Strings der ausgewählten Zeilen kopieren, je einen in eine Zeile (%1)</translation>
    </message>
    <message>
        <source>Save the whole table as a CSV file, or as CSV for Excel with semicolons (%1)</source>
        <translation>Die ganze Tabelle als CSV-Datei speichern, oder als CSV für Excel mit Semikolons (%1)</translation>
    </message>
    <message>
        <source>Save the whole table as a template of the Loxone Config, for the RS485 Extension or for a Virtual Output to a gateway, one command per row, titled with the channel names (%1)</source>
        <translation>Die ganze Tabelle als Vorlage der Loxone Config speichern, für die RS485 Extension oder für einen Virtuellen Ausgang zu einem Gateway, einen Befehl je Zeile, benannt nach den Kanalnamen (%1)</translation>
    </message>
    <message>
        <source>Name the channels for the table, its CSV file and the Loxone template (%1)</source>
        <translation>Die Kanäle für die Tabelle, ihre CSV-Datei und die Loxone-Vorlage benennen (%1)</translation>
    </message>
    <message>
        <source>Send the frames of the selected rows in the order shown through the port of the Serial port window, with its gap between them (%1)</source>
        <translation>Die Rahmen der ausgewählten Zeilen in der gezeigten Reihenfolge über die Schnittstelle des Fensters Serielle Schnittstelle senden, mit deren Pause dazwischen (%1)</translation>
    </message>
</context>
<context>
    <name>TfrmTemplate</name>
    <message>
        <source>The device&apos;s title in the Loxone Config, by default the slave address&apos;s</source>
        <translation>Der Titel des Geräts in der Loxone Config, vorgegeben nach der Slave-Adresse</translation>
    </message>
    <message>
        <source>The baud rate of the transmitter, one the RS485 Extension offers</source>
        <translation>Die Baudrate des Senders, eine, die die RS485 Extension anbietet</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>Gerade</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>Ungerade</translation>
    </message>
    <message>
        <source>The parity of the transmitter&apos;s serial line</source>
        <translation>Die Parität der seriellen Leitung des Senders</translation>
    </message>
    <message>
        <source>The stop bits of the transmitter&apos;s serial line</source>
        <translation>Die Stoppbits der seriellen Leitung des Senders</translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation>&amp;Titel:</translation>
    </message>
    <message>
        <source>&amp;Baud rate:</source>
        <translation>&amp;Baudrate:</translation>
    </message>
    <message>
        <source>&amp;Parity:</source>
        <translation>&amp;Parität:</translation>
    </message>
    <message>
        <source>St&amp;op bits:</source>
        <translation>St&amp;oppbits:</translation>
    </message>
    <message>
        <source>A device for the RS485 Extension with %1, one for each row of the table, for host &quot;%2&quot; and slave &quot;%3&quot;. The baud rate, parity and stop bits must be those of the transmitter.</source>
        <translation>Ein Gerät für die RS485 Extension mit %1, einem für jede Zeile der Tabelle, für Host „%2“ und Slave „%3“. Baudrate, Parität und Stoppbits müssen denen des Senders entsprechen.</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Speichern...</translation>
    </message>
    <message>
        <source>Choose the file to save the template to (Enter)</source>
        <translation>Die Datei wählen, in der die Vorlage gespeichert wird (Eingabe)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Save no template (Escape)</source>
        <translation>Keine Vorlage speichern (Esc)</translation>
    </message>
    <message>
        <source>Loxone template</source>
        <translation>Loxone-Vorlage</translation>
    </message>
    <message numerus="yes">
        <source>%n command(s)</source>
        <translation>
            <numerusform>%n Befehl</numerusform>
            <numerusform>%n Befehlen</numerusform>
        </translation>
    </message>
    <message>
        <source>RS485 Extension</source>
        <translation>RS485 Extension</translation>
    </message>
    <message>
        <source>Virtual Output to a gateway on the network</source>
        <translation>Virtueller Ausgang zu einem Gateway im Netzwerk</translation>
    </message>
    <message>
        <source>How the Miniserver reaches the transmitter: through the RS485 Extension, or through a gateway from RS485 to the network, which a Virtual Output sends the strings to</source>
        <translation>Wie der Miniserver den Sender erreicht: über die RS485 Extension oder über ein Gateway von RS485 ins Netzwerk, an das ein Virtueller Ausgang die Strings sendet</translation>
    </message>
    <message>
        <source>The gateway&apos;s address as a Virtual Output takes it: /dev/tcp/HOST/PORT, or /dev/udp/HOST/PORT for a gateway that takes UDP</source>
        <translation>Die Adresse des Gateways, wie ein Virtueller Ausgang sie nimmt: /dev/tcp/HOST/PORT, oder /dev/udp/HOST/PORT für ein Gateway, das UDP nimmt</translation>
    </message>
    <message>
        <source>&amp;Kind:</source>
        <translation>&amp;Verbindung:</translation>
    </message>
    <message>
        <source>&amp;Address:</source>
        <translation>A&amp;dresse:</translation>
    </message>
    <message>
        <source>A Virtual Output with %1, one for each row of the table, for host &quot;%2&quot; and slave &quot;%3&quot;, which sends them to the gateway at the address. The gateway&apos;s serial line must be set to the baud rate, parity and stop bits of the transmitter.</source>
        <translation>Ein Virtueller Ausgang mit %1, einem für jede Zeile der Tabelle, für Host „%2“ und Slave „%3“, der sie an das Gateway unter der Adresse sendet. Die serielle Leitung des Gateways muss auf Baudrate, Parität und Stoppbits des Senders eingestellt sein.</translation>
    </message>
</context>
</TS>
