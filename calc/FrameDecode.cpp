#include "calc/FrameDecode.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>

#include "calc/ResultBlock.h"
#include "calc/ResultText.h"
#include "calc/Utf8Text.h"
#include "catalog/HexDigits.h"
#include "catalog/ParamValues.h"
#include "catalog/TextCompare.h"

namespace {

// Blanks, tabs and line breaks, which may stand between the bytes of every form.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// What may stand between hexadecimal pairs.
bool IsPairSeparator(char c) { return IsSpace(c) || c == ',' || c == ':'; }

constexpr std::string_view kSpaces = " \t\r\n";

// Whether "text" has several lines: a line break before its last character that is not a blank,
// a tab or a line break.
bool HasSeveralLines(std::string_view text) {
  const std::size_t last = text.find_last_not_of(kSpaces);
  return last != std::string_view::npos &&
         text.substr(0, last).find('\n') != std::string_view::npos;
}

TReadError ReadError(TReadFault fault, std::string_view text, std::size_t at) {
  TReadError error;
  error.Fault = fault;
  error.Position = CharacterPosition(text, at);
  if (HasSeveralLines(text)) {
    const std::string_view before = text.substr(0, at);
    const std::size_t lineBreak = before.rfind('\n');
    const std::size_t lineBegin = lineBreak == std::string_view::npos ? 0 : lineBreak + 1;
    error.Line = 1 + static_cast<std::size_t>(std::ranges::count(before, '\n'));
    error.Column = CharacterPosition(text.substr(lineBegin), at - lineBegin);
  }
  if (at < text.size()) error.Text = CharacterAt(text, at);
  return error;
}

// The error of the escape "\x" that starts at "at" in "text", which ends at "end", when it is not
// whole; none when it is.
std::optional<TReadError> EscapeError(std::string_view text, std::size_t at, std::size_t end) {
  if (text[at] != '\\') return ReadError(TReadFault::NotEscaped, text, at);
  if (at + 1 == end) return ReadError(TReadFault::EndsInsideByte, text, at);
  if (text[at + 1] != 'x' && text[at + 1] != 'X') {
    return ReadError(TReadFault::NotEscaped, text, at + 1);
  }
  if (at + 2 == end) {
    TReadError error = ReadError(TReadFault::EndsInsideByte, text, at);
    error.Text = std::string(text.substr(at, 2));
    return error;
  }
  return std::nullopt;
}

// Reads the bytes of "text" from "begin" to "end" as a Loxone string and hands each to "put";
// positions count over the whole text.
template <typename TPut>
std::optional<TReadError> ReadLoxone(std::string_view text, std::size_t begin, std::size_t end,
                                     TPut&& put) {
  for (std::size_t at = begin; at < end;) {
    if (IsSpace(text[at])) {
      ++at;
      continue;
    }
    if (std::optional<TReadError> error = EscapeError(text, at, end)) return error;
    const int high = HexDigitValue(text[at + 2]);
    if (high < 0) return ReadError(TReadFault::NotHexDigit, text, at + 2);
    const int low = at + 3 < end ? HexDigitValue(text[at + 3]) : -1;
    if (low < 0) {
      // A digit alone before the end, a blank or the next byte is half a byte.
      const bool alone = at + 3 == end || IsSpace(text[at + 3]) || text[at + 3] == '\\';
      return ReadError(alone ? TReadFault::HalfByte : TReadFault::NotHexDigit, text,
                       alone ? at + 2 : at + 3);
    }
    put(static_cast<std::uint8_t>(high * 16 + low));
    at += 4;
  }
  return std::nullopt;
}

// Reads the bytes of "text" from "begin" to "end" as hexadecimal pairs and hands each to "put";
// positions count over the whole text.
template <typename TPut>
std::optional<TReadError> ReadPairs(std::string_view text, std::size_t begin, std::size_t end,
                                    TPut&& put) {
  for (std::size_t at = begin; at < end;) {
    if (IsPairSeparator(text[at])) {
      ++at;
      continue;
    }
    const int high = HexDigitValue(text[at]);
    if (high < 0) return ReadError(TReadFault::NotHexDigit, text, at);
    if (at + 1 == end || IsPairSeparator(text[at + 1])) {
      return ReadError(TReadFault::HalfByte, text, at);
    }
    const int low = HexDigitValue(text[at + 1]);
    if (low < 0) return ReadError(TReadFault::NotHexDigit, text, at + 1);
    put(static_cast<std::uint8_t>(high * 16 + low));
    at += 2;
  }
  return std::nullopt;
}

// A part of a text, from byte Begin to byte End.
struct TRange {
  std::size_t Begin = 0;
  std::size_t End = 0;
};

// Whether "c" is a quote that a text may be wrapped in: a double quote, or a single quote as a
// POSIX shell takes a Loxone string and Command Prompt passes it on unchanged.
bool IsWrappingQuote(char c) { return c == '"' || c == '\''; }

// The part of "text" that is read: what stands between two double quotes, or two single quotes,
// that wrap the whole text, blanks and line breaks around them aside, else all of it.
TRange Unquoted(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kSpaces);
  if (first == std::string_view::npos) return {0, text.size()};
  const std::size_t last = text.find_last_not_of(kSpaces);
  if (last > first && IsWrappingQuote(text[first]) && text[last] == text[first]) {
    return {first + 1, last};
  }
  return {0, text.size()};
}

// Calls "visit" with what ReadResultLine recognises in every line of "range" of "text" and the
// part of the line after its label, until "visit" returns false.
template <typename TVisit>
void ForEachLine(std::string_view text, TRange range, TVisit&& visit) {
  for (std::size_t lineBegin = range.Begin; lineBegin < range.End;) {
    const std::size_t lineEnd = std::min(text.find('\n', lineBegin), range.End);
    const TResultLineMatch match = ReadResultLine(text.substr(lineBegin, lineEnd - lineBegin));
    if (!visit(match.Line, TRange{lineBegin + match.ValueAt, lineEnd})) return;
    lineBegin = lineEnd + 1;
  }
}

// The part of a text that holds the bytes, and its form.
struct TSource {
  TDecodeForm Form = TDecodeForm::Loxone;
  TRange Value;
  bool NoDataLine = false;  // Lines of a result block, but none to read the bytes from.
};

// Finds the bytes of "range" in "text": the "Data to send:" line of a block of the result area,
// else its "Loxone:" line, else the whole range unless it holds other lines of a block.
TSource FindSource(std::string_view text, TRange range) {
  std::optional<TRange> loxoneLine;
  std::optional<TRange> dataToSendLine;
  bool blockLine = false;
  ForEachLine(text, range, [&](TResultLine line, TRange value) {
    if (line == TResultLine::DataToSend) {
      dataToSendLine = value;
    } else if (line == TResultLine::Loxone) {
      if (!loxoneLine) loxoneLine = value;
    } else {
      blockLine = blockLine || line != TResultLine::None;
    }
    return !dataToSendLine;
  });
  if (dataToSendLine) return {TDecodeForm::DataToSendLine, *dataToSendLine, false};
  if (loxoneLine) return {TDecodeForm::LoxoneLine, *loxoneLine, false};
  return {TDecodeForm::Loxone, range, blockLine};
}

// Reads the bytes of "source" in "text": a "Data to send:" line as hexadecimal pairs, a "Loxone:"
// line as a Loxone string, and a whole text as a Loxone string when its first character after
// blanks is "\", else as hexadecimal pairs.
std::optional<TReadError> ReadSource(std::string_view text, TSource& source,
                                     std::vector<std::uint8_t>& bytes) {
  const std::size_t end = source.Value.End;
  std::size_t first = source.Value.Begin;
  while (first < end && IsSpace(text[first])) ++first;
  if (source.Form == TDecodeForm::Loxone && (first == end || text[first] != '\\')) {
    source.Form = TDecodeForm::HexPairs;
  }
  const bool loxone = source.Form == TDecodeForm::Loxone || source.Form == TDecodeForm::LoxoneLine;
  // At most one byte for every two characters, which pairs without separators take.
  bytes.reserve((end - first) / (loxone ? 4 : 2) + 1);
  const auto put = [&bytes](std::uint8_t byte) { bytes.push_back(byte); };
  return loxone ? ReadLoxone(text, first, end, put) : ReadPairs(text, first, end, put);
}

// The most bytes a checksum can take: the sum of the inverted bytes is held in 64 bits.
constexpr std::size_t kMaxChecksumSize = sizeof(std::uint64_t);

struct TSplit {
  std::size_t FrameSize;
  std::size_t ChecksumSize;
};

std::uint64_t SumOf(std::span<const std::uint8_t> bytes) {
  return std::accumulate(bytes.begin(), bytes.end(), std::uint64_t{0});
}

// Whether the checksum of the first "frameSize" bytes, which add up to "sum", follows them.
bool ChecksumFits(std::span<const std::uint8_t> bytes, std::size_t frameSize, std::uint64_t sum) {
  const TChecksum checksum = ChecksumBytes(sum);
  return frameSize + checksum.Size <= bytes.size() &&
         std::ranges::equal(checksum.View(), bytes.subspan(frameSize, checksum.Size));
}

// Finds where the frame ends and the checksum begins. First where the command's parameter count
// puts it ("expected", when the command is known), then from the end, where the last bytes are
// the checksum of all before them, then where a checksum with more bytes after it fits. When no
// checksum fits, the checksum is taken from the end, as many bytes as the checksum of the bytes
// before them would take: a byte mistyped then leaves the split where it was, and a byte lost
// shows as a parameter byte missing rather than as a checksum one byte short.
TSplit FindSplit(std::span<const std::uint8_t> bytes, std::optional<std::size_t> expected) {
  const std::size_t count = bytes.size();
  if (count < 2) return {count, 0};
  if (expected && *expected < count &&
      ChecksumFits(bytes, *expected, SumOf(bytes.first(*expected)))) {
    return {*expected, ChecksumBytes(SumOf(bytes.first(*expected))).Size};
  }

  const std::uint64_t total = SumOf(bytes);
  std::uint64_t tail = 0;
  for (std::size_t size = 1; size <= kMaxChecksumSize && size < count; ++size) {
    tail += bytes[count - size];
    if (ChecksumBytes(total - tail).Size == size &&
        ChecksumFits(bytes, count - size, total - tail)) {
      return {count - size, size};
    }
  }

  if (count > kFrameHeaderSize) {
    std::uint64_t sum = SumOf(bytes.first(kFrameHeaderSize));
    for (std::size_t frameSize = kFrameHeaderSize; frameSize < count; sum += bytes[frameSize++]) {
      if (ChecksumFits(bytes, frameSize, sum)) return {frameSize, ChecksumBytes(sum).Size};
    }
  }

  tail = 0;
  for (std::size_t size = 1; size <= kMaxChecksumSize && size < count; ++size) {
    tail += bytes[count - size];
    if (ChecksumBytes(total - tail).Size == size) return {count - size, size};
  }
  if (expected && *expected < count) return {*expected, count - *expected};
  return {count - 1, 1};
}

// The command whose message code is "code", or null.
const TCommand* FindByMessageCode(const TListCommands& commands, std::uint8_t code) {
  for (std::int32_t i = 0; i < commands.Count(); ++i) {
    const TCommand& command = commands.Items(i);
    const TCodeByte msg = ReadCode(command.Msg, TCalcInput::MessageCode);
    if (!msg.Error && msg.Byte == code) return &command;
  }
  return nullptr;
}

std::string HexByte(std::uint8_t byte) { return ByteGroupText(std::span(&byte, 1)); }

// "bytes" as byte groups, of more than kShownBytes bytes the first of them and "...".
std::string ShownBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.size() <= kShownBytes) return ByteGroupText(bytes);
  return ByteGroupText(bytes.first(kShownBytes)) + " ...";
}

// The address whose three bytes, last byte first, are the frame bytes from "first" on, inverted
// back; written in the order a user types them.
std::string AddressText(std::span<const std::uint8_t> frame, std::size_t first) {
  std::array<std::uint8_t, kAddressByteCount> address;
  for (std::size_t i = 0; i < kAddressByteCount; ++i) {
    address[i] = InvertByte(frame[first + kAddressByteCount - 1 - i]);
  }
  return ByteGroupText(address);
}

void AddProblem(TDecodeResult& result, TFrameProblemKind kind, std::string text) {
  result.Problems.push_back({kind, std::move(text)});
}

// The frame of "result": every byte before the checksum.
std::span<const std::uint8_t> FrameOf(const TDecodeResult& result) {
  return std::span(result.Bytes).first(result.FrameSize);
}

// Finds the command of the message code and splits the bytes read into frame and checksum.
void SplitBytes(const TListCommands& commands, TDecodeResult& result) {
  const std::span<const std::uint8_t> bytes(result.Bytes);
  result.MessageCode = InvertByte(bytes[0]);
  result.Command = FindByMessageCode(commands, result.MessageCode);
  std::optional<std::size_t> expectedFrameSize;
  if (result.Command) expectedFrameSize = kFrameHeaderSize + result.Command->Properties.size();
  const TSplit split = FindSplit(bytes, expectedFrameSize);
  result.FrameSize = split.FrameSize;
  result.ChecksumSize = split.ChecksumSize;
  result.ExpectedChecksum = ChecksumBytes(SumOf(FrameOf(result)));
}

// The checks and readings of a split frame, each on its own, in the order of the frame's bytes.

void CheckFrameSize(TDecodeResult& result) {
  if (result.FrameSize >= kFrameHeaderSize) return;
  AddProblem(result, TFrameProblemKind::TooShort,
             "the frame has only " + CountText(result.FrameSize, "byte") +
                 "; its codes and addresses alone take " + std::to_string(kFrameHeaderSize));
}

void CheckMessageCode(TDecodeResult& result) {
  if (result.Command) return;
  AddProblem(result, TFrameProblemKind::UnknownMessageCode,
             "unknown message code " + HexByte(result.MessageCode) + ": no command has it");
}

void CheckLengthCode(TDecodeResult& result) {
  const std::span<const std::uint8_t> frame = FrameOf(result);
  if (frame.size() < 2) return;
  result.LengthCode = InvertByte(frame[1]);
  const TCommand* command = result.Command;
  if (!command) return;
  const TCodeByte len = ReadCode(command->Len, TCalcInput::LengthCode);
  if (!len.Error) result.ExpectedLengthCode = len.Byte;
  if (result.LengthCode == result.ExpectedLengthCode) return;
  AddProblem(result, TFrameProblemKind::WrongLengthCode,
             "length code " + HexByte(*result.LengthCode) + ", but " + command->MessageName +
                 " has " + command->Len);
}

void CheckThirdByte(TDecodeResult& result) {
  const std::span<const std::uint8_t> frame = FrameOf(result);
  if (frame.size() < 3 || InvertByte(frame[2]) == kConstantByte) return;
  AddProblem(result, TFrameProblemKind::WrongThirdByte,
             "third byte " + HexByte(InvertByte(frame[2])) + ", but every frame has " +
                 HexByte(kConstantByte) + " there");
}

void ReadAddresses(TDecodeResult& result) {
  constexpr std::size_t kHostAt = 3;
  constexpr std::size_t kSlaveAt = kHostAt + kAddressByteCount;
  const std::span<const std::uint8_t> frame = FrameOf(result);
  if (frame.size() >= kHostAt + kAddressByteCount) result.Host = AddressText(frame, kHostAt);
  if (frame.size() >= kSlaveAt + kAddressByteCount) result.Slave = AddressText(frame, kSlaveAt);
}

// The parameter byte "byte" at "index", for the command's parameter there if it has one; a value
// the parameter does not allow adds a warning.
TDecodedParameter DecodeParameter(TDecodeResult& result, std::size_t index, std::uint8_t byte) {
  TDecodedParameter parameter;
  parameter.Value = InvertByte(byte);
  const TCommand* command = result.Command;
  if (!command || index >= command->Properties.size()) return parameter;
  const TProperty& property = *command->Properties[index];
  parameter.Property = &property;
  parameter.Allowed = IsAllowedValue(property, parameter.Value);
  if (property.Type == kTypeList) parameter.Label = OptionLabel(property, parameter.Value);
  if (!parameter.Allowed)
    result.Warnings.push_back({index, ValueWarningText(property, parameter.Value)});
  return parameter;
}

// Decodes the parameter bytes of the frame, as many as the command has parameters and at least
// kListedParameterBytes: a huge frame is not decoded byte by byte.
void ReadParameters(TDecodeResult& result) {
  const std::span<const std::uint8_t> frame = FrameOf(result);
  if (frame.size() <= kFrameHeaderSize) return;
  const std::size_t listed =
      std::max(kListedParameterBytes, result.Command ? result.Command->Properties.size() : 0);
  const std::span<const std::uint8_t> all = frame.subspan(kFrameHeaderSize);
  const std::span<const std::uint8_t> bytes = all.first(std::min(all.size(), listed));
  result.Values.reserve(bytes.size());
  result.Parameters.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    TDecodedParameter parameter = DecodeParameter(result, i, bytes[i]);
    result.Values.emplace_back(parameter.Value);
    result.Parameters.push_back(std::move(parameter));
  }
}

void CheckParameterCount(TDecodeResult& result) {
  const TCommand* command = result.Command;
  const std::size_t count = result.ParameterByteCount();
  if (!command || result.FrameSize < kFrameHeaderSize || count == command->Properties.size()) {
    return;
  }
  AddProblem(result, TFrameProblemKind::WrongParameterCount,
             CountText(count, "parameter byte") + ", but " + command->MessageName + " takes " +
                 std::to_string(command->Properties.size()));
}

void CheckChecksum(TDecodeResult& result) {
  const std::span<const std::uint8_t> found = result.FoundChecksum();
  if (std::ranges::equal(found, result.ExpectedChecksum.View())) return;
  const std::string expected = ByteGroupText(result.ExpectedChecksum.View());
  AddProblem(result, TFrameProblemKind::WrongChecksum,
             found.empty() ? "no checksum after the frame; its bytes add up to " + expected
                           : "checksum " + ShownBytes(found) +
                                 ", but the frame's bytes add up to " + expected);
}

void CheckExtraBytes(TDecodeResult& result) {
  const std::span<const std::uint8_t> extra = result.ExtraBytes();
  if (extra.empty()) return;
  AddProblem(result, TFrameProblemKind::ExtraBytes,
             CountText(extra.size(), "byte") + " after the checksum (" + ShownBytes(extra) +
                 "): " + std::string(kOwnChecksumHint));
}

// Every check and reading of a split frame, in order: its problems come in this order.
constexpr void (*kChecks[])(TDecodeResult&) = {
    CheckFrameSize, CheckMessageCode,    CheckLengthCode, CheckThirdByte,  ReadAddresses,
    ReadParameters, CheckParameterCount, CheckChecksum,   CheckExtraBytes,
};

// Splits the bytes read into frame and checksum, decodes the frame and runs every check.
void DecodeBytes(const TListCommands& commands, TDecodeResult& result) {
  SplitBytes(commands, result);
  for (const auto check : kChecks) check(result);
}

// What a line of a result block, other than the line decoded, must give, and what it gives: read
// byte by byte, so that a huge line is compared without being held.
struct TLineReading {
  std::span<const std::uint8_t> Expected;  // The bytes the line must give, as they are sent.
  bool Raw = false;                        // Whether the line gives them inverted back.
  std::size_t ShownBegin = 0;              // Which of its bytes a message shows: from this one
  std::size_t ShownEnd = 0;                // up to this one, at most kShownBytes of them.
  std::size_t Count = 0;                   // How many bytes the line gives.
  std::optional<std::size_t> Difference;   // Where it first gives another byte than expected.
  std::uint8_t Given = 0;                  // The byte it gives there, as written.
  std::vector<std::uint8_t> Shown;

  void Put(std::uint8_t byte) {
    const std::uint8_t sent = Raw ? InvertByte(byte) : byte;
    if (!Difference && Count < Expected.size() && Expected[Count] != sent) {
      Difference = Count;
      Given = byte;
    }
    if (Count >= ShownBegin && Count < ShownEnd && Shown.size() < kShownBytes) {
      Shown.push_back(byte);
    }
    ++Count;
  }
  bool Agrees() const { return !Difference && Count == Expected.size(); }
  // The bytes shown, with "..." when the line gives more of them.
  std::string ShownText() const {
    const std::size_t count = std::min(Count, ShownEnd) - std::min(Count, ShownBegin);
    return ByteGroupText(Shown) + (count > Shown.size() ? " ..." : "");
  }
};

// The fault of "error" in words after "at", which quotes the character at fault and may say where
// it stands.
std::string ReadFaultText(const TReadError& error, const std::string& at) {
  constexpr std::string_view kLoxoneRule =
      ": a Loxone string gives every byte as \\x and two hexadecimal digits";
  switch (error.Fault) {
    case TReadFault::NoBytes:
      return "no bytes to read: give a Loxone string, hexadecimal pairs or lines of the result "
             "area";
    case TReadFault::NotHexDigit:
      return at + " is not a hexadecimal digit";
    case TReadFault::HalfByte:
      return at + " is half a byte: every byte takes two hexadecimal digits";
    case TReadFault::NotEscaped:
      return at + std::string(kLoxoneRule);
    case TReadFault::EndsInsideByte:
      return at + " ends the text inside a byte" + std::string(kLoxoneRule);
    case TReadFault::NoDataLine:
      return "a block of the result area is read from its \"" + std::string(kDataToSendLabel) +
             "\" or \"" + std::string(kLoxoneLabel) + "\" line, and this one has neither";
  }
  return {};
}

// The line of a result block with its label, as a message names it: "the "Loxone:" line".
std::string LineName(TResultLine line) {
  std::string_view label;
  switch (line) {
    case TResultLine::Raw:
      label = kRawLabel;
      break;
    case TResultLine::Actual:
      label = kActualLabel;
      break;
    case TResultLine::Checksum:
      label = kChecksumLabel;
      break;
    case TResultLine::DataToSend:
      label = kDataToSendLabel;
      break;
    default:
      label = kLoxoneLabel;
  }
  return '"' + std::string(label) + "\" line";
}

// What the line "line" must give of the bytes of "result".
TLineReading ExpectedOfLine(TResultLine line, const TDecodeResult& result) {
  TLineReading reading;
  switch (line) {
    case TResultLine::Raw:
    case TResultLine::Actual:
      reading.Expected = FrameOf(result);
      reading.Raw = line == TResultLine::Raw;
      break;
    case TResultLine::Checksum:
      reading.Expected = result.FoundChecksum();
      reading.ShownEnd = std::numeric_limits<std::size_t>::max();
      break;
    default:
      reading.Expected = result.Bytes;
      reading.ShownBegin = result.FrameSize;
      reading.ShownEnd = result.FrameSize + result.ChecksumSize;
  }
  return reading;
}

// Says how "reading", of the line "line", disagrees with the line "source" that "result" was
// decoded from: in the checksum, in a byte, or in the number of bytes.
std::string Disagreement(const TDecodeResult& result, TResultLine line, TResultLine source,
                         const TLineReading& reading) {
  if (reading.Count == 0) return LineName(line) + " gives no bytes";
  const std::string gives = LineName(line) + " gives ";
  const std::string but = ", but the " + LineName(source);
  const std::optional<std::size_t> at = reading.Difference;
  if (line == TResultLine::Checksum ||
      (reading.ShownBegin > 0 && at && *at >= reading.ShownBegin && *at < reading.ShownEnd)) {
    const std::span<const std::uint8_t> found = result.FoundChecksum();
    return gives + "checksum " + reading.ShownText() + but +
           (found.empty() ? " has none" : ' ' + ShownBytes(found));
  }
  if (at) {
    const std::string sent =
        reading.Raw ? " (sent as " + HexByte(InvertByte(reading.Given)) + ')' : std::string();
    return gives + "byte " + std::to_string(*at + 1) + " as " + HexByte(reading.Given) + sent +
           but + " as " + HexByte(reading.Expected[*at]);
  }
  return gives + CountText(reading.Count, "byte") + but + ' ' +
         std::to_string(reading.Expected.size()) +
         (line == TResultLine::Raw || line == TResultLine::Actual ? " before its checksum" : "");
}

// Reads the line "line" of a block, whose value is "value" in "text", against "result", decoded
// from the line "source"; what is wrong when they disagree.
std::optional<std::string> CompareLine(std::string_view text, TResultLine line, TRange value,
                                       TResultLine source, const TDecodeResult& result) {
  TLineReading reading = ExpectedOfLine(line, result);
  const auto put = [&reading](std::uint8_t byte) { reading.Put(byte); };
  const std::optional<TReadError> error = line == TResultLine::Loxone
                                              ? ReadLoxone(text, value.Begin, value.End, put)
                                              : ReadPairs(text, value.Begin, value.End, put);
  if (error) return LineName(line) + " cannot be read: " + DescribeReadFault(*error);
  if (reading.Agrees()) return std::nullopt;
  return Disagreement(result, line, source, reading);
}

// Reads every line of the result block in "range" of "text" but the column titles and "source",
// the line that "result" was decoded from, against "result": a problem for each that disagrees.
void CheckBlockLines(std::string_view text, TRange range, const TSource& source,
                     TDecodeResult& result) {
  const TResultLine sourceLine =
      source.Form == TDecodeForm::DataToSendLine ? TResultLine::DataToSend : TResultLine::Loxone;
  ForEachLine(text, range, [&](TResultLine line, TRange value) {
    if (line == TResultLine::None || line == TResultLine::Header ||
        value.Begin == source.Value.Begin) {
      return true;
    }
    if (std::optional<std::string> problem = CompareLine(text, line, value, sourceLine, result)) {
      AddProblem(result, TFrameProblemKind::LinesDisagree, std::move(*problem));
    }
    return true;
  });
}

// The decoded line of parameter byte "parameter" of "command" (null when unknown).
std::string ParameterText(const TDecodedParameter& parameter, const TCommand* command) {
  std::string value = std::to_string(parameter.Value);
  if (parameter.Label) value += " (" + *parameter.Label + ')';
  if (parameter.Property) return parameter.Property->Name + " = " + value;
  if (command) value += " (not a parameter of " + command->MessageName + ')';
  return value;
}

// The decoded lines of the command, its codes and the addresses.
void AppendHeadLines(const TDecodeResult& result, std::vector<std::string>& lines) {
  const TCommand* command = result.Command;
  lines.push_back(LabelLine(
      "Command:", command ? command->MessageName + " (" + command->Category + ")" : "unknown"));
  lines.push_back(LabelLine("Message code:", HexByte(result.MessageCode)));
  if (result.LengthCode) {
    std::string length = HexByte(*result.LengthCode);
    if (command) {
      length += " (expected " +
                (result.ExpectedLengthCode ? HexByte(*result.ExpectedLengthCode) : command->Len) +
                ")";
    }
    lines.push_back(LabelLine("Length code:", length));
  }
  lines.push_back(LabelLine("Host:", result.Host.value_or("missing")));
  lines.push_back(LabelLine("Slave:", result.Slave.value_or("missing")));
}

// One decoded line per parameter byte, then one per parameter of the command whose byte is
// missing from a frame that has room for parameters.
void AppendParameterLines(const TDecodeResult& result, std::vector<std::string>& lines) {
  const TCommand* command = result.Command;
  const std::size_t expected =
      command && result.FrameSize >= kFrameHeaderSize ? command->Properties.size() : 0;
  for (std::size_t i = 0; i < std::max(result.Parameters.size(), expected); ++i) {
    const std::string label = "Parameter " + std::to_string(i + 1) + ':';
    lines.push_back(i < result.Parameters.size()
                        ? LabelLine(label, ParameterText(result.Parameters[i], command))
                        : LabelLine(label, command->Properties[i]->Name + ": missing"));
  }
  const std::size_t count = result.ParameterByteCount();
  if (count > result.Parameters.size()) {
    lines.push_back(
        LabelLine("Parameters " + std::to_string(result.Parameters.size() + 1) + " to " +
                      std::to_string(count) + ':',
                  CountText(count - result.Parameters.size(), "more byte") + ", not listed"));
  }
}

// The decoded lines of the checksum found and expected, and of any bytes after it.
void AppendChecksumLines(const TDecodeResult& result, std::vector<std::string>& lines) {
  const std::span<const std::uint8_t> found = result.FoundChecksum();
  lines.push_back(LabelLine(
      kChecksumLabel, (found.empty() ? std::string("none") : ShownBytes(found)) + " (expected " +
                          ByteGroupText(result.ExpectedChecksum.View()) + ")"));
  if (!result.ExtraBytes().empty()) {
    lines.push_back(LabelLine("Extra bytes:", ShownBytes(result.ExtraBytes())));
  }
}

}  // namespace

std::string ValueWarningText(const TProperty& property, std::int32_t value) {
  std::string text = "value " + std::to_string(value) + " of \"" + property.Name + '"';
  if (property.Type == kTypeList) return text + " is none of its options";
  return text + " lies outside " + std::to_string(property.Min) + " to " +
         std::to_string(property.Max);
}

TDecodeResult DecodeFrame(const TListCommands& commands, std::string_view text) {
  TDecodeResult result;
  const TRange range = Unquoted(text);
  TSource source = FindSource(text, range);
  if (source.NoDataLine) {
    result.Error = TReadError();
    result.Error->Fault = TReadFault::NoDataLine;
    return result;
  }
  std::optional<TReadError> error = ReadSource(text, source, result.Bytes);
  result.Form = source.Form;
  if (!error && result.Bytes.empty()) error = TReadError{};
  if (error) {
    result.Error = std::move(error);
    result.Bytes = {};
    return result;
  }
  DecodeBytes(commands, result);
  if (source.Form == TDecodeForm::DataToSendLine || source.Form == TDecodeForm::LoxoneLine) {
    CheckBlockLines(text, range, source, result);
  }
  return result;
}

TDecodeResult DecodeFrameBytes(const TListCommands& commands, std::span<const std::uint8_t> bytes) {
  TDecodeResult result;
  result.Form = TDecodeForm::HexPairs;
  if (bytes.empty()) {
    result.Error = TReadError{};
    return result;
  }
  result.Bytes.assign(bytes.begin(), bytes.end());
  DecodeBytes(commands, result);
  return result;
}

std::vector<std::string> DecodeLines(const TDecodeResult& result) {
  // The head, the checksum and the verdict lines, with room for those that vary.
  constexpr std::size_t kFixedLines = 10;
  std::vector<std::string> lines;
  lines.reserve(kFixedLines + result.Parameters.size() + result.Problems.size() +
                result.Warnings.size());
  if (result.Readable()) {
    AppendHeadLines(result, lines);
    AppendParameterLines(result, lines);
    AppendChecksumLines(result, lines);
  }
  lines.push_back(LabelLine("Verdict:", VerdictText(result)));
  for (const TFrameProblem& problem : result.Problems) {
    lines.push_back(LabelLine("Problem:", problem.Text));
  }
  for (const TDecodeWarning& warning : result.Warnings) {
    lines.push_back(LabelLine("Warning:", warning.Text));
  }
  return lines;
}

std::string DescribeReadError(const TReadError& error) {
  const std::string where = error.Line > 0 ? "line " + std::to_string(error.Line) + ", column " +
                                                 std::to_string(error.Column)
                                           : "position " + std::to_string(error.Position);
  return ReadFaultText(error, Echo(error.Text) + " at " + where);
}

std::string DescribeReadFault(const TReadError& error) {
  return ReadFaultText(error, Echo(error.Text));
}

std::string VerdictText(const TDecodeResult& result) {
  if (!result.Readable()) return "unreadable: " + DescribeReadError(*result.Error);
  if (!result.Problems.empty()) return "not valid: " + CountText(result.Problems.size(), "problem");
  return "valid";
}
