/*
 * Words the decoded frames and stream events of the bus for the log of the serial port window.
 * BusValueText, BusAddressText, BusVerdictText and BusDetailsText each word one part of a
 * TDecodeResult, and SentLogLine gathers them into a TLogLine. LogLineOf reuses SentLogLine for a
 * received frame and words incomplete and unframed runs itself. Problems hide warnings in the
 * details, and a problem whose values the result lacks falls back to the core's own text.
 */
#include "ui/BusWords.h"

#include <algorithm>
#include <span>
#include <string>

#include "calc/FrameCalc.h"
#include "catalog/BuiltInCommands.h"
#include "ui/QtText.h"
#include "ui/ReasonText.h"

namespace {

// One byte through the same ByteGroupText that words longer runs, so a single code reads like the
// frame's bytes.
QString HexByteText(std::uint8_t byte) { return ToQString(ByteGroupText(std::span(&byte, 1))); }

// "bytes" as byte groups, of more than kShownBytes bytes the first of them and "...", as the
// command line shows them in a problem.
QString ShownBytesText(std::span<const std::uint8_t> bytes) {
  // At exactly kShownBytes bytes all are shown without " ..."; one byte more and only the first
  // kShownBytes are shown, followed by " ...".
  if (bytes.size() <= kShownBytes) return ToQString(ByteGroupText(bytes));
  return ToQString(ByteGroupText(bytes.first(kShownBytes))) + QStringLiteral(" ...");
}

// The command of "result" by its name, or by its message code when it has none.
QString CommandText(const TDecodeResult& result) {
  // Command is empty when the message code matches no command; the code is then shown in hex.
  if (result.Command) return ToQString(result.Command->MessageName);
  return BusWords::tr("unknown command %1").arg(HexByteText(result.MessageCode));
}

// The warning of "result" about its parameter "warning.Parameter", as the window words a value
// its parameter does not allow.
QString WarningText(const TDecodeResult& result, const TDecodeWarning& warning) {
  // A warning whose index lies outside Parameters, or whose parameter has no Property, keeps the
  // core's text.
  if (warning.Parameter < result.Parameters.size()) {
    const TDecodedParameter& parameter = result.Parameters[warning.Parameter];
    if (parameter.Property) return ValueWarning(*parameter.Property, parameter.Value);
  }
  return ToQString(warning.Text);
}

}  // namespace

QString BusValueText(const TDecodeResult& result) {
  QString text = CommandText(result);
  for (const TDecodedParameter& parameter : result.Parameters) {
    text += u' ';
    // The channel parameter is found by comparing its name with kChannelParameter's and shows the
    // bare number; any other parameter shows its label when the value has one, else the number.
    if (parameter.Property && parameter.Property->Name == kChannelParameter.Name) {
      text += BusWords::tr("channel %1").arg(parameter.Value);
    } else {
      text += parameter.Label ? ToQString(*parameter.Label) : QString::number(parameter.Value);
    }
  }
  return text;
}

QString BusAddressText(const TDecodeResult& result) {
  // A slave without a host yields an empty string, not a slave alone.
  if (result.Host && result.Slave) {
    return BusWords::tr("host %1, slave %2").arg(ToQString(*result.Host), ToQString(*result.Slave));
  }
  if (result.Host) return BusWords::tr("host %1").arg(ToQString(*result.Host));
  return {};
}

QString BusVerdictText(const TDecodeResult& result) {
  // Any problem outweighs the warnings: a result with both is "not valid".
  if (!result.Problems.empty()) return BusWords::tr("not valid");
  if (!result.Warnings.empty()) {
    return BusWords::tr("valid, with %n warning(s)", nullptr,
                        static_cast<int>(result.Warnings.size()));
  }
  return BusWords::tr("valid");
}

QString BusProblemText(const TDecodeResult& result, const TFrameProblem& problem) {
  const std::span<const std::uint8_t> bytes(result.Bytes);
  const QString command = CommandText(result);
  switch (problem.Kind) {
    case TFrameProblemKind::TooShort:
      // %n takes the plural count from FrameSize, and %1 the header size.
      return BusWords::tr("the frame has only %n byte(s); its codes and addresses alone take %1",
                          nullptr, static_cast<int>(result.FrameSize))
          .arg(kFrameHeaderSize);
    case TFrameProblemKind::UnknownMessageCode:
      return BusWords::tr("unknown message code %1: no command has it")
          .arg(HexByteText(result.MessageCode));
    case TFrameProblemKind::WrongLengthCode:
      // Each case that breaks, for lack of the values it needs, falls through to problem.Text
      // below the switch.
      if (!result.LengthCode || !result.Command) break;
      return BusWords::tr("length code %1, but %2 has %3")
          .arg(HexByteText(*result.LengthCode), command, ToQString(result.Command->Len));
    case TFrameProblemKind::WrongThirdByte:
      // The third byte is read only when the frame has at least three bytes; it is shown after
      // InvertByte, beside kConstantByte.
      if (result.FrameSize < 3) break;
      return BusWords::tr("third byte %1, but every frame has %2 there")
          .arg(HexByteText(InvertByte(bytes[2])), HexByteText(kConstantByte));
    case TFrameProblemKind::WrongParameterCount:
      if (!result.Command) break;
      return BusWords::tr("%n parameter byte(s), but %1 takes %2", nullptr,
                          static_cast<int>(result.ParameterByteCount()))
          .arg(command)
          .arg(result.Command->Properties.size());
    case TFrameProblemKind::WrongChecksum: {
      const QString expected = ToQString(ByteGroupText(result.ExpectedChecksum.View()));
      // An empty found checksum means the frame ended before its checksum.
      if (result.FoundChecksum().empty()) {
        return BusWords::tr("no checksum after the frame; its bytes add up to %1").arg(expected);
      }
      return BusWords::tr("checksum %1, but the frame's bytes add up to %2")
          .arg(ShownBytesText(result.FoundChecksum()), expected);
    }
    case TFrameProblemKind::ExtraBytes:
      return BusWords::tr(
                 "%n byte(s) after the checksum (%1): the controller's own checksum "
                 "option may be switched on",
                 nullptr, static_cast<int>(result.ExtraBytes().size()))
          .arg(ShownBytesText(result.ExtraBytes()));
    // Always worded from problem.Text.
    case TFrameProblemKind::LinesDisagree:
      break;
  }
  // A block of the result area, which the bus never carries.
  return ToQString(problem.Text);
}

QString BusDetailsText(const TDecodeResult& result) {
  QStringList texts;
  // Either the problems or the warnings are joined, never both.
  if (!result.Problems.empty()) {
    for (const TFrameProblem& problem : result.Problems)
      texts.append(BusProblemText(result, problem));
  } else {
    for (const TDecodeWarning& warning : result.Warnings)
      texts.append(WarningText(result, warning));
  }
  return texts.join(QStringLiteral("; "));
}

// Only the verdicts of one or two words; "valid, with n warnings" is not among them.
QList<QString> BusVerdictWords() {
  return {BusWords::tr("valid"), BusWords::tr("not valid"), BusWords::tr("incomplete"),
          BusWords::tr("no frame")};
}

TLogLine SentLogLine(const TDecodeResult& decoded, qint64 time) {
  TLogLine line;
  line.Kind = TLogKind::Sent;
  line.Time = time;
  line.Bytes = decoded.Bytes;
  line.Verdict = BusVerdictText(decoded);
  line.What = BusValueText(decoded);
  line.Addresses = BusAddressText(decoded);
  line.Details = BusDetailsText(decoded);
  if (decoded.Slave) line.Slave = ToQString(*decoded.Slave);
  return line;
}

TLogLine LogLineOf(const TStreamEvent& event, qint64 time) {
  TLogLine line;
  line.Time = time;
  line.Bytes = event.Bytes;
  const TDecodeResult& decoded = event.Decoded;
  switch (event.Kind) {
    case TStreamEventKind::Frame:
      // SentLogLine replaces the whole line, so Kind and Bytes are set again after it, the bytes
      // taken from the event.
      line = SentLogLine(decoded, time);
      line.Kind = decoded.Valid() ? TLogKind::Valid : TLogKind::Problem;
      line.Bytes = event.Bytes;
      break;
    case TStreamEventKind::Incomplete:
      line.Kind = TLogKind::Incomplete;
      line.Verdict = BusWords::tr("incomplete");
      line.What = CommandText(decoded);
      line.Addresses = BusAddressText(decoded);
      if (decoded.Slave) line.Slave = ToQString(*decoded.Slave);
      // %n counts the whole frame and %1 the bytes that came: 4 received of a 9-byte frame read "4
      // of 9 bytes".
      line.Details = BusWords::tr("%1 of %n byte(s)", nullptr, static_cast<int>(event.FrameSize))
                         .arg(event.Bytes.size());
      break;
    case TStreamEventKind::Unframed:
      line.Kind = TLogKind::Unframed;
      line.Verdict = BusWords::tr("no frame");
      line.What = BusWords::tr("%n byte(s)", nullptr, static_cast<int>(event.Bytes.size()));
      // AfterValidFrame chooses the hint that the controller's checksum option may have added
      // these bytes.
      line.Details = event.AfterValidFrame
                         ? BusWords::tr(
                               "after the checksum of the frame before: the "
                               "controller's own checksum option may be switched on")
                         : BusWords::tr("no frame starts with them", nullptr,
                                        static_cast<int>(event.Bytes.size()));
      break;
  }
  return line;
}

// Port lines carry no bytes, verdict, addresses or details.
TLogLine PortLogLine(TLogKind kind, const QString& text, qint64 time) {
  TLogLine line;
  line.Kind = kind;
  line.Time = time;
  line.What = text;
  return line;
}
