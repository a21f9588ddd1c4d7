#pragma once

// The strings of a table as one template of Loxone Config, which creates a named command for every
// row at once: of a device of the RS485 Extension, or of a Virtual Output, which sends the same
// strings to a gateway from RS485 to the network. The structures are those of the templates that
// Loxone Config exports:
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <Comm Title="..." Comment="..." Baudrate="9600" Databits="8" Parity="0" Stopbits="0"
//         RS485="true" ChecksumType="0">
//   	<Info templateType="6" minVersion="12031214"/>
//   	<CommCmd Title="..." Comment="..." CmdOn="\x7F\xF2..." CmdOff="" Analog="false"/>
//   </Comm>
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <VirtualOut Title="..." Comment="..." Address="/dev/tcp/192.168.1.50/4001" CmdInit=""
//               HintText="" CloseAfterSend="true" CmdSep="">
//   	<Info templateType="3" minVersion="12031214"/>
//   	<VirtualOutCmd Title="..." Comment="..." CmdOnMethod="GET" CmdOffMethod="GET"
//   	               CmdOn="\x7F\xF2..." CmdOnHTTP="" CmdOnPost="" CmdOff="" CmdOffHTTP=""
//   	               CmdOffPost="" CmdAnswer="" HintText="" Analog="false" Repeat="0"
//   	               RepeatRate="0"/>
//   </VirtualOut>
//
// each written as UTF-8 with a byte-order mark, CR LF after every line and one tab per level. Both
// hold the same commands, titled and commented alike, and Loxone Config reads the escapes of CmdOn
// as bytes in both. Why a template is refused stays a structured TTemplateError, worded by
// DescribeTemplateError in calc/ResultText.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calc/ChannelNames.h"
#include "calc/FrameTable.h"
#include "calc/PortAddress.h"
#include "calc/SerialSettings.h"

// The most commands one template may hold: Loxone Config is not made for more on one device.
inline constexpr std::size_t kMaxTemplateCommands = 1000;

// The longest title of a device, in characters: as long as a channel's name, which is long enough
// for the periphery tree of Loxone Config.
inline constexpr std::size_t kMaxTemplateTitleCharacters = kMaxChannelNameCharacters;

// What a template is made for: a device of the RS485 Extension, or a Virtual Output that reaches
// the transmitter through a gateway from RS485 to the network.
enum class TTemplateKind : std::uint8_t { Rs485Extension, VirtualOutput };

// What a template says of the device besides its commands: its kind, its title, and for the RS485
// Extension the settings of its serial line (the gateway of a Virtual Output has its own), for a
// Virtual Output the gateway's address.
struct TTemplateSettings : TSerialSettings {
  TTemplateKind Kind = TTemplateKind::Rs485Extension;
  std::optional<std::string> Title;  // The device's title; nothing for DefaultTemplateTitle.
  std::string Address;  // VirtualOutput: /dev/tcp/HOST/PORT or /dev/udp/HOST/PORT, as typed.

  friend bool operator==(const TTemplateSettings&, const TTemplateSettings&) = default;
};

enum class TTemplateFault {
  BaudRate,         // BaudRate is none of kLoxoneBaudRates (calc/SerialSettings.h).
  GatewayAddress,   // The address of a Virtual Output, Text, cannot be read: Gateway says why.
  GatewayForm,      // The address of a Virtual Output, Text, is a device or a URL, which a Virtual
                    // Output does not take: only /dev/tcp/HOST/PORT and /dev/udp/HOST/PORT.
  EmptyTitle,       // The title given is empty, or blanks only.
  TitleCharacters,  // The title given, Text, holds what Character says.
  TitleTooLong,     // The title given, Text, has Count characters, more than the most.
  ChannelName,      // A name of the names given is one that CheckChannelName refuses: Name.
  AddressSize,      // The address Address.Input, Text, gives Address.Count bytes, not three.
  TooManyCommands,  // The table has Count rows, more than kMaxTemplateCommands.
  TitlesCollide,    // Rows FirstRow and SecondRow would have the titles Text and OtherText,
                    // which read the same (ReadingKey); the same text when they are equal.
};

// Why a template was refused.
struct TTemplateError {
  TTemplateFault Fault = TTemplateFault::BaudRate;
  std::int32_t BaudRate = 0;
  std::string Text;
  std::string OtherText;
  TCharacterError Character;
  TNamesError Name;
  TAddressSize Address;
  TAddressError Gateway;
  std::size_t Count = 0;
  std::size_t FirstRow = 0;  // Counted from 1, in table order.
  std::size_t SecondRow = 0;

  friend bool operator==(const TTemplateError&, const TTemplateError&) = default;
};

// A written template: its bytes, or none and why it was refused.
struct TLoxoneTemplate {
  std::string Text;
  std::optional<TTemplateError> Error;
};

// Returns the title of a device with the slave address text "slave" when none is given, e.g.
// "Brelvik transmitter 05 00 02": the address as two-digit groups, or as given when it cannot be
// read.
std::string DefaultTemplateTitle(std::string_view slave);

// Returns the title of the command of "row": the name that "names" give its channel, or
// "Channel N", then its action in words; for a Control command the other parameters in words
// ("Living room left UP/ON", "Channel 3 Tilt + 40"), for any other its message name and then the
// other parameters ("Channel 3 SET_SUN_AUTO ON"); a command without a channel starts with its
// message name. A parameter in words is a list parameter's label, any other's value.
std::string CommandTitle(const TTableRow& row, const TChannelNames& names);

// Returns the comment of the command of "row": its message name, then its parameters in words as
// ReadableParameters gives them, e.g. "CTRL_POSITION: RTS channel selection=3; Action=1 (UP/ON)".
std::string CommandComment(const TTableRow& row);

// Returns "text" as the value of an XML attribute in double quotes: "&", "<", ">" and '"' as
// entities, a tab, line feed or carriage return as a character reference, and any other control
// character, which XML cannot hold, as U+FFFD.
std::string XmlAttributeText(std::string_view text);

// Why "address" is no address that a Virtual Output takes, if it is not: one that ReadPortAddress
// cannot read (GatewayAddress), or of another form than /dev/tcp/HOST/PORT or /dev/udp/HOST/PORT
// (GatewayForm).
std::optional<TTemplateError> CheckGatewayAddress(std::string_view address);

// Writes "rows", calculated with the address texts "host" and "slave", as one template of the kind
// and with the settings of "settings" and the channel names "names": one command per row, in table
// order, its CmdOn the row's Loxone string. Refused: for the RS485 Extension a baud rate that it
// does not offer, for a Virtual Output an address that CheckGatewayAddress refuses; a title that
// is empty, longer than kMaxTemplateTitleCharacters or that CheckCharacters refuses; a name that
// CheckChannelName refuses; an address of other than three bytes (CheckAddressSizes), since the
// transmitter would take none of the strings; more than kMaxTemplateCommands rows; and two rows
// whose titles read the same (ReadingKey: letter case, blanks, invisible characters and
// composition aside), since Loxone Config keeps one command of a title.
TLoxoneTemplate MakeLoxoneTemplate(std::span<const TTableRow> rows, const TChannelNames& names,
                                   std::string_view host, std::string_view slave,
                                   const TTemplateSettings& settings);
