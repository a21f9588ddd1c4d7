/*
 * Groups the lines of a text into strings to decode. The grouper holds one pending input and the
 * place of its last line, and each Add returns the input that a blank or non-continuing line ends.
 * SplitDecodeInputs feeds every line, then takes the last input from Finish.
 */
#include "calc/DecodeInput.h"

#include <algorithm>
#include <utility>

#include "catalog/TextTrim.h"

std::optional<TDecodeInput> TDecodeInputGrouper::Add(std::string line, std::size_t number) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // A text file saved by Notepad starts with one.
  if (number == 1 && line.starts_with(kUtf8ByteOrderMark)) line.erase(0, kUtf8ByteOrderMark.size());
  std::optional<TDecodeInput> done;
  if (TrimBlanksAndTabs(line).empty()) {
    done = std::exchange(pending_, std::nullopt);
    last_ = TResultLine::None;
    return done;
  }
  const TResultLine place = ReadResultLine(line).Line;
  // A line joins the pending input only when it and the line before are both result lines and it
  // comes later in their order; a repeated or earlier place starts a new input.
  if (pending_ && place != TResultLine::None && last_ != TResultLine::None && place > last_) {
    pending_->Text += '\n';
    pending_->Text += line;
  } else {
    done = std::exchange(pending_, TDecodeInput{std::move(line), number});
  }
  last_ = place;
  return done;
}

std::optional<TDecodeInput> TDecodeInputGrouper::Finish() {
  last_ = TResultLine::None;
  return std::exchange(pending_, std::nullopt);
}

std::vector<TDecodeInput> SplitDecodeInputs(std::string_view text) {
  std::vector<TDecodeInput> inputs;
  TDecodeInputGrouper grouper;
  std::size_t number = 1;
  // "start <= size" lets a text that ends in a line feed give one more, empty line, which only
  // ends the pending input.
  for (std::size_t start = 0; start <= text.size(); ++number) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (auto done = grouper.Add(std::string(text.substr(start, end - start)), number)) {
      inputs.push_back(std::move(*done));
    }
    start = end + 1;
  }
  if (auto done = grouper.Finish()) inputs.push_back(std::move(*done));
  return inputs;
}

TDecodeResult DecodeString(const TListCommands& commands, const TDecodeInput& input) {
  TDecodeResult result = DecodeFrame(commands, input.Text);
  if (result.Error && result.Error->Line > 0 && input.Line > 0) {
    result.Error->Line += input.Line - 1;
  }
  return result;
}

std::string InputHeading(const TDecodeInput& input) {
  return LabelLine("Line " + std::to_string(input.Line) + ':', Echo(input.Text));
}
