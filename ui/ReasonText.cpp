/*
 * Turns the error records of the core (calculation, names file, table, template, reading a string,
 * serial port) into sentences in the window's language. Each public function switches on the
 * record's fault kind, picks a ReasonText::tr sentence and fills its placeholders, quoting the
 * user's texts through QuotedText and converting the core's UTF-8 with ToQString. Several
 * functions build on one another: NamesErrorText wraps NamesFaultText, which hands faults it has
 * no sentence for to NoChannelText, and PortErrorText tries the gateway sentences, then the device
 * sentences, then a general one. No state is kept between calls.
 */
#include "ui/ReasonText.h"

#include <string>

#include "calc/ResultBlock.h"
#include "calc/ResultText.h"
#include "catalog/BuiltInCommands.h"
#include "port/ListSerialPorts.h"
#include "port/PortAdvice.h"
#include "ui/QtText.h"

namespace {

// "U+0009": a code point as Unicode writes it.
QString CodePointText(std::uint32_t code) {
  // The width 4 is a minimum, and the digits are upper-cased after formatting: 9 gives "U+0009",
  // 0x1F600 gives "U+1F600".
  return QStringLiteral("U+") + QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper();
}

// The name of a parameter of "command" counted from 0, as a reason names it.
QString ParameterName(const TCommand& command, std::int32_t parameter) {
  // "parameter" counts from 0 and the sentence counts from 1. When it lies outside Properties, the
  // sentence names no parameter; the "parameter < 0" test comes first, so the cast of a negative
  // value is never used as an index. Parameter 2 of a command whose third property is named Level
  // gives: parameter 3 "Level" of the command's message name.
  const auto index = static_cast<std::size_t>(parameter);
  if (parameter < 0 || index >= command.Properties.size()) {
    return ReasonText::tr("parameter %1 of %2")
        .arg(parameter + 1)
        .arg(ToQString(command.MessageName));
  }
  return ReasonText::tr("parameter %1 %2 of %3")
      .arg(parameter + 1)
      .arg(QuotedText(command.Properties[index]->Name), ToQString(command.MessageName));
}

// Joins all rates but the last with commas and puts the last after "or". The rates {1200, 2400,
// 9600} give "1200, 2400 or 9600".
QString BaudRatesText() {
  QStringList rates;
  for (const std::int32_t rate : kLoxoneBaudRates) rates.append(QString::number(rate));
  const QString last = rates.takeLast();
  return ReasonText::tr("%1 or %2").arg(rates.join(QStringLiteral(", ")), last);
}

// The range comes from kChannelParameter, so the text follows the channel parameter's own limits.
QString ChannelsText() {
  return ReasonText::tr("give a channel from %1 to %2")
      .arg(kChannelParameter.First)
      .arg(kChannelParameter.Last);
}

// A line of a names file that names no channel.
QString NoChannelText(const TNamesError& error) {
  // Only the faults of a line that names no usable channel reach this switch, because
  // NamesFaultText answers all the others itself. Every fault without a case here, including any
  // that default catches, ends in the "no channel of the transmitter" sentence below.
  switch (error.Fault) {
    case TNamesFault::TooLarge:
      return ReasonText::tr(
                 "the file has more than %1 bytes; a names file holds one short line per channel")
          .arg(kMaxChannelNamesBytes);
    case TNamesFault::NoSeparator:
      return ReasonText::tr(
                 "%1 has no comma or tab after the channel number, as in \"3,Living room left\"")
          .arg(QuotedText(error.Text));
    case TNamesFault::NotAChannelNumber:
      // An empty Text means that the comma or tab is the first thing on the line, so there is
      // nothing to quote.
      if (error.Text.empty()) {
        return ReasonText::tr("the line has no channel number before its comma or tab");
      }
      return ReasonText::tr("channel %1 is not a number: %2")
          .arg(QuotedText(error.Text), ChannelsText());
    default:
      break;
  }
  // Here the channel text goes through EchoUnquoted without QuotedText's quotes, unlike the other
  // sentences.
  return ReasonText::tr("channel %1 is no channel of the transmitter: %2")
      .arg(ToQString(EchoUnquoted(error.Text)), ChannelsText());
}

// Names the address with its kind and the typed text quoted, as the table and template messages
// begin.
QString AddressName(TCalcInput input, std::string_view text) {
  return input == TCalcInput::Host ? ReasonText::tr("the host address %1").arg(QuotedText(text))
                                   : ReasonText::tr("the slave address %1").arg(QuotedText(text));
}

// The system's reason of a port's failure, in the window's language where the words are the port
// library's own, English on every system: asio's for the end of a stream whose other end went
// away.
QString SystemReason(const TPortError& error) {
  // Not translated: asio's words for asio::error::eof, which the port hands over as they are.
  if (error.Reason == "End of file") return ReasonText::tr("end of file");
  // Every reason other than that one is shown in the words the port reported.
  return ToQString(error.Reason);
}

// The system's reason of a port's failure after a blank in parentheses, " (Permission denied)";
// empty when it gives none.
QString ReasonInParentheses(const TPortError& error) {
  // The leading blank lets a sentence put %2 directly after a word: "refused the connection" plus
  // " (Permission denied)". With no reason the sentence reads on without a gap.
  return error.Reason.empty() ? QString() : QStringLiteral(" (%1)").arg(SystemReason(error));
}

// The message of "error" of a gateway on the network; empty for a kind that a port of any kind
// may fail with.
QString GatewayErrorText(const TPortError& error, const TSerialSettings& settings) {
  // The Port field holds the gateway's address here, and the reason is already in parentheses for
  // each sentence.
  const QString gateway = ToQString(error.Port);
  const QString reason = ReasonInParentheses(error);
  switch (error.Kind) {
    case TPortErrorKind::UnknownHost:
      return ReasonText::tr("The host of %1 is unknown%2: is the name right?").arg(gateway, reason);
    case TPortErrorKind::ConnectionRefused:
      return ReasonText::tr(
                 "Gateway %1 refused the connection%2: does it listen on that port, for one "
                 "client at a time?")
          .arg(gateway, reason);
    case TPortErrorKind::Unreachable:
      return ReasonText::tr("Gateway %1 cannot be reached%2: is this computer on its network?")
          .arg(gateway, reason);
    case TPortErrorKind::ConnectTimedOut:
      return ReasonText::tr(
                 "Gateway %1 did not answer the connection in time%2: is it on, and is the "
                 "address right?")
          .arg(gateway, reason);
    case TPortErrorKind::NoNegotiation:
      return ReasonText::tr(
                 "Gateway %1 did not take up RFC 2217%2: for a raw TCP port, give "
                 "socket://HOST:PORT.")
          .arg(gateway, reason);
    case TPortErrorKind::SettingRefused:
      // When the gateway sent back a value, the message shows it beside the setting it refused.
      if (!error.Answered.empty()) {
        return ReasonText::tr("Gateway %1 refused %2 and answered %3%4.")
            .arg(gateway, PortSettingText(error, settings), ToQString(error.Answered), reason);
      }
      return ReasonText::tr("Gateway %1 refused %2%3.")
          .arg(gateway, PortSettingText(error, settings), reason);
    case TPortErrorKind::Vanished:
      return ReasonText::tr(
                 "The connection to gateway %1 ended%2: did it restart, or drop the connection? "
                 "The port is closed; open it again once the gateway is back.")
          .arg(gateway, reason);
    // Kinds without a case here give an empty text, which makes PortErrorText try the device
    // sentences next.
    default:
      return {};
  }
}

// What to do about a port that "port" may not open.
QString PermissionText(const QString& port, const QString& reason) {
  // The advice from PermissionAdvice decides the sentence: a folder on the port's path that cannot
  // be entered comes first, then no group at all (the port is held elsewhere), then the group to
  // join.
  const TPermissionAdvice advice = PermissionAdvice(port.toStdString());
  if (!advice.Folder.empty()) {
    return ReasonText::tr(
               "Port %1 cannot be opened (%2): this user may not enter the folder %3 on its way.")
        .arg(port, reason, ToQString(advice.Folder));
  }
  if (advice.Group.empty()) {
    return ReasonText::tr("Port %1 cannot be opened (%2): another program or the system holds it.")
        .arg(port, reason);
  }
  // QString::arg with several arguments replaces every %3 in the sentence, so the group's name
  // appears both in quotes and in the usermod command.
  return ReasonText::tr(
             "Port %1 cannot be opened (%2): the user must be in the group \"%3\" (sudo "
             "usermod -aG %3 $USER, then log in again).")
      .arg(port, reason, ToQString(advice.Group));
}

// The message of "error" of a device of this machine; empty for a kind that only a gateway fails
// with.
QString DeviceErrorText(const TPortError& error, const TSerialSettings& settings) {
  // The reason is kept without parentheses, because most sentences here always wrap it in
  // parentheses themselves. TimedOut uses ReasonInParentheses instead, since its reason may be
  // empty.
  const QString port = ToQString(error.Port);
  const QString reason = SystemReason(error);
  switch (error.Kind) {
    case TPortErrorKind::NoSuchPort:
      // Appends PortsText, which lists the ports the system has at the moment of the message.
      return ReasonText::tr("There is no port %1 (%2). %3").arg(port, reason, PortsText());
    case TPortErrorKind::PermissionDenied:
      return PermissionText(port, reason);
    case TPortErrorKind::Busy:
      return ReasonText::tr("Port %1 is in use by another program (%2).").arg(port, reason);
    case TPortErrorKind::SettingRefused:
      // A refusal that names no single setting suggests that the device is not a serial port at
      // all.
      if (error.Setting == TPortSetting::None) {
        return ReasonText::tr("Port %1 refuses %2 (%3): is it a serial port?")
            .arg(port, PortSettingText(error, settings), reason);
      }
      return ReasonText::tr("Port %1 refuses %2 (%3).")
          .arg(port, PortSettingText(error, settings), reason);
    case TPortErrorKind::Vanished:
      return ReasonText::tr(
                 "Port %1 went away (%2): was the adapter unplugged? The port is closed; open it "
                 "again once it is back.")
          .arg(port, reason);
    case TPortErrorKind::TimedOut:
      return ReasonText::tr("Port %1 did not send the bytes in time%2; the port is closed.")
          .arg(port, ReasonInParentheses(error));
    default:
      return {};
  }
}

}  // namespace

// The comment argument of tr tells the translator that this is a typed text being quoted, so each
// language can choose its own quotation marks. The text passes through EchoUnquoted before it is
// quoted.
QString QuotedText(std::string_view text) {
  return ReasonText::tr("\"%1\"", "a text the user typed, quoted")
      .arg(ToQString(EchoUnquoted(text)));
}

// Gives an empty text when the count matches kAddressByteCount. Any other count gives a %n plural
// sentence: a count of 3 reads "gives 3 bytes; the frame layout expects" followed by the expected
// count.
QString AddressSizeText(std::size_t count) {
  if (count == kAddressByteCount) return {};
  return ReasonText::tr("gives %n byte(s); the frame layout expects %1", nullptr,
                        static_cast<int>(count))
      .arg(kAddressByteCount);
}

// Only an address that reads without error but has the wrong number of bytes gives a warning. An
// address that cannot be read, and one of the right size, both give an empty text.
QString AddressWarningText(TCalcInput input, std::string_view text) {
  const TAddressBytes address = ReadAddress(text, input);
  if (address.Error) return {};
  const QString problem = AddressSizeText(address.Bytes.size());
  if (problem.isEmpty()) return {};
  return input == TCalcInput::Host ? ReasonText::tr("host %1 %2").arg(QuotedText(text), problem)
                                   : ReasonText::tr("slave %1 %2").arg(QuotedText(text), problem);
}

// Position is used only for the digit faults and Value only for the out-of-range fault. These
// texts are the reason part that CalcErrorText and TableErrorText put after their subject.
QString CalcFaultText(const TCalcError& error) {
  const QString quoted = QuotedText(error.Text);
  switch (error.Fault) {
    case TCalcFault::NotHexDigit:
      return ReasonText::tr("%1 at position %2 is not a hexadecimal digit")
          .arg(quoted)
          .arg(error.Position);
    case TCalcFault::HalfByte:
      return ReasonText::tr(
                 "%1 at position %2 is half a byte: every byte takes two hexadecimal digits")
          .arg(quoted)
          .arg(error.Position);
    case TCalcFault::NotOneByte:
      return ReasonText::tr("%1 is not one byte of two hexadecimal digits").arg(quoted);
    case TCalcFault::ValueOutOfRange:
      return ReasonText::tr("value %1 does not fit in a byte (0 to 255)").arg(error.Value);
    case TCalcFault::NoChosenItem:
      return ReasonText::tr("no option is chosen");
  }
  return {};
}

// The subject names the input at fault. The message and length codes quote the command's own Msg
// and Len texts, while host and slave quote the typed texts passed in.
QString CalcErrorText(const TCommand& command, std::string_view host, std::string_view slave,
                      const TCalcError& error) {
  QString subject;
  switch (error.Input) {
    case TCalcInput::MessageCode:
      subject = ReasonText::tr("message code %1 of %2")
                    .arg(QuotedText(command.Msg), ToQString(command.MessageName));
      break;
    case TCalcInput::LengthCode:
      subject = ReasonText::tr("length code %1 of %2")
                    .arg(QuotedText(command.Len), ToQString(command.MessageName));
      break;
    case TCalcInput::Host:
      subject = ReasonText::tr("host %1").arg(QuotedText(host));
      break;
    case TCalcInput::Slave:
      subject = ReasonText::tr("slave %1").arg(QuotedText(slave));
      break;
    case TCalcInput::Parameter:
      subject = ParameterName(command, error.Parameter);
      break;
  }
  // The translator comment states the order of subject and reason, so a language can rearrange the
  // two.
  return ReasonText::tr("%1: %2", "what is at fault: why").arg(subject, CalcFaultText(error));
}

// Except for TooManyRows and a host or slave address, every path here reads error.Command, so the
// record must carry its command in those cases.
QString TableErrorText(const TTableError& error, std::string_view host, std::string_view slave) {
  switch (error.Fault) {
    case TTableFault::TooManyRows:
      return ReasonText::tr("the table would have %1 rows, more than %2.")
          .arg(error.RowCount)
          .arg(kMaxTableRows);
    case TTableFault::Calc: {
      QString what;
      if (error.Calc.Input == TCalcInput::Host) {
        what = AddressName(TCalcInput::Host, host);
      } else if (error.Calc.Input == TCalcInput::Slave) {
        what = AddressName(TCalcInput::Slave, slave);
      } else {
        what = ToQString(error.Command->MessageName);
      }
      return ReasonText::tr("%1 cannot be encoded: %2.").arg(what, CalcFaultText(error.Calc));
    }
    case TTableFault::EmptySet:
    case TTableFault::NotAllowed:
      break;
  }
  // EmptySet, NotAllowed and any fault without a case end in this sentence, which counts the
  // parameter from 1.
  return ReasonText::tr("parameter %1 of %2 has no value that a table can take.")
      .arg(error.Parameter + 1)
      .arg(ToQString(error.Command->MessageName));
}

// Every sentence begins with "holds" or "holds only", so callers put a subject in front: "the name
// of channel 4 holds ...", "the title holds ...". The position is cast to qulonglong so that arg
// takes it as a number.
QString CharacterErrorText(const TCharacterError& error) {
  const auto position = static_cast<qulonglong>(error.Position);
  switch (error.Fault) {
    case TCharacterFault::NotUtf8:
      // The offending byte is shown as two upper-case hex digits: 0xE9 gives "E9".
      return ReasonText::tr("holds byte %1 at position %2, which is not UTF-8")
          .arg(QStringLiteral("%1").arg(error.Code, 2, 16, QLatin1Char('0')).toUpper())
          .arg(position);
    case TCharacterFault::ControlCharacter:
      return ReasonText::tr("holds control character %1 at position %2")
          .arg(CodePointText(error.Code))
          .arg(position);
    case TCharacterFault::NonCharacter:
      return ReasonText::tr("holds %1 at position %2, which is no character")
          .arg(CodePointText(error.Code))
          .arg(position);
    case TCharacterFault::BidiControl:
      return ReasonText::tr(
                 "holds bidirectional control %1 at position %2, which reorders the text")
          .arg(CodePointText(error.Code))
          .arg(position);
    case TCharacterFault::OnlyInvisible:
      return ReasonText::tr("holds only invisible characters, the first %1 at position %2")
          .arg(CodePointText(error.Code))
          .arg(position);
  }
  return {};
}

// Faults about a name, a duplicate channel or the file's encoding have their own sentences here.
// Default hands the rest to NoChannelText.
QString NamesFaultText(const TNamesError& error) {
  switch (error.Fault) {
    case TNamesFault::ChannelTwice:
      return ReasonText::tr("channel %1 is named on line %2 already; give each channel one line")
          .arg(error.Channel)
          .arg(error.EarlierLine);
    case TNamesFault::EmptyName:
      return ReasonText::tr(
                 "channel %1 has an empty name; leave the line out for a channel without a name")
          .arg(error.Channel);
    case TNamesFault::NameTooLong:
      return ReasonText::tr("the name of channel %1 has %2 characters; at most %3 are allowed")
          .arg(error.Channel)
          .arg(error.Characters)
          .arg(kMaxChannelNameCharacters);
    case TNamesFault::Characters: {
      QString text = ReasonText::tr("the name of channel %1 %2")
                         .arg(error.Channel)
                         .arg(CharacterErrorText(error.Character));
      // The advice to save the file as UTF-8 is added only for a bad byte found on a line of the
      // file, that is, when Line is above 0.
      if (error.Character.Fault == TCharacterFault::NotUtf8 && error.Line > 0) {
        text = ReasonText::tr("%1: save the file as UTF-8").arg(text);
      }
      return text;
    }
    case TNamesFault::LineNotUtf8:
      return ReasonText::tr("the line %1: save the file as UTF-8")
          .arg(CharacterErrorText(error.Character));
    case TNamesFault::Utf16:
      return ReasonText::tr(
          "the file is UTF-16 text: save it as UTF-8 (in Notepad, \"Save as\" with the encoding "
          "\"UTF-8\")");
    default:
      break;
  }
  return NoChannelText(error);
}

// The file's name is already a QString, so it is quoted with the same translated quotes but
// without EchoUnquoted. A Line of 0 gives a message with no line number.
QString NamesErrorText(const TNamesError& error, const QString& file) {
  const QString name = ReasonText::tr("\"%1\"", "a text the user typed, quoted").arg(file);
  if (error.Line == 0) {
    return ReasonText::tr("channel names %1: %2").arg(name, NamesFaultText(error));
  }
  return ReasonText::tr("channel names %1, line %2: %3")
      .arg(name)
      .arg(error.Line)
      .arg(NamesFaultText(error));
}

// Every text begins with a verb, so PortAddressText can put "The address X" in front of it.
QString PortAddressFaultText(const TAddressError& error) {
  const QString part = QuotedText(error.Part);
  switch (error.Fault) {
    case TAddressFault::Empty:
      return ReasonText::tr("is empty");
    case TAddressFault::UnknownScheme:
      return ReasonText::tr("starts with %1, which names no kind of port")
          .arg(QuotedText(error.Part + "://"));
    case TAddressFault::NoHost:
      return ReasonText::tr("names no host");
    case TAddressFault::BadHost:
      return ReasonText::tr("has %1 for its host, which is neither a host name nor an IP address")
          .arg(part);
    case TAddressFault::NoPort:
      return ReasonText::tr("names no port");
    case TAddressFault::BadPort:
      return ReasonText::tr("has %1 for its port, which is not a number").arg(part);
    case TAddressFault::PortOutOfRange:
      return ReasonText::tr("has %1 for its port, outside 1 to 65535").arg(part);
  }
  return {};
}

QString PortAddressText(std::string_view text, const TAddressError& error) {
  return ReasonText::tr(
             "The address %1 %2: give a serial port (/dev/ttyUSB0, COM3), rfc2217://HOST:PORT, "
             "socket://HOST:PORT or /dev/tcp/HOST/PORT.")
      .arg(QuotedText(text), PortAddressFaultText(error));
}

// Points the user from a UDP address to the addresses of a port that answers.
QString UdpPortText(std::string_view text) {
  return ReasonText::tr(
             "%1 is UDP, which only a Virtual Output of the Miniserver sends to, hearing nothing "
             "back: give rfc2217://HOST:PORT, socket://HOST:PORT or /dev/tcp/HOST/PORT.")
      .arg(QuotedText(text));
}

// The address and channel-name faults reuse the texts of PortAddressFaultText and NamesFaultText,
// so each fault reads the same in a template as it does alone.
QString TemplateErrorText(const TTemplateError& error) {
  switch (error.Fault) {
    case TTemplateFault::GatewayAddress:
      return ReasonText::tr(
                 "the address %1: give /dev/tcp/HOST/PORT or /dev/udp/HOST/PORT, e.g. "
                 "/dev/tcp/192.168.1.50/4001.")
          .arg(PortAddressFaultText(error.Gateway));
    case TTemplateFault::GatewayForm:
      return ReasonText::tr(
                 "%1 is no address of a Virtual Output: give /dev/tcp/HOST/PORT or "
                 "/dev/udp/HOST/PORT, e.g. /dev/tcp/192.168.1.50/4001.")
          .arg(QuotedText(error.Text));
    case TTemplateFault::BaudRate:
      return ReasonText::tr("baud rate %1 is not one that the RS485 Extension offers: %2.")
          .arg(error.BaudRate)
          .arg(BaudRatesText());
    case TTemplateFault::EmptyTitle:
      return ReasonText::tr("the title is empty: give the device a title.");
    case TTemplateFault::TitleCharacters:
      return ReasonText::tr("the title %1.").arg(CharacterErrorText(error.Character));
    case TTemplateFault::TitleTooLong:
      return ReasonText::tr("the title has %1 characters; at most %2 are allowed.")
          .arg(error.Count)
          .arg(kMaxTemplateTitleCharacters);
    case TTemplateFault::ChannelName:
      return ReasonText::tr("%1.").arg(NamesFaultText(error.Name));
    case TTemplateFault::AddressSize:
      return ReasonText::tr("%1 %2, and the transmitter would take none of the template's strings.")
          .arg(AddressName(error.Address.Input, error.Text), AddressSizeText(error.Address.Count));
    case TTemplateFault::TooManyCommands:
      return ReasonText::tr("the template would have %1 commands, more than %2.")
          .arg(error.Count)
          .arg(kMaxTemplateCommands);
    // The titles of two rows are equal outright, or they differ only in ways that make them read
    // the same; the two cases get two separate sentences.
    case TTemplateFault::TitlesCollide:
      if (error.OtherText == error.Text) {
        return ReasonText::tr(
                   "rows %1 and %2 would both be titled %3, and Loxone Config would keep only the "
                   "later: give the channels different names.")
            .arg(error.FirstRow)
            .arg(error.SecondRow)
            .arg(QuotedText(error.Text));
      }
      return ReasonText::tr(
                 "rows %1 and %2 would be titled %3 and %4, which read the same: give the "
                 "channels names that differ in more than letter case, blanks or invisible "
                 "characters.")
          .arg(error.FirstRow)
          .arg(error.SecondRow)
          .arg(QuotedText(error.Text), QuotedText(error.OtherText));
  }
  return {};
}

// A list-type property is reported as having no such option. Any other type is reported with its
// Min to Max range.
QString ValueWarning(const TProperty& property, std::int32_t value) {
  if (property.Type == kTypeList) {
    return ReasonText::tr("value %1 of %2 is none of its options")
        .arg(value)
        .arg(QuotedText(property.Name));
  }
  return ReasonText::tr("value %1 of %2 lies outside %3 to %4")
      .arg(value)
      .arg(QuotedText(property.Name))
      .arg(property.Min)
      .arg(property.Max);
}

// The place of the fault is given by line and column when Line is above 0, otherwise by position.
// NoBytes and NoDataLine do not use it.
QString ReadErrorText(const TReadError& error) {
  const QString quoted = QuotedText(error.Text);
  const QString at =
      error.Line > 0
          ? ReasonText::tr("%1 at line %2, column %3").arg(quoted).arg(error.Line).arg(error.Column)
          : ReasonText::tr("%1 at position %2").arg(quoted).arg(error.Position);
  switch (error.Fault) {
    case TReadFault::NoBytes:
      return ReasonText::tr(
          "no bytes to read: give a Loxone string, hexadecimal pairs or lines of the result area");
    case TReadFault::NotHexDigit:
      return ReasonText::tr("%1 is not a hexadecimal digit").arg(at);
    case TReadFault::HalfByte:
      return ReasonText::tr("%1 is half a byte: every byte takes two hexadecimal digits").arg(at);
    case TReadFault::NotEscaped:
      return ReasonText::tr(
                 "%1: a Loxone string gives every byte as \\x and two hexadecimal digits")
          .arg(at);
    case TReadFault::EndsInsideByte:
      return ReasonText::tr(
                 "%1 ends the text inside a byte: a Loxone string gives every byte as \\x and two "
                 "hexadecimal digits")
          .arg(at);
    case TReadFault::NoDataLine:
      return ReasonText::tr(
                 "a block of the result area is read from its \"%1\" or \"%2\" line, and this "
                 "one has neither")
          .arg(ToQString(kDataToSendLabel), ToQString(kLoxoneLabel));
  }
  return {};
}

// The order of the checks decides the heading: an unreadable string first, then any problems, and
// warnings only for a string with no problems. The counts use %n plural forms.
QString VerdictHeading(const TDecodeResult& result) {
  if (!result.Readable()) return ReasonText::tr("Unreadable: %1").arg(ReadErrorText(*result.Error));
  if (!result.Problems.empty()) {
    return ReasonText::tr("Not valid: %n problem(s)", nullptr,
                          static_cast<int>(result.Problems.size()));
  }
  if (result.Warnings.empty()) return ReasonText::tr("Valid");
  return ReasonText::tr("Valid, with %n warning(s)", nullptr,
                        static_cast<int>(result.Warnings.size()));
}

// Calls ListSerialPorts on every call, so the list shows the ports present now.
QString PortsText() {
  const std::vector<TPortName> ports = ListSerialPorts();
  if (ports.empty()) {
    return ReasonText::tr(
        "The system lists no serial port: is the adapter plugged in? A port that nobody lists "
        "can be typed by its name.");
  }
  QStringList names;
  for (const TPortName& port : ports) {
    // A port's description is preferred, then its stable name. The port's name is shown alone when
    // both are empty, and "COM3 (USB Serial)" otherwise.
    const std::string& about = port.Description.empty() ? port.StableName : port.Description;
    names.append(about.empty()
                     ? ToQString(port.Name)
                     : QStringLiteral("%1 (%2)").arg(ToQString(port.Name), ToQString(about)));
  }
  return ReasonText::tr("The ports here: %1.").arg(names.join(QStringLiteral(", ")));
}

// Names only the setting the port refused, taking its value from "settings". A parity without a
// case, and TPortSetting::None, fall back to the whole settings text.
QString PortSettingText(const TPortError& error, const TSerialSettings& settings) {
  switch (error.Setting) {
    case TPortSetting::BaudRate:
      return ReasonText::tr("the baud rate %1").arg(settings.BaudRate);
    case TPortSetting::DataBits:
      return ReasonText::tr("%1 data bits").arg(kDataBits);
    case TPortSetting::Parity:
      switch (settings.Parity) {
        case TParity::None:
          return ReasonText::tr("no parity");
        case TParity::Even:
          return ReasonText::tr("even parity");
        case TParity::Odd:
          return ReasonText::tr("odd parity");
      }
      break;
    case TPortSetting::StopBits:
      return settings.StopBits == TStopBits::One ? ReasonText::tr("1 stop bit")
                                                 : ReasonText::tr("2 stop bits");
    case TPortSetting::FlowControl:
      return ReasonText::tr("no flow control");
    case TPortSetting::None:
      break;
  }
  return ReasonText::tr("the settings %1").arg(ToQString(SerialSettingsText(settings)));
}

// With "network" set, the gateway sentences are tried first. A device sentence is tried next, and
// a kind that neither side covers gets the general sentence.
QString PortErrorText(const TPortError& error, const TSerialSettings& settings, bool network) {
  if (network) {
    QString text = GatewayErrorText(error, settings);
    if (!text.isEmpty()) return text;
  }
  QString text = DeviceErrorText(error, settings);
  if (!text.isEmpty()) return text;
  return ReasonText::tr("Port %1 failed%2; the port is closed.")
      .arg(ToQString(error.Port), ReasonInParentheses(error));
}
