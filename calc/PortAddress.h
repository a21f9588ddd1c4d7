#pragma once

// Where a port is, as a person types or pastes it: a serial device by its name, or a gateway on
// the network. One reader for the command line, the windows and the Virtual Output template:
//
//   /dev/ttyUSB0, /dev/serial/by-id/..., COM3    a serial device (Device)
//   rfc2217://HOST:PORT                          Telnet with COM-port control, RFC 2217
//   socket://HOST:PORT, /dev/tcp/HOST/PORT       raw TCP (the second is Loxone's own form)
//   /dev/udp/HOST/PORT                           UDP, a Virtual Output's only (never opened)
//
// HOST is a name, an IPv4 address or an IPv6 address in brackets ("[fe80::1]"); PORT is 1 to
// 65535. A text of the form "SCHEME://..." with another scheme is refused, never taken for a
// device.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

// What kind of port an address names.
enum class TAddressKind : std::uint8_t { Device, Rfc2217, Socket, Udp };

// An address that could be read.
struct TPortAddress {
  TAddressKind Kind = TAddressKind::Device;
  std::string Text;        // As given, without blanks at either end.
  std::string Device;      // Device: the name to open.
  std::string Host;        // Network: the name or address, without the brackets of IPv6.
  std::uint16_t Port = 0;  // Network: 1 to 65535.

  friend bool operator==(const TPortAddress&, const TPortAddress&) = default;
};

// Why an address cannot be read.
enum class TAddressFault : std::uint8_t {
  Empty,           // Nothing but blanks.
  UnknownScheme,   // "SCHEME://" of a scheme that names no kind of port; Part holds it.
  NoHost,          // No host before the port.
  BadHost,         // A host that is no name, IPv4 or bracketed IPv6 address; Part holds it.
  NoPort,          // No ":PORT" (or "/PORT").
  BadPort,         // A port that is not a decimal number; Part holds it.
  PortOutOfRange,  // A port of 0 or above 65535; Part holds it.
};

struct TAddressError {
  TAddressFault Fault = TAddressFault::Empty;
  std::string Part;  // The part of the text that is wrong, as typed.

  friend bool operator==(const TAddressError&, const TAddressError&) = default;
};

// Reads "text" as the address of a port. A text that is no URL and no /dev/tcp/ or /dev/udp/ form
// is a device's name, taken as it is.
std::variant<TPortAddress, TAddressError> ReadPortAddress(std::string_view text);

// Whether "address" is on the network rather than a device of this machine.
inline bool IsNetworkAddress(const TPortAddress& address) {
  return address.Kind != TAddressKind::Device;
}
