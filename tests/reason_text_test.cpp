/*
 * Checks the English and German wording that the window's text functions give for what the core
 * finds: table and template errors, gateway addresses, a channel-names file, value and address
 * warnings, decode verdicts and port errors. Each case builds its error in a lambda, some by hand
 * and some by running CalcTable, MakeLoxoneTemplate, CheckGatewayAddress, ReadChannelNames or
 * DecodeFrame on wrong input, so the words are checked against what the core really reports. The
 * one parameterized test calls a case's lambda twice, first in the language installed at the start
 * and then with German installed, and puts English back before anything else is checked.
 */
#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "calc/FrameDecode.h"
#include "calc/FrameTable.h"
#include "calc/LoxoneTemplate.h"
#include "tests/BuiltInCatalog.h"
#include "tests/CaseName.h"
#include "tests/TestVectors.h"
#include "ui/Language.h"
#include "ui/ReasonText.h"

// The words of what the core finds, as the windows show them: in English as the windows have
// always said them, and in German.
namespace {

// Returns the built-in catalogue's command of that name by reference, so that cases can keep its
// address in an error or a table row.
const TCommand& Command(const char* name) { return *BuiltIn().Find(name); }

// The error the window meets when a template is made: the table is first calculated from the
// entries and must come out without an error, then the template made from its rows must fail. Both
// checks are EXPECTs, so a case whose input is not refused still returns a default TTemplateError,
// and its wording comparison fails instead. The default addresses are the ones every other case
// uses; only HostOfFourBytes and SlaveOfTwoBytes pass others.
TTemplateError TemplateError(const std::vector<TTableCommand>& entries, const TChannelNames& names,
                             const TTemplateSettings& settings, const char* host = "FF FF 00",
                             const char* slave = "05 00 02") {
  const TTable table = CalcTable(entries, host, slave);
  EXPECT_FALSE(table.Error);
  const TLoxoneTemplate made = MakeLoxoneTemplate(table.Rows, names, host, slave, settings);
  EXPECT_TRUE(made.Error);
  return made.Error.value_or(TTemplateError{});
}

// One CTRL_POSITION row, its first parameter 3 and its second 1, so that in a template case only
// the setting, name or address under test is wrong.
const std::vector<TTableCommand> kOneRow = {{&Command("CTRL_POSITION"), {{3}, {1}}}};

// Default settings with only the title replaced, for the cases that check the title.
TTemplateSettings Titled(std::string title) {
  TTemplateSettings settings;
  settings.Title = std::move(title);
  return settings;
}

// The settings of the port in the rows of port errors: 19200 8E1.
const TSerialSettings kPortSettings{19200, TParity::Even, TStopBits::One};

// The message of a port error of "kind", "network" for a gateway, with the system's "reason" and
// the setting refused, "answered" by a gateway.
QString PortText(bool network, TPortErrorKind kind, const char* port, const char* reason,
                 TPortSetting setting = TPortSetting::None, const char* answered = "") {
  // Only the fields the wording can draw on are set. The serial settings are always kPortSettings,
  // so a refused setting is named from them: Parity as "even parity", StopBits as "1 stop bit",
  // and no setting at all as "19200 8E1".
  TPortError error;
  error.Kind = kind;
  error.Port = port;
  error.Reason = reason;
  error.Setting = setting;
  error.Answered = answered;
  return PortErrorText(error, kPortSettings, network);
}

// The error of a CTRL_POSITION row, parameter values 0 and 1, with this host address; the call is
// expected to fail. For "FG FF 00" the fault is the G at position 2, and the same host is passed
// to TableErrorText again, which quotes it.
TTableError CalcTableError(const char* host) {
  const TTable table = CalcTable(
      std::vector<TTableCommand>{{&Command("CTRL_POSITION"), {{0}, {1}}}}, host, "05 00 02");
  EXPECT_TRUE(table.Error);
  return table.Error.value_or(TTableError{});
}

// One wording to check. Text must build the message anew on each call, because it is called once
// per language; English and German are the exact strings expected.
struct TReasonCase {
  const char* Name;
  std::function<QString()> Text;
  const char* English;
  const char* German;
};

// Built once as a function-local static and returned by reference for testing::ValuesIn. The
// lambdas run only inside the test, after a language has been installed.
const std::vector<TReasonCase>& Cases() {
  static const std::vector<TReasonCase> cases = {
      {"TooManyRows",
       [] {
         // Only the fault and the count are set: 120000 rows against the limit of 100000 that the
         // message quotes.
         TTableError error;
         error.Fault = TTableFault::TooManyRows;
         error.RowCount = 120000;
         return TableErrorText(error, "FF FF 00", "05 00 02");
       },
       "the table would have 120000 rows, more than 100000.",
       "die Tabelle hätte 120000 Zeilen, mehr als 100000."},
      {"NoValueForATable",
       [] {
         // Parameter holds the index 1 counted from 0, which the message gives as "parameter 2".
         TTableError error;
         error.Fault = TTableFault::EmptySet;
         error.Command = &Command("CTRL_POSITION");
         error.Parameter = 1;
         return TableErrorText(error, "FF FF 00", "05 00 02");
       },
       "parameter 2 of CTRL_POSITION has no value that a table can take.",
       "Parameter 2 von CTRL_POSITION hat keinen Wert, den eine Tabelle aufnehmen kann."},
      {"TableHostCannotBeEncoded",
       [] { return TableErrorText(CalcTableError("FG FF 00"), "FG FF 00", "05 00 02"); },
       "the host address \"FG FF 00\" cannot be encoded: \"G\" at position 2 is not a "
       "hexadecimal digit.",
       "die Host-Adresse „FG FF 00“ lässt sich nicht codieren: „G“ an Stelle 2 ist keine "
       "hexadezimale Ziffer."},
      {"BaudRate",
       [] {
         TTemplateSettings settings;
         // 14400 is not among the rates the message lists, so MakeLoxoneTemplate refuses it
         // although the table itself was made without an error.
         settings.BaudRate = 14400;
         return TemplateErrorText(TemplateError(kOneRow, {}, settings));
       },
       "baud rate 14400 is not one that the RS485 Extension offers: 1200, 2400, 4800, 9600, "
       "19200, 38400, 57600 or 115200.",
       "die Baudrate 14400 bietet die RS485 Extension nicht an: 1200, 2400, 4800, 9600, 19200, "
       "38400, 57600 oder 115200."},
      {"EmptyTitle", [] { return TemplateErrorText(TemplateError(kOneRow, {}, Titled(" \t "))); },
       "the title is empty: give the device a title.",
       "der Titel ist leer: Geben Sie dem Gerät einen Titel."},
      {"TitleNotUtf8",
       [] { return TemplateErrorText(TemplateError(kOneRow, {}, Titled("Caf\xE9"))); },
       "the title holds byte E9 at position 4, which is not UTF-8.",
       "der Titel enthält an Stelle 4 das Byte E9, das kein UTF-8 ist."},
      {"TitleWithABidirectionalControl",
       [] {
         // The literal is split after the escape: written as one string, the "e" of "evil" is a
         // hexadecimal digit and would be read into the \x escape. "Blinds " has 7 characters, so
         // the message's position 8 counts characters from 1.
         return TemplateErrorText(TemplateError(kOneRow, {},
                                                Titled("Blinds \xE2\x80\xAE"
                                                       "evil")));
       },
       "the title holds bidirectional control U+202E at position 8, which reorders the text.",
       "der Titel enthält an Stelle 8 das Richtungszeichen U+202E, das den Text umordnet."},
      {"NameTooLong",
       [] {
         TChannelNames names;
         // 65 characters, one more than the 64 the message allows; the message numbers this
         // channel 0.
         names[0] = std::string(65, 'x');
         return TemplateErrorText(TemplateError(kOneRow, names, {}));
       },
       "the name of channel 0 has 65 characters; at most 64 are allowed.",
       "der Name von Kanal 0 hat 65 Zeichen; höchstens 64 sind erlaubt."},
      {"TitlesCollide",
       [] {
         TChannelNames names;
         // Channel 3 gets the name "Channel 4". With channels 3 and 4 and actions 1 and 2, the
         // expected message finds rows 1 and 3 under the same title "Channel 4 UP/ON".
         names[3] = "Channel 4";
         return TemplateErrorText(TemplateError(
             std::vector<TTableCommand>{{&Command("CTRL_POSITION"), {{3, 4}, {1, 2}}}}, names, {}));
       },
       "rows 1 and 3 would both be titled \"Channel 4 UP/ON\", and Loxone Config would keep only "
       "the later: give the channels different names.",
       "die Zeilen 1 und 3 hießen beide „Channel 4 UP/ON“, und die Loxone Config behielte nur "
       "die spätere: Geben Sie den Kanälen verschiedene Namen."},
      {"SlaveOfTwoBytes",
       [] { return TemplateErrorText(TemplateError(kOneRow, {}, {}, "FF FF 00", "05 00")); },
       "the slave address \"05 00\" gives 2 bytes; the frame layout expects 3, and the "
       "transmitter would take none of the template's strings.",
       "die Slave-Adresse „05 00“ ergibt 2 Bytes; das Telegramm erwartet 3, und der Sender würde "
       "keinen String der Vorlage annehmen."},
      {"TooManyCommands",
       [] {
         // Made by hand: 1001 commands is one more than the 1000 the message allows, and checking
         // the words needs no template of that size.
         TTemplateError error;
         error.Fault = TTemplateFault::TooManyCommands;
         error.Count = 1001;
         return TemplateErrorText(error);
       },
       "the template would have 1001 commands, more than 1000.",
       "die Vorlage hätte 1001 Befehle, mehr als 1000."},
      {"TitleOf65Characters",
       [] { return TemplateErrorText(TemplateError(kOneRow, {}, Titled(std::string(65, 'x')))); },
       "the title has 65 characters; at most 64 are allowed.",
       "der Titel hat 65 Zeichen; höchstens 64 sind erlaubt."},
      {"NameOfInvisibleCharactersOnly",
       [] {
         TChannelNames names;
         // A name whose two characters are both expected to count as invisible. The message names
         // the first of them, at position 1.
         names[3] = "\xE2\x80\x8B\xEF\xBB\xBF";
         return TemplateErrorText(TemplateError(kOneRow, names, {}));
       },
       "the name of channel 3 holds only invisible characters, the first U+200B at position 1.",
       "der Name von Kanal 3 enthält nur unsichtbare Zeichen, das erste U+200B an Stelle 1."},
      {"HostOfFourBytes",
       [] { return TemplateErrorText(TemplateError(kOneRow, {}, {}, "FF FF 00 01", "05 00 02")); },
       "the host address \"FF FF 00 01\" gives 4 bytes; the frame layout expects 3, and the "
       "transmitter would take none of the template's strings.",
       "die Host-Adresse „FF FF 00 01“ ergibt 4 Bytes; das Telegramm erwartet 3, und der Sender "
       "würde keinen String der Vorlage annehmen."},
      {"GatewayAddressWithoutAPort",
       [] { return TemplateErrorText(*CheckGatewayAddress("/dev/tcp/192.168.1.50")); },
       "the address names no port: give /dev/tcp/HOST/PORT or /dev/udp/HOST/PORT, e.g. "
       "/dev/tcp/192.168.1.50/4001.",
       "die Adresse nennt keinen Port: Geben Sie /dev/tcp/HOST/PORT oder /dev/udp/HOST/PORT an, "
       "z. B. /dev/tcp/192.168.1.50/4001."},
      {"GatewayPortOutOfRange",
       [] { return TemplateErrorText(*CheckGatewayAddress("/dev/udp/gw/65536")); },
       "the address has \"65536\" for its port, outside 1 to 65535: give /dev/tcp/HOST/PORT or "
       "/dev/udp/HOST/PORT, e.g. /dev/tcp/192.168.1.50/4001.",
       "die Adresse hat „65536“ als Port, außerhalb von 1 bis 65535: Geben Sie "
       "/dev/tcp/HOST/PORT oder /dev/udp/HOST/PORT an, z. B. /dev/tcp/192.168.1.50/4001."},
      {"GatewayOfAnUnknownScheme",
       [] { return TemplateErrorText(*CheckGatewayAddress("http://gw/1")); },
       "the address starts with \"http://\", which names no kind of port: give "
       "/dev/tcp/HOST/PORT or /dev/udp/HOST/PORT, e.g. /dev/tcp/192.168.1.50/4001.",
       "die Adresse beginnt mit „http://“, das keine Art von Anschluss nennt: Geben Sie "
       "/dev/tcp/HOST/PORT oder /dev/udp/HOST/PORT an, z. B. /dev/tcp/192.168.1.50/4001."},
      {"GatewayOfAnotherForm",
       [] { return TemplateErrorText(*CheckGatewayAddress("socket://gw:4001")); },
       "\"socket://gw:4001\" is no address of a Virtual Output: give /dev/tcp/HOST/PORT or "
       "/dev/udp/HOST/PORT, e.g. /dev/tcp/192.168.1.50/4001.",
       "„socket://gw:4001“ ist keine Adresse eines Virtuellen Ausgangs: Geben Sie "
       "/dev/tcp/HOST/PORT oder /dev/udp/HOST/PORT an, z. B. /dev/tcp/192.168.1.50/4001."},
      {"TableParameterCannotBeEncoded",
       [] {
         // A Calc fault carries the encoder's own error: here value 300 of parameter 1, which does
         // not fit in a byte. The window's text names only the command, not the parameter.
         TTableError error;
         error.Fault = TTableFault::Calc;
         error.Command = &Command("CTRL_POSITION");
         error.Calc.Input = TCalcInput::Parameter;
         error.Calc.Parameter = 1;
         error.Calc.Fault = TCalcFault::ValueOutOfRange;
         error.Calc.Value = 300;
         return TableErrorText(error, "FF FF 00", "05 00 02");
       },
       "CTRL_POSITION cannot be encoded: value 300 does not fit in a byte (0 to 255).",
       "CTRL_POSITION lässt sich nicht codieren: Wert 300 passt nicht in ein Byte (0 bis 255)."},
      {"ChannelNamedTwice",
       [] { return NamesErrorText(*ReadChannelNames("3,Hall\n3,Kitchen\n").Error, "names.txt"); },
       "channel names \"names.txt\", line 2: channel 3 is named on line 1 already; give each "
       "channel one line",
       "Kanalnamen „names.txt“, Zeile 2: Kanal 3 ist schon in Zeile 1 benannt; geben Sie jedem "
       "Kanal eine Zeile"},
      {"ValueOutsideItsRange", [] { return ValueWarning(*Command("CTRL_TILT").Properties[2], 0); },
       "value 0 of \"Tilting value\" lies outside 1 to 127",
       "Wert 0 von „Tilting value“ liegt außerhalb von 1 bis 127"},
      {"AddressOfTwoBytes", [] { return AddressWarningText(TCalcInput::Slave, "05 00"); },
       "slave \"05 00\" gives 2 bytes; the frame layout expects 3",
       "Slave „05 00“ ergibt 2 Bytes; das Telegramm erwartet 3"},
      {"AddressOfOneByte", [] { return AddressSizeText(1); },
       "gives 1 byte; the frame layout expects 3", "ergibt 1 Byte; das Telegramm erwartet 3"},
      {"Valid", [] { return VerdictHeading(DecodeFrame(BuiltIn(), kWorkedLoxone)); }, "Valid",
       "Gültig"},
      {"ValidWithWarnings",
       // SET_TILT_FRAMECOUNT with the start values 0 0 0: two values below their minimum.
       [] {
         return VerdictHeading(DecodeFrame(BuiltIn(), "6E F1 FA FF 00 00 FD FF FA FF FF FF 09 4B"));
       },
       "Valid, with 2 warnings", "Gültig, mit 2 Warnungen"},
      {"TwoProblems",
       [] { return VerdictHeading(DecodeFrame(BuiltIn(), "7F F2 FA FF 00 00 FD FF FA FF 08 5D")); },
       "Not valid: 2 problems", "Ungültig: 2 Probleme"},
      {"NotValid",
       [] {
         // A raw string, so the backslashes reach DecodeFrame as typed and the frame is read in \x
         // notation instead of spaced hexadecimal; the expected verdict is one problem.
         return VerdictHeading(
             DecodeFrame(BuiltIn(), R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFE\x08\x5E)"));
       },
       "Not valid: 1 problem", "Ungültig: 1 Problem"},
      {"Unreadable", [] { return VerdictHeading(DecodeFrame(BuiltIn(), "7F F2\nFA G0")); },
       "Unreadable: \"G\" at line 2, column 4 is not a hexadecimal digit",
       "Unlesbar: „G“ in Zeile 2, Spalte 4 ist keine hexadezimale Ziffer"},
      // A port that failed: a device of this machine, then a gateway on the network.
      {"PortWentAway",
       [] {
         // A port of this machine (network false). The system's reason is quoted in parentheses as
         // it is, untranslated in the German text as well.
         return PortText(false, TPortErrorKind::Vanished, "/dev/ttyUSB0", "Input/output error");
       },
       "Port /dev/ttyUSB0 went away (Input/output error): was the adapter unplugged? The port is "
       "closed; open it again once it is back.",
       "Schnittstelle /dev/ttyUSB0 ist verschwunden (Input/output error): Wurde der Adapter "
       "abgezogen? Die Schnittstelle ist geschlossen; öffnen Sie sie wieder, sobald sie zurück "
       "ist."},
      {"PortRefusesParity",
       [] {
         // A refused setting that is named: only the parity is worded, taken from kPortSettings as
         // "even parity".
         return PortText(false, TPortErrorKind::SettingRefused, "/dev/ttyUSB0", "Invalid argument",
                         TPortSetting::Parity);
       },
       "Port /dev/ttyUSB0 refuses even parity (Invalid argument).",
       "Schnittstelle /dev/ttyUSB0 lehnt gerade Parität ab (Invalid argument)."},
      {"NoSerialPort",
       [] {
         // No setting is named (TPortSetting::None), so the message quotes the whole of
         // kPortSettings as 19200 8E1 and asks whether this is a serial port.
         return PortText(false, TPortErrorKind::SettingRefused, "/dev/null",
                         "Inappropriate ioctl for device");
       },
       "Port /dev/null refuses the settings 19200 8E1 (Inappropriate ioctl for device): is it a "
       "serial port?",
       "Schnittstelle /dev/null lehnt die Einstellungen 19200 8E1 ab (Inappropriate ioctl for "
       "device): Ist sie eine serielle Schnittstelle?"},
      {"PortFailedWithoutAReason",
       [] { return PortText(false, TPortErrorKind::Other, "COM3", ""); },
       "Port COM3 failed; the port is closed.",
       "Schnittstelle COM3 ist ausgefallen; die Schnittstelle ist geschlossen."},
      {"GatewayAnsweredAnotherRate",
       [] {
         // A gateway (network true) that refused the baud rate. 19200 comes from kPortSettings and
         // Answered is the rate the gateway gave back; with an empty reason no parentheses appear.
         return PortText(true, TPortErrorKind::SettingRefused, "rfc2217://gw:2217", "",
                         TPortSetting::BaudRate, "4800");
       },
       "Gateway rfc2217://gw:2217 refused the baud rate 19200 and answered 4800.",
       "Gateway rfc2217://gw:2217 hat die Baudrate 19200 abgelehnt und 4800 geantwortet."},
      {"GatewayRefusedStopBits",
       [] {
         // Without Answered, the message names only the refused stop bits from kPortSettings.
         return PortText(true, TPortErrorKind::SettingRefused, "rfc2217://gw:2217", "",
                         TPortSetting::StopBits);
       },
       "Gateway rfc2217://gw:2217 refused 1 stop bit.",
       "Gateway rfc2217://gw:2217 hat 1 Stoppbit abgelehnt."},
      // The port's own deadline passed: no system's words in parentheses.
      {"WriteTimedOut", [] { return PortText(false, TPortErrorKind::TimedOut, "COM5", ""); },
       "Port COM5 did not send the bytes in time; the port is closed.",
       "Schnittstelle COM5 hat die Bytes nicht rechtzeitig gesendet; die Schnittstelle ist "
       "geschlossen."},
      {"UnknownHost",
       [] {
         // The whole address, scheme included, is quoted as "the host of" it, with the system's
         // reason and a question about the name.
         return PortText(true, TPortErrorKind::UnknownHost, "rfc2217://gw.local:2217",
                         "Host not found");
       },
       "The host of rfc2217://gw.local:2217 is unknown (Host not found): is the name right?",
       "Der Host von rfc2217://gw.local:2217 ist unbekannt (Host not found): Stimmt der Name?"},
      {"ConnectionRefused",
       [] {
         // The question names both conditions the expected text asks about: a listening port and
         // one client at a time.
         return PortText(true, TPortErrorKind::ConnectionRefused, "socket://10.0.0.5:4001",
                         "Connection refused");
       },
       "Gateway socket://10.0.0.5:4001 refused the connection (Connection refused): does it "
       "listen on that port, for one client at a time?",
       "Gateway socket://10.0.0.5:4001 hat die Verbindung abgewiesen (Connection refused): Nimmt "
       "es an diesem Port Verbindungen an, von einem Client nach dem anderen?"},
      {"Unreachable",
       [] {
         return PortText(true, TPortErrorKind::Unreachable, "socket://10.0.0.5:4001",
                         "No route to host");
       },
       "Gateway socket://10.0.0.5:4001 cannot be reached (No route to host): is this computer on "
       "its network?",
       "Gateway socket://10.0.0.5:4001 ist nicht erreichbar (No route to host): Ist dieser "
       "Computer in seinem Netz?"},
      {"ConnectTimedOut",
       [] {
         // A ConnectTimedOut keeps the system's reason in parentheses, unlike the port's own
         // deadline in WriteTimedOut, which has none.
         return PortText(true, TPortErrorKind::ConnectTimedOut, "socket://10.0.0.5:4001",
                         "Connection timed out");
       },
       "Gateway socket://10.0.0.5:4001 did not answer the connection in time (Connection timed "
       "out): is it on, and is the address right?",
       "Gateway socket://10.0.0.5:4001 hat auf die Verbindung nicht rechtzeitig geantwortet "
       "(Connection timed out): Ist es eingeschaltet, und stimmt die Adresse?"},
      {"NoNegotiation",
       [] { return PortText(true, TPortErrorKind::NoNegotiation, "rfc2217://gw:4001", ""); },
       "Gateway rfc2217://gw:4001 did not take up RFC 2217: for a raw TCP port, give "
       "socket://HOST:PORT.",
       "Gateway rfc2217://gw:4001 hat RFC 2217 nicht aufgenommen: Für einen reinen TCP-Port "
       "geben Sie socket://HOST:PORT an."},
      {"GatewayConnectionEnded",
       [] {
         // Vanished on a gateway is worded as an ended connection, while PortWentAway words the
         // same kind on a device as an adapter that went away.
         return PortText(true, TPortErrorKind::Vanished, "rfc2217://gw:2217",
                         "Connection reset by peer");
       },
       "The connection to gateway rfc2217://gw:2217 ended (Connection reset by peer): did it "
       "restart, or drop the connection? The port is closed; open it again once the gateway is "
       "back.",
       "Die Verbindung zu Gateway rfc2217://gw:2217 ist beendet (Connection reset by peer): Wurde "
       "es neu gestartet, oder hat es die Verbindung getrennt? Die Schnittstelle ist geschlossen; "
       "öffnen Sie sie wieder, sobald das Gateway zurück ist."},
  };
  return cases;
}

// Runs every TReasonCase as a test of its own.
class ReasonTextTest : public testing::TestWithParam<TReasonCase> {};

TEST_P(ReasonTextTest, SaysTheReasonInTheWindowsLanguage) {
  // This comparison runs in the language installed at the start, which is expected to be English.
  EXPECT_EQ(GetParam().Text(), GetParam().English);
  // German must be installed; otherwise the German comparison would be made against English text.
  ASSERT_TRUE(InstallLanguage(TLanguage::German));
  const QString german = GetParam().Text();
  // English is put back right after the German text is taken, so the EXPECT below and all later
  // tests run in English again; the result of this call is not checked.
  InstallLanguage(TLanguage::English);
  EXPECT_EQ(german, GetParam().German);
}

// kCaseName is the name generator, the fourth argument of INSTANTIATE_TEST_SUITE_P.
INSTANTIATE_TEST_SUITE_P(Cases, ReasonTextTest, testing::ValuesIn(Cases()), kCaseName);

}  // namespace
