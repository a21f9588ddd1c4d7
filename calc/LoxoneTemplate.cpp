#include "calc/LoxoneTemplate.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <variant>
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

// What the Info element says of the file: a template of the RS485 Extension (type 6) or of a
// Virtual Output (type 3), for Loxone Config from version 12.0.3.12 on, as in the RS485 templates
// of the Loxone Library. The Virtual Output's template asks for the same version: every attribute
// it writes is one that Loxone Config 12 exports, and an installation that takes the one kind
// takes the other.
constexpr std::string_view kRs485InfoElement = R"(<Info templateType="6" minVersion="12031214"/>)";
constexpr std::string_view kVirtualOutputInfoElement =
    R"(<Info templateType="3" minVersion="12031214"/>)";

// The forms of address that a Virtual Output takes for a gateway, Loxone's own.
constexpr std::string_view kTcpForm = "/dev/tcp/";
constexpr std::string_view kUdpForm = "/dev/udp/";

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
  if (settings.Kind == TTemplateKind::Rs485Extension && !IsLoxoneBaudRate(settings.BaudRate)) {
    error.Fault = TTemplateFault::BaudRate;
    error.BaudRate = settings.BaudRate;
    return error;
  }
  if (settings.Kind == TTemplateKind::VirtualOutput) {
    if (std::optional<TTemplateError> refused = CheckGatewayAddress(settings.Address)) {
      return refused;
    }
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

// "Veltram Brelvik RS485 transmitter, host FF FF 00, slave 05 00 02": what every template's
// comment starts with.
std::string TransmitterText(std::string_view host, std::string_view slave) {
  return "Veltram Brelvik RS485 transmitter, host " + AddressText(host, TCalcInput::Host) +
         ", slave " + AddressText(slave, TCalcInput::Slave);
}

// The start tag of the Comm element, which holds the device's settings.
std::string CommStartTag(std::string_view title, std::string_view host, std::string_view slave,
                         const TTemplateSettings& settings) {
  const std::string comment = TransmitterText(host, slave) +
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

// The CommCmd element of a command: its CmdOn is sent as it is, with nothing to switch it off.
void AppendCommCmd(std::string& text, std::string_view title, std::string_view comment,
                   std::string_view loxone) {
  text += "<CommCmd";
  AppendAttribute(text, "Title", title);
  AppendAttribute(text, "Comment", comment);
  AppendAttribute(text, "CmdOn", loxone);
  AppendAttribute(text, "CmdOff", "");
  AppendAttribute(text, "Analog", "false");
  text += "/>";
}

// The start tag of the VirtualOut element, which holds the gateway's address. The connection is
// closed after every command, so that the gateway is free for whatever else talks to it.
std::string VirtualOutStartTag(std::string_view title, std::string_view host,
                               std::string_view slave, const TTemplateSettings& settings) {
  const std::string comment = TransmitterText(host, slave) +
                              ", through a gateway from RS485 to the network. The gateway passes "
                              "every string on unchanged: set its serial line to the "
                              "transmitter's baud rate, parity and stop bits.";
  std::string text = "<VirtualOut";
  AppendAttribute(text, "Title", title);
  AppendAttribute(text, "Comment", comment);
  AppendAttribute(text, "Address", TrimSpacesAndControls(settings.Address));
  AppendAttribute(text, "CmdInit", "");
  AppendAttribute(text, "HintText", "");
  AppendAttribute(text, "CloseAfterSend", "true");
  AppendAttribute(text, "CmdSep", "");
  text += '>';
  return text;
}

// The VirtualOutCmd element of a command: its CmdOn is sent as it is, once, with nothing to switch
// it off and no answer awaited; the HTTP attributes are those of a text sent on a socket.
void AppendVirtualOutCmd(std::string& text, std::string_view title, std::string_view comment,
                         std::string_view loxone) {
  text += "<VirtualOutCmd";
  AppendAttribute(text, "Title", title);
  AppendAttribute(text, "Comment", comment);
  AppendAttribute(text, "CmdOnMethod", "GET");
  AppendAttribute(text, "CmdOffMethod", "GET");
  AppendAttribute(text, "CmdOn", loxone);
  AppendAttribute(text, "CmdOnHTTP", "");
  AppendAttribute(text, "CmdOnPost", "");
  AppendAttribute(text, "CmdOff", "");
  AppendAttribute(text, "CmdOffHTTP", "");
  AppendAttribute(text, "CmdOffPost", "");
  AppendAttribute(text, "CmdAnswer", "");
  AppendAttribute(text, "HintText", "");
  AppendAttribute(text, "Analog", "false");
  AppendAttribute(text, "Repeat", "0");
  AppendAttribute(text, "RepeatRate", "0");
  text += "/>";
}

// How one kind of template is written: its root element, its Info element and one element per
// command.
struct TTemplateShape {
  std::string (*StartTag)(std::string_view title, std::string_view host, std::string_view slave,
                          const TTemplateSettings& settings);
  std::string_view EndTag;
  std::string_view InfoElement;
  void (*AppendCommand)(std::string& text, std::string_view title, std::string_view comment,
                        std::string_view loxone);
};

constexpr TTemplateShape kRs485Shape = {CommStartTag, "</Comm>", kRs485InfoElement, AppendCommCmd};
constexpr TTemplateShape kVirtualOutputShape = {VirtualOutStartTag, "</VirtualOut>",
                                                kVirtualOutputInfoElement, AppendVirtualOutCmd};

const TTemplateShape& ShapeOf(TTemplateKind kind) {
  return kind == TTemplateKind::VirtualOutput ? kVirtualOutputShape : kRs485Shape;
}

}  // namespace

std::optional<TTemplateError> CheckGatewayAddress(std::string_view address) {
  TTemplateError error;
  error.Text = std::string(address);
  const std::variant<TPortAddress, TAddressError> read = ReadPortAddress(address);
  if (const TAddressError* unreadable = std::get_if<TAddressError>(&read)) {
    error.Fault = TTemplateFault::GatewayAddress;
    error.Gateway = *unreadable;
    return error;
  }
  const TPortAddress& port = std::get<TPortAddress>(read);
  // ReadPortAddress reads socket:// as /dev/tcp/ is read: the form is told by the text.
  const bool loxoneForm = port.Text.starts_with(kTcpForm) || port.Text.starts_with(kUdpForm);
  if (loxoneForm && (port.Kind == TAddressKind::Socket || port.Kind == TAddressKind::Udp)) {
    return std::nullopt;
  }
  error.Fault = TTemplateFault::GatewayForm;
  return error;
}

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

  const TTemplateShape& shape = ShapeOf(settings.Kind);
  std::string& text = result.Text;
  // About the length of a line of the built-in commands, so that the text grows but rarely.
  text.reserve(512 + rows.size() * 384);
  text += kUtf8ByteOrderMark;
  text += kXmlDeclaration;
  text += kLineEnd;
  text += shape.StartTag(title, host, slave, settings);
  text += kLineEnd;
  text += '\t';
  text += shape.InfoElement;
  text += kLineEnd;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    text += '\t';
    shape.AppendCommand(text, titles[i], CommandComment(rows[i]), rows[i].Frame.Loxone);
    text += kLineEnd;
  }
  text += shape.EndTag;
  text += kLineEnd;
  return result;
}
