// Fuzzes the input reader of "brelvik-frame decode": standard input of any bytes, decoded with
// --json or as text. It ends with a documented exit code (0, 1 or 2), writes every message to
// standard error as lines of "brelvik-frame: " and hints, and with --json writes JSON: one object
// for one string, an array of one object per string for several, as SplitDecodeInputs groups
// the lines.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "calc/DecodeInput.h"
#include "cli/FrameCli.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const bool json = input.ConsumeBool();
  const std::string text = input.ConsumeRemainingBytesAsString();
  std::istringstream in(text);
  std::ostringstream out;
  std::ostringstream err;
  const int code = RunFrameCli(
      json ? std::vector<std::string>{"decode", "--json"} : std::vector<std::string>{"decode"}, in,
      out, err);
  FUZZ_CHECK(code == 0 || code == 1 || code == 2);
  // Every message is one line that names the program, perhaps with the hint to --help.
  std::istringstream messages(err.str());
  for (std::string line; std::getline(messages, line);) {
    FUZZ_CHECK(line.starts_with("brelvik-frame: ") || line.starts_with("Try 'brelvik-frame"));
  }
  FUZZ_CHECK(err.str().empty() || err.str().ends_with('\n'));
  const std::size_t strings = SplitDecodeInputs(text).size();
  if (strings == 0) {
    FUZZ_CHECK(code == 2);
    FUZZ_CHECK(out.str().empty());
    return 0;
  }
  if (!json) return 0;
  const nlohmann::json parsed = nlohmann::json::parse(out.str(), nullptr, false);
  FUZZ_CHECK(!parsed.is_discarded());
  if (strings == 1) {
    FUZZ_CHECK(parsed.is_object());
  } else {
    FUZZ_CHECK(parsed.is_array());
    FUZZ_CHECK(parsed.size() == strings);
  }
  return 0;
}
