// Fuzzes TDecodeInputGrouper, which groups the lines of a pasted text or of standard input into
// the strings to check. Every line that is not blank lands in exactly one string, in order, and
// each string starts at the line it names; no string is empty or blank.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/DecodeInput.h"
#include "calc/Utf8Text.h"
#include "catalog/TextTrim.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

// The lines of "text" as the grouper is given them: split at line feeds, the last line perhaps
// without one.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// "line" as the grouper keeps it: without a carriage return at its end, and line 1 without a
// byte-order mark.
std::string Kept(std::string line, std::size_t number) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (number == 1 && line.starts_with(kUtf8ByteOrderMark)) line.erase(0, kUtf8ByteOrderMark.size());
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines =
      Lines(std::string_view(reinterpret_cast<const char*>(data), size));
  TDecodeInputGrouper grouper;
  std::vector<TDecodeInput> strings;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (std::optional<TDecodeInput> done = grouper.Add(lines[i], i + 1)) {
      strings.push_back(std::move(*done));
    }
  }
  if (std::optional<TDecodeInput> last = grouper.Finish()) strings.push_back(std::move(*last));
  FUZZ_CHECK(!grouper.Pending());

  // The lines that are not blank, joined as the strings hold them, in order.
  std::string expected;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string kept = Kept(lines[i], i + 1);
    if (!TrimBlanksAndTabs(kept).empty()) expected += kept + '\n';
  }
  std::string found;
  std::size_t previous = 0;
  for (const TDecodeInput& input : strings) {
    FUZZ_CHECK(!TrimBlanksAndTabs(input.Text).empty());
    FUZZ_CHECK(input.Line > previous && input.Line <= lines.size());
    FUZZ_CHECK(input.Text.starts_with(Kept(lines[input.Line - 1], input.Line)));
    previous = input.Line;
    for (const std::string& line : Lines(input.Text)) {
      if (!TrimBlanksAndTabs(line).empty()) found += line + '\n';
    }
  }
  FUZZ_CHECK(found == expected);
  return 0;
}
