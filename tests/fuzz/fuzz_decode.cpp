// Fuzzes DecodeFrame with a text as it comes, or with a string that the calculation encodes for a
// built-in command with fuzzed addresses and values, then changed a little and written in one of
// the input forms, or as its whole result block with one line changed. Every result must hold
// together; a valid verdict must round-trip through CalcFrame to the same bytes, and of a block
// every line present must agree with the bytes read; the same bytes written as a Loxone string
// must decode the same, but for the lines of a block; an unchanged string must decode as valid
// into the inputs it was encoded from, and a block with a line that gives other bytes must not.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/FrameCalc.h"
#include "calc/FrameDecode.h"
#include "calc/ResultText.h"
#include "tests/BuiltInCatalog.h"
#include "tests/fuzz/FrameInvariants.h"

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

std::string LoxoneText(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  for (std::uint8_t byte : bytes) {
    text += "\\x";
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

std::string PairsText(const std::vector<std::uint8_t>& bytes, std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) text += separator;
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0x0F];
  }
  return text;
}

std::string AddressText(FuzzedDataProvider& input) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < kAddressByteCount; ++i)
    bytes.push_back(input.ConsumeIntegral<std::uint8_t>());
  return PairsText(bytes, " ");
}

// The checksum of "frame", worked out here: the sum in as few bytes as it needs, at least one.
std::vector<std::uint8_t> Checksum(std::span<const std::uint8_t> frame) {
  std::uint64_t sum = 0;
  for (std::uint8_t byte : frame) sum += byte;
  std::vector<std::uint8_t> bytes;
  do {
    bytes.insert(bytes.begin(), static_cast<std::uint8_t>(sum & 0xFF));
    sum >>= 8;
  } while (sum != 0);
  return bytes;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The bytes of the value of a line of a block, read here: runs of hexadecimal pairs between
// blanks, commas and colons, or for the Loxone line "\x" and two digits per byte with blanks
// between them; none when it cannot be read so.
std::optional<std::vector<std::uint8_t>> LineBytes(std::string_view value, bool loxone) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t at = 0; at < value.size();) {
    const char c = value[at];
    if (IsSpace(c) || (!loxone && (c == ',' || c == ':'))) {
      ++at;
      continue;
    }
    if (loxone) {
      if (c != '\\' || at + 1 >= value.size() || (value[at + 1] != 'x' && value[at + 1] != 'X')) {
        return std::nullopt;
      }
      at += 2;
    }
    if (at + 1 >= value.size()) return std::nullopt;
    const int high = fuzz::DigitValue(value[at], false);
    const int low = fuzz::DigitValue(value[at + 1], false);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    at += 2;
  }
  return bytes;
}

// Of a valid result read from a block: every line of the block but its column titles gives, read
// here, what it must of the bytes read.
void CheckBlockAgrees(std::string_view text, const TDecodeResult& result) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  if (first != std::string_view::npos && last > first && text[first] == '"' && text[last] == '"') {
    text = text.substr(first + 1, last - first - 1);
  }
  const std::span<const std::uint8_t> bytes(result.Bytes);
  std::vector<std::uint8_t> raw;
  for (const std::uint8_t byte : bytes.first(result.FrameSize)) raw.push_back(0xFF - byte);
  for (std::size_t lineBegin = 0; lineBegin <= text.size();) {
    const std::size_t lineEnd = std::min(text.find('\n', lineBegin), text.size());
    const std::string_view line = text.substr(lineBegin, lineEnd - lineBegin);
    lineBegin = lineEnd + 1;
    const TResultLineMatch match = ReadResultLine(line);
    if (match.Line == TResultLine::None || match.Line == TResultLine::Header) continue;
    const auto given = LineBytes(line.substr(match.ValueAt), match.Line == TResultLine::Loxone);
    FUZZ_CHECK(given.has_value());
    switch (match.Line) {
      case TResultLine::Raw:
        FUZZ_CHECK(*given == raw);
        break;
      case TResultLine::Actual:
        FUZZ_CHECK(std::ranges::equal(*given, bytes.first(result.FrameSize)));
        break;
      case TResultLine::Checksum:
        FUZZ_CHECK(std::ranges::equal(*given, result.FoundChecksum()));
        break;
      default:
        FUZZ_CHECK(*given == result.Bytes);
    }
  }
}

void CheckResult(const TDecodeResult& result) {
  if (!result.Readable()) {
    FUZZ_CHECK(!result.Valid());
    FUZZ_CHECK(result.Bytes.empty());
    FUZZ_CHECK(result.Problems.empty());
    FUZZ_CHECK(result.Command == nullptr);
    return;
  }
  const std::size_t size = result.Bytes.size();
  FUZZ_CHECK(size > 0);
  FUZZ_CHECK(result.FrameSize >= 1 && result.FrameSize <= size);
  FUZZ_CHECK(result.FrameSize + result.ChecksumSize <= size);
  FUZZ_CHECK(result.Valid() == result.Problems.empty());
  FUZZ_CHECK(result.MessageCode == 0xFF - result.Bytes[0]);
  // Each check at most once, in the order of the frame's bytes; then one problem for every line
  // of a block that disagrees.
  for (std::size_t i = 1; i < result.Problems.size(); ++i) {
    FUZZ_CHECK(result.Problems[i - 1].Kind < result.Problems[i].Kind ||
               result.Problems[i].Kind == TFrameProblemKind::LinesDisagree);
  }
  bool checksumProblem = false;
  for (const TFrameProblem& problem : result.Problems) {
    FUZZ_CHECK(!problem.Text.empty());
    checksumProblem = checksumProblem || problem.Kind == TFrameProblemKind::WrongChecksum;
  }
  const std::span<const std::uint8_t> bytes(result.Bytes);
  const std::vector<std::uint8_t> expected = Checksum(bytes.first(result.FrameSize));
  FUZZ_CHECK(std::ranges::equal(result.ExpectedChecksum.View(), expected));
  FUZZ_CHECK(checksumProblem != std::ranges::equal(result.FoundChecksum(), expected));
  // Extra bytes only ever follow a checksum that fits.
  FUZZ_CHECK(result.ExtraBytes().empty() || !checksumProblem);
  FUZZ_CHECK(result.Values.size() == result.Parameters.size());
  FUZZ_CHECK(!DecodeLines(result).empty());

  if (!result.Valid()) return;
  FUZZ_CHECK(result.Command != nullptr);
  FUZZ_CHECK(result.Host && result.Slave);
  FUZZ_CHECK(result.Values.size() == result.Command->Properties.size());
  const TCalcResult again = CalcFrame(result.Command, *result.Host, *result.Slave, result.Values);
  fuzz::CheckSuccess(again);
  FUZZ_CHECK(again.Bytes == result.Bytes);
}

// The block of "encoded" with one line changed as "input" says, and whether the change makes the
// line give other bytes: a digit changed, or its letter case only, a byte left out or doubled.
std::string ChangedBlock(const TCalcResult& encoded, FuzzedDataProvider& input, bool& changed) {
  std::vector<std::string> lines = encoded.Lines;
  std::string& line = lines[input.ConsumeIntegralInRange<std::size_t>(1, lines.size() - 1)];
  // The first digit after the label and the blanks that line the values up.
  const std::size_t valueAt = line.find_first_not_of(' ', ReadResultLine(line).ValueAt);
  const bool loxone = ReadResultLine(line).Line == TResultLine::Loxone;
  // Every byte is "HH " in a line of byte groups and "\xHH" in the Loxone line.
  const std::size_t groupSize = loxone ? 4 : 3;
  const std::size_t groups = (line.size() - valueAt + (loxone ? 0 : 1)) / groupSize;
  const std::size_t group =
      valueAt + groupSize * input.ConsumeIntegralInRange<std::size_t>(0, groups - 1);
  const std::size_t digit =
      group + (loxone ? 2 : 0) + input.ConsumeIntegralInRange<std::size_t>(0, 1);
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0: {
      const char replacement = kDigits[input.ConsumeIntegralInRange(0, 15)];
      changed = fuzz::DigitValue(line[digit], false) != fuzz::DigitValue(replacement, false);
      line[digit] = replacement;
      break;
    }
    case 1:
      line[digit] = static_cast<char>(line[digit] >= 'A' && line[digit] <= 'F' ? line[digit] + 32
                                                                               : line[digit]);
      changed = false;
      break;
    case 2:
      line.erase(loxone || group + groupSize <= line.size() ? group : group - 1, groupSize);
      changed = true;
      break;
    default:
      line.insert(group, line.substr(group, groupSize - (loxone ? 0 : 1)) + (loxone ? "" : " "));
      changed = true;
  }
  std::string text;
  for (const std::string& each : lines) text += each + '\n';
  return text;
}

// "result" without the problems of lines of a block that disagree.
TDecodeResult WithoutBlockProblems(TDecodeResult result) {
  std::erase_if(result.Problems, [](const TFrameProblem& problem) {
    return problem.Kind == TFrameProblemKind::LinesDisagree;
  });
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::string text;
  const TCommand* encodedCommand = nullptr;
  TCalcResult encoded;
  std::string host;
  std::string slave;
  std::vector<TParamValue> values;
  bool changed = false;

  if (!input.ConsumeBool()) {
    text = input.ConsumeRemainingBytesAsString();
  } else {
    encodedCommand = &BuiltIn().Items(input.ConsumeIntegralInRange<int>(0, BuiltIn().Count() - 1));
    host = AddressText(input);
    slave = AddressText(input);
    for (std::size_t i = 0; i < encodedCommand->Properties.size(); ++i) {
      values.emplace_back(input.ConsumeIntegral<std::uint8_t>());
    }
    encoded = CalcFrame(encodedCommand, host, slave, values);
    fuzz::CheckSuccess(encoded);
    std::vector<std::uint8_t> bytes = encoded.Bytes;

    // A change as copying or a controller makes it: a byte changed, lost, added or appended.
    const int change = input.ConsumeIntegralInRange(0, 4);
    const std::size_t at = input.ConsumeIntegralInRange<std::size_t>(0, bytes.size() - 1);
    const auto byte = input.ConsumeIntegral<std::uint8_t>();
    switch (change) {
      case 1:
        changed = bytes[at] != byte;
        bytes[at] = byte;
        break;
      case 2:
        bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
        changed = true;
        break;
      case 3:
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), byte);
        changed = true;
        break;
      case 4:
        bytes.push_back(byte);
        changed = true;
        break;
    }

    switch (input.ConsumeIntegralInRange(0, 5)) {
      case 0:
        text = LoxoneText(bytes);
        break;
      case 1:
        text = PairsText(bytes, " ");
        break;
      case 2:
        text = PairsText(bytes, input.ConsumeBool() ? "," : ":");
        break;
      case 3:
        text = PairsText(bytes, "");
        break;
      case 4:
        // A block of the result area, with the changed bytes on its last two lines.
        for (std::size_t i = 0; i + 2 < encoded.Lines.size(); ++i) text += encoded.Lines[i] + '\n';
        text += LabelLine(kDataToSendLabel, PairsText(bytes, " ")) + '\n';
        text += LabelLine(kLoxoneLabel, LoxoneText(bytes)) + '\n';
        changed = changed || bytes != encoded.Bytes;
        break;
      case 5:
        // The whole block, its bytes unchanged, but one line.
        text = ChangedBlock(encoded, input, changed);
        break;
    }
  }

  const TDecodeResult result = DecodeFrame(BuiltIn(), text);
  CheckResult(result);
  const bool block =
      result.Form == TDecodeForm::DataToSendLine || result.Form == TDecodeForm::LoxoneLine;
  if (result.Valid() && block) CheckBlockAgrees(text, result);

  if (result.Readable()) {
    // The same bytes as a Loxone string decode the same, but for the lines of a block.
    TDecodeResult again = DecodeFrame(BuiltIn(), LoxoneText(result.Bytes));
    FUZZ_CHECK(again.Form == TDecodeForm::Loxone);
    again.Form = result.Form;
    FUZZ_CHECK(again == WithoutBlockProblems(result));
  }

  // A line of a block that gives other bytes than the others is a problem.
  if (encodedCommand != nullptr && changed && block) FUZZ_CHECK(!result.Valid());

  if (encodedCommand != nullptr && !changed) {
    FUZZ_CHECK(result.Valid());
    FUZZ_CHECK(result.Command == encodedCommand);
    FUZZ_CHECK(result.Host == host && result.Slave == slave);
    FUZZ_CHECK(result.Values == values);
    FUZZ_CHECK(result.Bytes == encoded.Bytes);
  }
  return 0;
}
