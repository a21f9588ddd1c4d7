/*
 * Turns structured reasons and typed texts into the words both front ends show. Every quotation of
 * user input goes through EchoedText, which copies runs of printable ASCII whole and hands each
 * other character to AppendEchoedCharacter and AppendEchoed for escaping, counting characters
 * rather than bytes against its limit. Each Describe function switches on a fault value and joins
 * a subject naming the input with a phrase for the fault; nested reasons reuse
 * DescribeCharacterError, DescribeCalcError and DescribeNamesFault. EchoMessage applies the same
 * escaping to whole messages, first replacing typed texts inside them with their unquoted echo.
 */
#include "calc/ResultText.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "calc/Utf8Text.h"
#include "catalog/OptionList.h"
#include "catalog/ParamValues.h"

namespace {

// How much of a typed argument a message shows.
constexpr std::size_t kEchoCharacters = 60;
// How much of a whole message EchoMessage shows: every message of the program's own, much more
// than a line of a terminal.
constexpr std::size_t kMessageCharacters = 1000;

// Appends the byte "byte" of a typed text to "echo", a control character of ASCII escaped; with
// "character" false, as a byte of no character of its own, always escaped.
void AppendEchoed(std::string& echo, unsigned char byte, bool character) {
  // Tab, line feed and carriage return are tested before the general control branch so that they
  // get their short escapes, but only for a byte that is a character of its own.
  if (character && byte == '\t') {
    echo += "\\t";
  } else if (character && byte == '\n') {
    echo += "\\n";
  } else if (character && byte == '\r') {
    echo += "\\r";
  } else if (!character || byte < 0x20 || byte == 0x7F) {
    // Four characters and the terminator fill the five bytes exactly, e.g. byte 0x1B becomes \x1B.
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    echo += escaped;
  } else {
    echo += static_cast<char>(byte);
  }
}

// Appends the character at the start of "text" to "echo" and returns how many bytes it takes. A
// control character is escaped byte by byte: of ASCII, of Latin-1 (U+0080 to U+009F) in UTF-8,
// and a byte of no UTF-8 character from 0x80 to 0x9F, which an 8-bit terminal takes for one;
// any other byte of no UTF-8 character stays as it is, as does every other character.
std::size_t AppendEchoedCharacter(std::string& echo, std::string_view text) {
  const TUtf8Character character = ReadUtf8Character(text);
  // "text" must not be empty; EchoedText only calls this while bytes remain.
  const auto lead = static_cast<unsigned char>(text[0]);
  // A lone byte is always consumed, so the loop moves on even over bytes of no UTF-8 character: a
  // stray 0x85 is escaped as \x85, while a stray 0xE9, at or above 0xA0, is kept as it is.
  if (character.Size <= 1) {
    constexpr unsigned char kFirstLatinLetter = 0xA0;
    AppendEchoed(echo, lead, character.Size == 1 || lead >= kFirstLatinLetter);
    return 1;
  }
  // Each byte of the character is escaped, e.g. U+0085, whose UTF-8 bytes are C2 85, becomes
  // \xC2\x85.
  if (IsControlCharacter(character.Code)) {  // Of Latin-1, two bytes.
    for (const char byte : text.substr(0, character.Size)) {
      AppendEchoed(echo, static_cast<unsigned char>(byte), false);
    }
  } else {
    echo.append(text.substr(0, character.Size));
  }
  return character.Size;
}

// "text" as Echo shows it, without the quotes and cut after "most" characters.
std::string EchoedText(std::string_view text, std::size_t most) {
  std::string echo;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size();) {
    // The limit is tested only while bytes remain, so a text of exactly "most" characters is shown
    // whole, without "...".
    if (characters == most) {
      echo += "...";
      break;
    }
    // Printable ASCII characters as they are, as many at once as the limit leaves.
    const std::string_view rest = text.substr(at, most - characters);
    // A byte of 0x80 or above ends the run whether char is signed (negative, so below ' ') or
    // unsigned (above '~').
    const auto printable = std::ranges::find_if(rest, [](char c) { return c < ' ' || c > '~'; });
    const auto run = static_cast<std::size_t>(printable - rest.begin());
    if (run > 0) {
      echo.append(rest.substr(0, run));
      at += run;
      characters += run;
      continue;
    }
    // Whatever remains is one character, counted once however many bytes it takes.
    at += AppendEchoedCharacter(echo, text.substr(at));
    ++characters;
  }
  return echo;
}

// Names the input of "error" as the command line does: `host "FF FF 00"`, `parameter 2 "Action"
// of CTRL_POSITION`.
std::string CalcErrorSubject(const TCommand& command, std::string_view host, std::string_view slave,
                             const TCalcError& error) {
  // Parameter breaks out of the switch; the parameter subject is built below.
  switch (error.Input) {
    case TCalcInput::MessageCode:
      return "message code " + Echo(command.Msg) + " of " + command.MessageName;
    case TCalcInput::LengthCode:
      return "length code " + Echo(command.Len) + " of " + command.MessageName;
    case TCalcInput::Host:
      return "host " + Echo(host);
    case TCalcInput::Slave:
      return "slave " + Echo(slave);
    case TCalcInput::Parameter:
      break;
  }
  const auto index = static_cast<std::size_t>(error.Parameter);
  // The number shown counts from one: Parameter 1 reads "parameter 2".
  std::string subject = "parameter " + std::to_string(error.Parameter + 1);
  // An index beyond Properties leaves the name out instead of reading past the list.
  if (index < command.Properties.size()) {
    subject += ' ';
    subject += Echo(command.Properties[index]->Name);
  }
  return subject + " of " + command.MessageName;
}

std::string TooManyRows(const TTableError& error) {
  // The row count is what the table would have had, set against kMaxTableRows.
  const std::string rows = "the table would have " + std::to_string(error.RowCount) + " rows";
  const std::string limit = std::to_string(kMaxTableRows);
  return rows + "; at most " + limit +
         " are allowed: give fewer values with --set, or fewer commands";
}

// A parameter of a table that has no value, or one it does not allow.
std::string ParameterRefused(const TTableError& error) {
  // This relies on Command being set and on Parameter indexing its Properties; neither is checked
  // here, unlike in CalcErrorSubject.
  const TCommand& command = *error.Command;
  const std::string number = std::to_string(error.Parameter + 1);
  const TProperty& property = *command.Properties[static_cast<std::size_t>(error.Parameter)];
  const std::string subject =
      "parameter " + number + " " + Echo(property.Name) + " of " + command.MessageName;
  // EmptySet has a sentence of its own; every other fault that reaches here is worded as a refused
  // value, quoting what the parameter allows.
  if (error.Fault == TTableFault::EmptySet) {
    return subject + " has no value to take in a table: give its values with --set";
  }
  return "value " + std::to_string(error.Value) + " of " + subject +
         " is not allowed: " + DescribeAllowed(property);
}

// "U+0009": a code point as Unicode writes it.
std::string CodePointText(std::uint32_t code) {
  char text[16];
  // %04X pads to at least four digits: 9 gives "U+0009", 0x1F600 gives "U+1F600"; even
  // "U+FFFFFFFF" fits the 16 bytes.
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
  return text;
}

// The baud rates of the RS485 Extension, for a message: "1200, 2400, ... or 115200".
std::string BaudRatesText() {
  std::string text;
  for (std::size_t i = 0; i < kLoxoneBaudRates.size(); ++i) {
    // ", " goes between the rates and " or " before the last: "1200, 2400, ..., 57600 or 115200".
    if (i > 0) text += i + 1 == kLoxoneBaudRates.size() ? " or " : ", ";
    text += std::to_string(kLoxoneBaudRates[i]);
  }
  return text;
}

std::string ChannelsText() {
  return "give a channel from " + std::to_string(kChannelParameter.First) + " to " +
         std::to_string(kChannelParameter.Last);
}

// A line of a names file that names no channel.
std::string NoChannelText(const TNamesError& error) {
  // Faults not handled here fall through to the closing sentence, as does any fault that
  // DescribeNamesFault passes on.
  switch (error.Fault) {
    case TNamesFault::TooLarge:
      return "the file has more than " + std::to_string(kMaxChannelNamesBytes) +
             " bytes; a names file holds one short line per channel";
    case TNamesFault::NoSeparator:
      return Echo(error.Text) +
             " has no comma or tab after the channel number, as in \"3,Living room left\"";
    case TNamesFault::NotAChannelNumber:
      // An empty Text means the separator came first, so there is no number to quote.
      if (error.Text.empty()) return "the line has no channel number before its comma or tab";
      return "channel " + Echo(error.Text) + " is not a number: " + ChannelsText();
    default:
      break;
  }
  // EchoUnquoted shows the text without quotes, as a channel number reads.
  return "channel " + EchoUnquoted(error.Text) +
         " is no channel of the transmitter: " + ChannelsText();
}

// A template refused for an address of other than three bytes, whose strings the transmitter
// would not take.
std::string AddressSizeRefused(const TTemplateError& error) {
  // Any input other than Host is worded as --slave.
  const bool host = error.Address.Input == TCalcInput::Host;
  const std::string problem = DescribeAddressSize(error.Address.Count);
  return std::string(host ? "--host " : "--slave ") + Echo(error.Text) + ' ' + problem +
         ", and the transmitter would take none of the template's strings: give three bytes, "
         "e.g. \"" +
         std::string(host ? kDefaultHost : kDefaultSlave) + '"';
}

// The forms of a Virtual Output's address, for a message.
constexpr std::string_view kGatewayForms =
    "give /dev/tcp/HOST/PORT or /dev/udp/HOST/PORT, e.g. /dev/tcp/192.168.1.50/4001";

// Two rows whose titles read the same.
std::string TitlesCollide(const TTemplateError& error) {
  const std::string rows =
      "rows " + std::to_string(error.FirstRow) + " and " + std::to_string(error.SecondRow);
  // Equal texts are plain duplicates; unequal ones were matched by a looser comparison made
  // elsewhere, whose ignored differences the message lists.
  if (error.OtherText == error.Text) {
    return rows + " would both be titled " + Echo(error.Text) +
           ", and Loxone Config would keep only the later: give the channels different names";
  }
  return rows + " would be titled " + Echo(error.Text) + " and " + Echo(error.OtherText) +
         ", which read the same: give the channels names that differ in more than letter case, "
         "blanks or invisible characters";
}

}  // namespace

std::string CountText(std::size_t count, std::string_view noun) {
  // Only a count of exactly one drops the "s": 0 gives "0 bytes".
  return std::to_string(count) + ' ' + std::string(noun) + (count == 1 ? "" : "s");
}

std::string DescribeAddressSize(std::size_t count) {
  // The expected size gives an empty text, which callers test to mean nothing is wrong.
  if (count == kAddressByteCount) return {};
  return "gives " + CountText(count, "byte") + "; the frame layout expects " +
         std::to_string(kAddressByteCount);
}

std::string DescribeAddressWarning(std::string_view role, std::string_view text, TCalcInput input) {
  const TAddressBytes address = ReadAddress(text, input);
  // An address that cannot be read gives no warning here; its reason is reported elsewhere.
  if (address.Error) return {};
  const std::string problem = DescribeAddressSize(address.Bytes.size());
  if (problem.empty()) return {};
  return std::string(role) + ' ' + Echo(text) + ' ' + problem;
}

std::string Echo(std::string_view text) { return '"' + EchoedText(text, kEchoCharacters) + '"'; }

std::string EchoMessage(std::string_view message, std::span<const std::string> typed) {
  // Each text typed that a message would not show as it is, and for "--option=value" its value,
  // longest first, so that a text within another is not echoed inside the other's echo.
  std::vector<std::string_view> echoed;
  // For "--option=value" the value is added as well, as a view into the same typed string.
  for (const std::string& text : typed) {
    echoed.emplace_back(text);
    const std::size_t equals = text.find('=');
    if (text.starts_with('-') && equals != std::string::npos)
      echoed.push_back(echoed.back().substr(equals + 1));
  }
  // An empty text would be found at every position and, with its empty echo, the search would
  // never move on; a text whose echo equals itself needs no replacing.
  std::erase_if(echoed,
                [](std::string_view text) { return text.empty() || EchoUnquoted(text) == text; });
  // Sorted by size, largest first, so a longer text is replaced before a shorter one inside it,
  // which would otherwise change the longer so that it is no longer found.
  std::ranges::sort(echoed, std::greater{}, &std::string_view::size);
  std::string shown(message);
  for (const std::string_view text : echoed) {
    const std::string echo = EchoUnquoted(text);
    // The search resumes after the inserted echo, so an echo that still holds the text, as a cut
    // one with "..." can, is not found again and replaced without end.
    for (std::size_t at = shown.find(text); at != std::string::npos;
         at = shown.find(text, at + echo.size())) {
      shown.replace(at, text.size(), echo);
    }
  }
  // Escapes already inserted are printable ASCII and pass unchanged; any control character left in
  // the message is escaped here, and the whole is cut at kMessageCharacters.
  return EchoedText(shown, kMessageCharacters);
}

std::string EchoUnquoted(std::string_view text) { return EchoedText(text, kEchoCharacters); }

std::string DescribeAllowed(const TProperty& property) {
  // A list parameter names each option as value and label; with no options the text after the
  // colon stays empty.
  if (property.Type == kTypeList) {
    std::string text;
    for (const TOptionItem& item : ReadOptionItems(property.Options)) {
      if (!text.empty()) text += ", ";
      text += std::to_string(item.Value) + " (" + item.Label + ")";
    }
    return "one of its options: " + text;
  }
  // When BoundsCount(Min, Max) is false, no range is quoted.
  if (!BoundsCount(property.Min, property.Max)) return "any whole number";
  return "allowed " + std::to_string(property.Min) + " to " + std::to_string(property.Max);
}

std::string DescribeLabels(const TProperty& property) {
  // Labels only, joined by ", "; a parameter without options gives an empty text.
  std::string text;
  for (const TOptionItem& item : ReadOptionItems(property.Options)) {
    if (!text.empty()) text += ", ";
    text += item.Label;
  }
  return text;
}

std::string DescribeCalcFault(const TCalcError& error, std::string_view typedValue) {
  // Position is shown as the error holds it.
  const std::string quoted = Echo(error.Text);
  switch (error.Fault) {
    case TCalcFault::NotHexDigit:
      return quoted + " at position " + std::to_string(error.Position) +
             " is not a hexadecimal digit";
    case TCalcFault::HalfByte:
      return quoted + " at position " + std::to_string(error.Position) +
             " is half a byte: every byte takes two hexadecimal digits";
    case TCalcFault::NotOneByte:
      return quoted + " is not one byte of two hexadecimal digits";
    case TCalcFault::ValueOutOfRange:
      return "value " +
             (typedValue.empty() ? std::to_string(error.Value) : EchoUnquoted(typedValue)) +
             " does not fit in a byte (0 to 255)";
    case TCalcFault::NoChosenItem:
      return "no option is chosen";
  }
  // A fault outside the cases above gives an empty text.
  return {};
}

std::string DescribeCalcError(const TCommand& command, std::string_view host,
                              std::string_view slave, const TCalcError& error,
                              std::span<const std::string> valueTexts) {
  const auto index = static_cast<std::size_t>(error.Parameter);
  // An index beyond "valueTexts", as with an empty span, leaves "typed" empty, so the value read
  // is shown.
  const std::string_view typed = index < valueTexts.size() ? valueTexts[index] : std::string_view();
  return CalcErrorSubject(command, host, slave, error) + ": " + DescribeCalcFault(error, typed);
}

std::string DescribeTableError(const TTableError& error, std::string_view host,
                               std::string_view slave) {
  switch (error.Fault) {
    case TTableFault::TooManyRows:
      return TooManyRows(error);
    case TTableFault::Calc:
      // No typed texts are passed, so a value out of range is shown as read.
      return DescribeCalcError(*error.Command, host, slave, error.Calc);
    case TTableFault::EmptySet:
    case TTableFault::NotAllowed:
      break;
  }
  // EmptySet, NotAllowed and any other fault are worded by ParameterRefused.
  return ParameterRefused(error);
}

std::string DescribeCharacterError(const TCharacterError& error) {
  const std::string at = " at position " + std::to_string(error.Position);
  switch (error.Fault) {
    case TCharacterFault::NotUtf8: {
      char byte[8];
      // For NotUtf8, Code holds the byte itself, shown as two hex digits rather than a code point:
      // 0xFF gives "holds byte FF at position 3, which is not UTF-8".
      std::snprintf(byte, sizeof byte, "%02X", static_cast<unsigned>(error.Code));
      return "holds byte " + std::string(byte) + at + ", which is not UTF-8";
    }
    case TCharacterFault::ControlCharacter:
      return "holds control character " + CodePointText(error.Code) + at;
    case TCharacterFault::NonCharacter:
      return "holds " + CodePointText(error.Code) + at + ", which is no character";
    case TCharacterFault::BidiControl:
      return "holds bidirectional control " + CodePointText(error.Code) + at +
             ", which reorders the text";
    case TCharacterFault::OnlyInvisible:
      return "holds only invisible characters, the first " + CodePointText(error.Code) + at;
  }
  return {};
}

std::string DescribeNamesFault(const TNamesError& error) {
  const std::string channel = "channel " + std::to_string(error.Channel);
  switch (error.Fault) {
    case TNamesFault::ChannelTwice:
      return channel + " is named on line " + std::to_string(error.EarlierLine) +
             " already; give each channel one line";
    case TNamesFault::EmptyName:
      return channel + " has an empty name; leave the line out for a channel without a name";
    case TNamesFault::NameTooLong:
      return "the name of " + channel + " has " + std::to_string(error.Characters) +
             " characters; at most " + std::to_string(kMaxChannelNameCharacters) + " are allowed";
    case TNamesFault::Characters: {
      std::string text = "the name of " + channel + " " + DescribeCharacterError(error.Character);
      // The advice to save as UTF-8 is given only when Line is above 0, the case in which
      // DescribeNamesError also names a line.
      if (error.Character.Fault == TCharacterFault::NotUtf8 && error.Line > 0) {
        text += ": save the file as UTF-8";
      }
      return text;
    }
    case TNamesFault::LineNotUtf8:
      return "the line " + DescribeCharacterError(error.Character) + ": save the file as UTF-8";
    case TNamesFault::Utf16:
      return "the file is UTF-16 text: save it as UTF-8 (in Notepad, \"Save as\" with the "
             "encoding \"UTF-8\")";
    // The remaining faults are about a line that names no channel, worded by NoChannelText.
    default:
      break;
  }
  return NoChannelText(error);
}

std::string DescribeNamesError(const TNamesError& error, std::string_view file) {
  std::string text = "channel names " + Echo(file);
  // A Line of 0 leaves the line out, so the text reads "channel names \"names.txt\": ...".
  if (error.Line > 0) text += ", line " + std::to_string(error.Line);
  return text + ": " + DescribeNamesFault(error);
}

std::string DescribePortAddressFault(const TAddressError& error) {
  switch (error.Fault) {
    case TAddressFault::Empty:
      return "is empty";
    case TAddressFault::UnknownScheme:
      return "starts with " + Echo(error.Part + "://") + ", which names no kind of port";
    case TAddressFault::NoHost:
      return "names no host";
    case TAddressFault::BadHost:
      return "has " + Echo(error.Part) +
             " for its host, which is neither a host name nor an IP "
             "address";
    case TAddressFault::NoPort:
      return "names no port";
    case TAddressFault::BadPort:
      return "has " + Echo(error.Part) + " for its port, which is not a number";
    case TAddressFault::PortOutOfRange:
      return "has " + Echo(error.Part) + " for its port, outside 1 to 65535";
  }
  // Reached only by a fault outside the cases above.
  return "cannot be read";
}

std::string DescribeTemplateError(const TTemplateError& error) {
  // The quoted title is built once and used by the three title cases.
  const std::string title = "--title " + Echo(error.Text);
  std::string text;
  switch (error.Fault) {
    case TTemplateFault::BaudRate:
      text = "baud rate " + std::to_string(error.BaudRate) +
             " is not one that the RS485 Extension offers: " + BaudRatesText();
      break;
    case TTemplateFault::GatewayAddress:
      // The fault phrase follows the quoted address, and then the accepted forms.
      text = "--address " + Echo(error.Text) + ' ' + DescribePortAddressFault(error.Gateway) +
             ": " + std::string(kGatewayForms);
      break;
    case TTemplateFault::GatewayForm:
      text = "--address " + Echo(error.Text) +
             " is no address of a Virtual Output: " + std::string(kGatewayForms);
      break;
    case TTemplateFault::EmptyTitle:
      text = title + " is empty: give the device a title";
      break;
    case TTemplateFault::TitleCharacters:
      text = title + " " + DescribeCharacterError(error.Character);
      break;
    case TTemplateFault::TitleTooLong:
      text = title + " has " + std::to_string(error.Count) + " characters; at most " +
             std::to_string(kMaxTemplateTitleCharacters) + " are allowed";
      break;
    case TTemplateFault::ChannelName:
      text = DescribeNamesFault(error.Name);
      break;
    case TTemplateFault::AddressSize:
      text = AddressSizeRefused(error);
      break;
    case TTemplateFault::TooManyCommands: {
      const std::string commands =
          "the template would have " + std::to_string(error.Count) + " commands";
      const std::string most = std::to_string(kMaxTemplateCommands);
      // Returns at once instead of filling "text"; the result is the same.
      return commands + "; Loxone Config takes at most " + most +
             " in one template: give fewer values with --set, or fewer commands";
    }
    case TTemplateFault::TitlesCollide:
      text = TitlesCollide(error);
      break;
  }
  return text;
}
