#include "calc/BusText.h"

#include <span>

#include "calc/ResultText.h"
#include "catalog/BuiltInCommands.h"

namespace {

// The values of "result" in words, each after a blank: the channel as "channel 3", a list
// parameter's value as its option's label, any other as its number.
std::string ValueWords(const TDecodeResult& result) {
  std::string words;
  for (const TDecodedParameter& parameter : result.Parameters) {
    words += ' ';
    if (parameter.Property && parameter.Property->Name == kChannelParameter.Name) {
      words += "channel " + std::to_string(parameter.Value);
    } else {
      words += parameter.Label.value_or(std::to_string(parameter.Value));
    }
  }
  return words;
}

// The command of "result" by its name, or by its message code when it has none.
std::string CommandWords(const TDecodeResult& result) {
  if (result.Command) return result.Command->MessageName;
  return "unknown command " + ByteGroupText(std::span(&result.MessageCode, 1));
}

// The texts of "items", each with its Text, joined by "; ".
template <typename TItems>
std::string JoinedTexts(const TItems& items) {
  std::string text;
  for (const auto& item : items) {
    if (!text.empty()) text += "; ";
    text += item.Text;
  }
  return text;
}

}  // namespace

std::string FrameSummary(const TDecodeResult& result) {
  std::string text = CommandWords(result) + ValueWords(result);
  if (result.Host) text += ", host " + *result.Host;
  if (result.Slave) text += ", slave " + *result.Slave;
  text += ": ";
  if (!result.Problems.empty()) {
    text += "not valid: " + JoinedTexts(result.Problems);
  } else if (!result.Warnings.empty()) {
    text += "valid, with " + CountText(result.Warnings.size(), "warning") + ": " +
            JoinedTexts(result.Warnings);
  } else {
    text += "valid";
  }
  return text;
}

std::string StreamEventSummary(const TStreamEvent& event) {
  switch (event.Kind) {
    case TStreamEventKind::Frame:
      return FrameSummary(event.Decoded);
    case TStreamEventKind::Incomplete:
      return "incomplete frame of " + CommandWords(event.Decoded) + ": " +
             std::to_string(event.Bytes.size()) + " of " + std::to_string(event.FrameSize) +
             " bytes";
    case TStreamEventKind::Unframed:
      if (event.AfterValidFrame) {
        return CountText(event.Bytes.size(), "unframed byte") +
               " after the checksum of the frame before: " + std::string(kOwnChecksumHint);
      }
      return CountText(event.Bytes.size(), "unframed byte") + ": no frame starts with " +
             (event.Bytes.size() == 1 ? "it" : "them");
  }
  return {};
}
