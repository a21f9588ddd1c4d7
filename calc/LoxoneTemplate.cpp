#include "calc/LoxoneTemplate.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "calc/FrameCalc.h"
#include "calc/TableText.h"
#include "calc/UnicodeText.h"
#include "catalog/BuiltInCommands.h"
#include "catalog/ParamValues.h"
#include "catalog/TextTrim.h"

namespace {

// Every line of a template ends so, as the templates of the Loxone Library do.
constexpr std::string_view kLineEnd = "\r\n";

constexpr std::string_view kXmlDeclaration = R"(<?xml version="1.0" encoding="utf-8"?>)";

// What the Info element says of the file: a template of the RS485 Extension (type 6), for Loxone
// Config from version 12.0.3.12 on, as in the RS485 templates of the Loxone Library.
constexpr std::string_view kInfoElement = R"(<Info templateType="6" minVersion="12031214"/>)";

// U+FFFD REPLACEMENT CHARACTER, for a control character that XML cannot hold.
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// An address text as two-digit groups, or as given when it cannot be read.
std::string AddressText(std::string_view text, TCalcInput input) {
  const TAddressBytes address = ReadAddress(text, input);
  if (address.Error) return std::string(text);
  return ByteGroupText(address.Bytes);
}

// Returns "value" of "property" in words: the label of a list parameter's option, else the number.
std::string ParameterWords(const TProperty& property, std::int32_t value) {
  if (std::optional<std::string> label = OptionLabel(property, value)) return std::move(*label);
  return std::to_string(value);
}

// Appends ` name="value"` to "text", the value as XmlAttributeText writes it.
void AppendAttribute(std::string& text, std::string_view name, std::string_view value) {
  text += ' ';
  text += name;
  text += "=\"";
  text += XmlAttributeText(value);
  text += '"';
}

// The device's title: the one given, trimmed, or the default; or why the given one is refused.
std::optional<TTemplateError> TemplateTitle(const TTemplateSettings& settings,
                                            std::string_view slave, std::string& title) {
  if (!settings.Title) {
    title = DefaultTemplateTitle(slave);
    return std::nullopt;
  }
  title = TrimBlanksAndTabs(*settings.Title);
  TTemplateError error;
  error.Text = *settings.Title;
  if (title.empty()) {
    error.Fault = TTemplateFault::EmptyTitle;
    return error;
  }
  if (const std::optional<TCharacterError> character = CheckCharacters(title)) {
    error.Fault = TTemplateFault::TitleCharacters;
    error.Character = *character;
    return error;
  }
  error.Count = CharacterCount(title);
  if (error.Count <= kMaxTemplateTitleCharacters) return std::nullopt;
  error.Fault = TTemplateFault::TitleTooLong;
  return error;
}

// Why "settings", "names", the addresses "host" and "slave" or the number of "rows" refuse a
// template, if they do; "title" gets the device's title.
std::optional<TTemplateError> CheckTemplate(std::span<const TTableRow> rows,
                                            const TChannelNames& names, std::string_view host,
                                            std::string_view slave,
                                            const TTemplateSettings& settings, std::string& title) {
  TTemplateError error;
  if (!IsLoxoneBaudRate(settings.BaudRate)) {
    error.Fault = TTemplateFault::BaudRate;
    error.BaudRate = settings.BaudRate;
    return error;
  }
  if (std::optional<TTemplateError> refused = TemplateTitle(settings, slave, title)) return refused;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::int32_t channel = ChannelNumber(i);
    if (std::optional<TNamesError> name = CheckChannelName(channel, names[i])) {
      error.Fault = TTemplateFault::ChannelName;
      error.Name = std::move(*name);
      return error;
    }
  }
  if (const std::optional<TAddressSize> address = CheckAddressSizes(host, slave)) {
    error.Fault = TTemplateFault::AddressSize;
    error.Address = *address;
    error.Text = address->Input == TCalcInput::Host ? host : slave;
    return error;
  }
  if (rows.size() <= kMaxTemplateCommands) return std::nullopt;
  error.Fault = TTemplateFault::TooManyCommands;
  error.Count = rows.size();
  return error;
}

// The title of every row, in table order; or the first two rows whose titles read the same.
std::optional<TTemplateError> CommandTitles(std::span<const TTableRow> rows,
                                            const TChannelNames& names,
                                            std::vector<std::string>& titles) {
  titles.reserve(rows.size());
  std::unordered_map<std::string, std::size_t> rowOfTitle;
  rowOfTitle.reserve(rows.size());
  for (const TTableRow& row : rows) titles.push_back(CommandTitle(row, names));
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const auto [at, added] = rowOfTitle.try_emplace(ReadingKey(titles[i]), i + 1);
    if (added) continue;
    TTemplateError error;
    error.Fault = TTemplateFault::TitlesCollide;
    error.FirstRow = at->second;
    error.SecondRow = i + 1;
    error.Text = titles[error.FirstRow - 1];
    error.OtherText = titles[i];
    return error;
  }
  return std::nullopt;
}

// The start tag of the Comm element, which holds the device's settings.
std::string CommStartTag(std::string_view title, std::string_view host, std::string_view slave,
                         const TTemplateSettings& settings) {
  const std::string comment = "Veltram Brelvik RS485 transmitter, host " +
                              AddressText(host, TCalcInput::Host) + ", slave " +
                              AddressText(slave, TCalcInput::Slave) +
                              ". Every string ends with its own checksum: keep the checksum of "
                              "the extension off (ChecksumType 0).";
  std::string text = "<Comm";
  AppendAttribute(text, "Title", title);
  AppendAttribute(text, "Comment", comment);
  AppendAttribute(text, "Baudrate", std::to_string(settings.BaudRate));
  AppendAttribute(text, "Databits", "8");
  AppendAttribute(text, "Parity", std::to_string(static_cast<int>(settings.Parity)));
  AppendAttribute(text, "Stopbits", std::to_string(static_cast<int>(settings.StopBits)));
  AppendAttribute(text, "RS485", "true");
  // The strings carry their checksum; the extension's own would add a second one.
  AppendAttribute(text, "ChecksumType", "0");
  text += '>';
  return text;
}

}  // namespace

std::string DefaultTemplateTitle(std::string_view slave) {
  std::string title = "Brelvik transmitter";
  // An empty slave address adds nothing, not even the blank before it.
  if (const std::string address = AddressText(slave, TCalcInput::Slave); !address.empty()) {
    title += ' ' + address;
  }
  return title;
}

std::string CommandTitle(const TTableRow& row, const TChannelNames& names) {
  const TCommand& command = *row.Command;
  std::string title;
  if (const std::optional<std::int32_t> channel = RowChannel(row)) {
    const std::string_view name = RowChannelName(names, row);
    title = name.empty() ? "Channel " + std::to_string(*channel) : std::string(name);
    // The commands that move or dim say what they do in their values alone.
    if (command.Category != kControlCategory) title += ' ' + command.MessageName;
  } else {
    title = command.MessageName;
  }
  for (std::size_t i = 0; i < row.Values.size() && i < command.Properties.size(); ++i) {
    const TProperty& property = *command.Properties[i];
    if (IsChannelParameter(property)) continue;
    title += ' ';
    title += ParameterWords(property, row.Values[i]);
  }
  return title;
}

std::string CommandComment(const TTableRow& row) {
  const std::string parameters = ReadableParameters(*row.Command, row.Values);
  if (parameters.empty()) return row.Command->MessageName;
  return row.Command->MessageName + ": " + parameters;
}

std::string XmlAttributeText(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\t':
        escaped += "&#9;";
        break;
      case '\n':
        escaped += "&#10;";
        break;
      case '\r':
        escaped += "&#13;";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          escaped += kReplacementCharacter;
        } else {
          escaped += c;
        }
    }
  }
  return escaped;
}

TLoxoneTemplate MakeLoxoneTemplate(std::span<const TTableRow> rows, const TChannelNames& names,
                                   std::string_view host, std::string_view slave,
                                   const TTemplateSettings& settings) {
  TLoxoneTemplate result;
  std::string title;
  std::vector<std::string> titles;
  result.Error = CheckTemplate(rows, names, host, slave, settings, title);
  if (!result.Error) result.Error = CommandTitles(rows, names, titles);
  if (result.Error) return result;

  std::string& text = result.Text;
  // About the length of a line of the built-in commands, so that the text grows but rarely.
  text.reserve(512 + rows.size() * 256);
  text += kUtf8ByteOrderMark;
  text += kXmlDeclaration;
  text += kLineEnd;
  text += CommStartTag(title, host, slave, settings);
  text += kLineEnd;
  text += '\t';
  text += kInfoElement;
  text += kLineEnd;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    text += "\t<CommCmd";
    AppendAttribute(text, "Title", titles[i]);
    AppendAttribute(text, "Comment", CommandComment(rows[i]));
    AppendAttribute(text, "CmdOn", rows[i].Frame.Loxone);
    AppendAttribute(text, "CmdOff", "");
    AppendAttribute(text, "Analog", "false");
    text += "/>";
    text += kLineEnd;
  }
  text += "</Comm>";
  text += kLineEnd;
  return result;
}
