#pragma once

// Every text about a result that both front ends show, worded in this one place: counts of
// things, how a message quotes what the user typed, what a parameter allows, and why a frame
// cannot be encoded or a table is refused. The reasons themselves stay structured values
// (TCalcError, TTableError) that a front end can switch on; only their words are here, so that a
// window in another language has nothing but the reasons to phrase. The same holds for why a
// channel-names file or a Loxone template is refused (TNamesError, TTemplateError). The fixed
// texts and lines of a result block are calc/ResultBlock.h's, included here; the words of a
// decoded string, which the decoder finds as it checks, are calc/FrameDecode.h's, made with these.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "calc/ChannelNames.h"
#include "calc/FrameCalc.h"
#include "calc/FrameTable.h"
#include "calc/LoxoneTemplate.h"
#include "calc/PortAddress.h"
#include "calc/ResultBlock.h"
#include "calc/Utf8Text.h"
#include "catalog/TCommand.h"

// Returns "count" and "noun", with an "s" unless the count is one: "1 byte", "2 bytes".
std::string CountText(std::size_t count, std::string_view noun);

// Returns what is wrong with an address that gives "count" bytes, e.g. "gives 2 bytes; the frame
// layout expects 3", or nothing when it gives the three bytes of the frame layout.
std::string DescribeAddressSize(std::size_t count);

// Returns the warning for the address text "text" of "role" (e.g. "slave"), read as "input", that
// gives other than three bytes, e.g. "slave \"05 00\" gives 2 bytes; the frame layout expects 3";
// nothing when it gives three or cannot be read at all (its reason is said elsewhere).
std::string DescribeAddressWarning(std::string_view role, std::string_view text, TCalcInput input);

// Returns "text" as a message shows what the user typed: in double quotes, cut after about 60
// characters with "...", and every control character escaped, of ASCII and of Latin-1 (U+0080 to
// U+009F, and a byte 0x80 to 0x9F of no UTF-8 character): tab, line feed and carriage return as
// \t, \n and \r, the others byte by byte as \xHH.
std::string Echo(std::string_view text);

// Returns "text" as Echo does but without the quotes, for a number as typed: a huge one is shown
// whole rather than held at a limit.
std::string EchoUnquoted(std::string_view text);

// Returns "message", a sentence that may quote any of the texts "typed" as they were typed (a
// library's, such as CLI11's), as a message of this program shows it: each of those texts, and
// the value of one that is "--option=value", that Echo would not show as it is (it holds a
// control character or is longer than Echo shows) shown as EchoUnquoted shows it; any control
// character left escaped as Echo escapes it; and the whole cut after 1000 characters with "...".
// A message that comes out of it comes out of it again unchanged.
std::string EchoMessage(std::string_view message, std::span<const std::string> typed = {});

// Returns what "property" allows, for a message: "allowed 0 to 15", or "one of its options: 1
// (UP/ON), 2 (DOWN/OFF)".
std::string DescribeAllowed(const TProperty& property);

// Returns the labels of the options of a list parameter, for a message: "UP/ON, DOWN/OFF, STOP".
std::string DescribeLabels(const TProperty& property);

// Returns the fault of "error" in words, e.g. "\"G\" at position 2 is not a hexadecimal digit";
// the caller names the input. A value out of range is shown as "typedValue" when one is given, as
// it was typed rather than as it was read: a huge one is not shown held at a limit.
std::string DescribeCalcFault(const TCalcError& error, std::string_view typedValue = {});

// Names the input of "error", the calculation of "command" with the address texts "host" and
// "slave", and says what is wrong with it, e.g.
// host "FG FF 00": "G" at position 2 is not a hexadecimal digit
// A value at fault is shown as typed when "valueTexts" holds the text typed for it.
std::string DescribeCalcError(const TCommand& command, std::string_view host,
                              std::string_view slave, const TCalcError& error,
                              std::span<const std::string> valueTexts = {});

// Says why the table with the address texts "host" and "slave" was refused, as the command
// line says it, naming the input as typed and what to give instead, e.g. "the table would have
// 120000 rows; at most 100000 are allowed: ...". The windows word the reason themselves
// (ui/ReasonText).
std::string DescribeTableError(const TTableError& error, std::string_view host,
                               std::string_view slave);

// Returns what "error" finds in a text, after the text's name, e.g. "holds control character
// U+0009 at position 5".
std::string DescribeCharacterError(const TCharacterError& error);

// Returns what is wrong with a line of a names file or with one name, without saying where, e.g.
// "channel 3 is named on line 2 already; give each channel one line" or "the name of channel 3
// has 70 characters; at most 64 are allowed". A window shows it beside a name typed for a
// channel.
std::string DescribeNamesFault(const TNamesError& error);

// Names the names file "file" and the line of "error", and says what is wrong, e.g.
// channel names "names.txt", line 4: channel 3 is named on line 2 already; give each channel one
// line
std::string DescribeNamesError(const TNamesError& error, std::string_view file);

// Returns what is wrong with the address of a port that "error" finds, after the address, e.g.
// "has \"65536\" for its port, outside 1 to 65535".
std::string DescribePortAddressFault(const TAddressError& error);

// Says why a template was refused, as the command line says it, e.g. "the template would have
// 1200 commands; Loxone Config takes at most 1000 in one template: ...". The windows word the
// reason themselves (ui/ReasonText).
std::string DescribeTemplateError(const TTemplateError& error);
