<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>BusWords</name>
    <message numerus="yes">
        <source>valid, with %n warning(s)</source>
        <translation>
            <numerusform>valid, with %n warning</numerusform>
            <numerusform>valid, with %n warnings</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>the frame has only %n byte(s); its codes and addresses alone take %1</source>
        <translation>
            <numerusform>the frame has only %n byte; its codes and addresses alone take %1</numerusform>
            <numerusform>the frame has only %n bytes; its codes and addresses alone take %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n parameter byte(s), but %1 takes %2</source>
        <translation>
            <numerusform>%n parameter byte, but %1 takes %2</numerusform>
            <numerusform>%n parameter bytes, but %1 takes %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n byte(s) after the checksum (%1): the controller&apos;s own checksum option may be switched on</source>
        <translation>
            <numerusform>%n byte after the checksum (%1): the controller&apos;s own checksum option may be switched on</numerusform>
            <numerusform>%n bytes after the checksum (%1): the controller&apos;s own checksum option may be switched on</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n byte(s)</source>
        <translation>
            <numerusform>%1 of %n byte</numerusform>
            <numerusform>%1 of %n bytes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n byte(s)</source>
        <translation>
            <numerusform>%n byte</numerusform>
            <numerusform>%n bytes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>no frame starts with them</source>
        <translation>
            <numerusform>no frame starts with it</numerusform>
            <numerusform>no frame starts with them</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ReasonText</name>
    <message numerus="yes">
        <source>gives %n byte(s); the frame layout expects %1</source>
        <translation>
            <numerusform>gives %n byte; the frame layout expects %1</numerusform>
            <numerusform>gives %n bytes; the frame layout expects %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Not valid: %n problem(s)</source>
        <translation>
            <numerusform>Not valid: %n problem</numerusform>
            <numerusform>Not valid: %n problems</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Valid, with %n warning(s)</source>
        <translation>
            <numerusform>Valid, with %n warning</numerusform>
            <numerusform>Valid, with %n warnings</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TAddressEdit</name>
    <message numerus="yes">
        <source>not pasted: %1 holds %n bytes; the field takes %2</source>
        <translation>
            <numerusform>not pasted: %1 holds %n byte; the field takes %2</numerusform>
            <numerusform>not pasted: %1 holds %n bytes; the field takes %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TTableFiles</name>
    <message numerus="yes">
        <source>%n row(s) saved to %1.</source>
        <translation>
            <numerusform>%n row saved to %1.</numerusform>
            <numerusform>%n rows saved to %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Template of %n command(s) saved to %1.</source>
        <translation>
            <numerusform>Template of %n command saved to %1.</numerusform>
            <numerusform>Template of %n commands saved to %1.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TfrmChannelNames</name>
    <message numerus="yes">
        <source>%n channel(s) named in &quot;%1&quot;.</source>
        <translation>
            <numerusform>%n channel named in &quot;%1&quot;.</numerusform>
            <numerusform>%n channels named in &quot;%1&quot;.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TfrmDecode</name>
    <message numerus="yes">
        <source> ... (%n more character(s))</source>
        <translation>
            <numerusform> ... (%n more character)</numerusform>
            <numerusform> ... (%n more characters)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>... and %n more string(s), counted in the verdict above.</source>
        <translation>
            <numerusform>... and %n more string, counted in the verdict above.</numerusform>
            <numerusform>... and %n more strings, counted in the verdict above.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n string(s): %1</source>
        <translation>
            <numerusform>%n string: %1</numerusform>
            <numerusform>%n strings: %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TfrmSerial</name>
    <message numerus="yes">
        <source>Sending %n frame(s), %1 ms apart...</source>
        <translation>
            <numerusform>Sending %n frame, %1 ms apart...</numerusform>
            <numerusform>Sending %n frames, %1 ms apart...</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n frame(s) sent.</source>
        <translation>
            <numerusform>%n frame sent.</numerusform>
            <numerusform>%n frames sent.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n line(s)</source>
        <translation>
            <numerusform>%n line</numerusform>
            <numerusform>%n lines</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n line(s) copied to the clipboard.</source>
        <translation>
            <numerusform>%n line copied to the clipboard.</numerusform>
            <numerusform>%n lines copied to the clipboard.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n line(s) saved to %1.</source>
        <translation>
            <numerusform>%n line saved to %1.</numerusform>
            <numerusform>%n lines saved to %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) of the table queued behind the send in progress</source>
        <translation>
            <numerusform>%n row of the table queued behind the send in progress</numerusform>
            <numerusform>%n rows of the table queued behind the send in progress</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>: %n frame(s) go first; &quot;%1&quot; drops them all.</source>
        <translation>
            <numerusform>: %n frame goes first; &quot;%1&quot; drops them all.</numerusform>
            <numerusform>: %n frames go first; &quot;%1&quot; drops them all.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Stopped: %1 of %n frame(s) sent; the others were dropped.</source>
        <translation>
            <numerusform>Stopped: %1 of %n frame sent; the others were dropped.</numerusform>
            <numerusform>Stopped: %1 of %n frames sent; the others were dropped.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n frame(s) were not sent.</source>
        <translation>
            <numerusform>%n frame was not sent.</numerusform>
            <numerusform>%n frames were not sent.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Sending: %1 of %n frame(s) sent</source>
        <translation>
            <numerusform>Sending: %1 of %n frame sent</numerusform>
            <numerusform>Sending: %1 of %n frames sent</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n line(s) shown</source>
        <translation>
            <numerusform>%1 of %n line shown</numerusform>
            <numerusform>%1 of %n lines shown</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>; paused: %n new line(s) wait</source>
        <translation>
            <numerusform>; paused: %n new line waits</numerusform>
            <numerusform>; paused: %n new lines wait</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TfrmTable</name>
    <message numerus="yes">
        <source>%n string(s)</source>
        <translation>
            <numerusform>%n string</numerusform>
            <numerusform>%n strings</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Loxone string(s) copied to the clipboard.</source>
        <translation>
            <numerusform>%n Loxone string copied to the clipboard.</numerusform>
            <numerusform>%n Loxone strings copied to the clipboard.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n channel(s) named.</source>
        <translation>
            <numerusform>%n channel named.</numerusform>
            <numerusform>%n channels named.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) handed to the serial port window to send.</source>
        <translation>
            <numerusform>%n row handed to the serial port window to send.</numerusform>
            <numerusform>%n rows handed to the serial port window to send.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TfrmTemplate</name>
    <message numerus="yes">
        <source>%n command(s)</source>
        <translation>
            <numerusform>%n command</numerusform>
            <numerusform>%n commands</numerusform>
        </translation>
    </message>
</context>
</TS>
