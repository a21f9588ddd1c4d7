#pragma once

// The words of what the core finds, as the windows show them, in the window's language: why an
// input cannot be encoded, a table or a template is refused, a channel-names file or a name is
// refused, a value warned of, the verdict on a checked string, and why a port failed. The core
// hands over the structured reasons (TCalcError, TTableError, TTemplateError, TNamesError,
// TReadError, TPortError, ...); the command line words them itself, in calc/ResultText,
// calc/FrameDecode and cli/PortSupport, in English, with the same content.

#include <QCoreApplication>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "calc/ChannelNames.h"
#include "calc/FrameCalc.h"
#include "calc/FrameDecode.h"
#include "calc/FrameTable.h"
#include "calc/LoxoneTemplate.h"
#include "calc/PortAddress.h"
#include "calc/Utf8Text.h"
#include "catalog/TCommand.h"
#include "port/TPort.h"

// The context of these texts' translations.
class ReasonText {
  Q_DECLARE_TR_FUNCTIONS(ReasonText)
};

// What the user typed, "text", as a reason quotes it: in quotation marks, cut after about 60
// characters, control characters escaped.
QString QuotedText(std::string_view text);

// What is wrong with an address of "count" bytes: "gives 2 bytes; the frame layout expects 3";
// empty for three.
QString AddressSizeText(std::size_t count);

// The warning about the address text "text" of "input" (host or slave) that gives other than
// three bytes, naming it: slave "05 00" gives 2 bytes; ...; empty when it gives three or cannot be
// read.
QString AddressWarningText(TCalcInput input, std::string_view text);

// What is wrong with the input of "error": "\"G\" at position 2 is not a hexadecimal digit".
QString CalcFaultText(const TCalcError& error);

// The input of "error" in the calculation of "command" with the address texts "host" and "slave",
// and what is wrong with it.
QString CalcErrorText(const TCommand& command, std::string_view host, std::string_view slave,
                      const TCalcError& error);

// Why a table with the address texts "host" and "slave" was refused, short, as a window says it.
QString TableErrorText(const TTableError& error, std::string_view host, std::string_view slave);

// What "error" finds in a text, after the text's name: "holds control character U+0009 at
// position 5".
QString CharacterErrorText(const TCharacterError& error);

// What is wrong with a line of a names file or with one name, without saying where.
QString NamesFaultText(const TNamesError& error);

// The same after the name of the names file "file" and the line.
QString NamesErrorText(const TNamesError& error, const QString& file);

// What is wrong with the address of a port that "error" finds, after "the address": "has
// \"65536\" for its port, outside 1 to 65535".
QString PortAddressFaultText(const TAddressError& error);

// Why the port field's text "text" names no port, as "error" finds: "The address
// \"rfc2217://gw\" names no port: give a serial port ..., rfc2217://HOST:PORT, ...".
QString PortAddressText(std::string_view text, const TAddressError& error);

// Why the port field's text "text", an address of UDP, names no port that opens: a Virtual
// Output's alone.
QString UdpPortText(std::string_view text);

// Why a template was refused, as a window says it.
QString TemplateErrorText(const TTemplateError& error);

// The warning about "value" of "property" when the parameter does not allow it.
QString ValueWarning(const TProperty& property, std::int32_t value);

// What is wrong with a text that gives no bytes, with where reading stopped.
QString ReadErrorText(const TReadError& error);

// The verdict on a checked string, as the heading over its decoded lines: "Valid", "Valid, with
// 1 warning", "Not valid: 2 problems", "Unreadable: ...".
QString VerdictHeading(const TDecodeResult& result);

// The serial ports that the system lists, for a message: "The ports here: /dev/ttyUSB0
// (usb-FTDI_...), /dev/ttyS0.", or what to do when there are none.
QString PortsText();

// The setting of the line that "error" names, with its value in "settings": "the baud rate 9600",
// "even parity"; all of "settings" when it names none.
QString PortSettingText(const TPortError& error, const TSerialSettings& settings);

// The message of "error" of a port opened with "settings", "network" for a gateway on the network:
// the port, what failed, the system's reason and what to do, in the command line's manner.
QString PortErrorText(const TPortError& error, const TSerialSettings& settings, bool network);
