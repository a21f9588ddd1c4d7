#include "calc/PortAddress.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "catalog/TextCompare.h"
#include "catalog/TextTrim.h"

namespace {

// The schemes of a URL that name a kind of port, as pySerial names them.
struct TScheme {
  std::string_view Name;
  TAddressKind Kind;
};
constexpr std::array<TScheme, 2> kSchemes = {{
    {"rfc2217", TAddressKind::Rfc2217},
    {"socket", TAddressKind::Socket},
}};

// Loxone's forms of a Virtual Output's address: the prefix, then HOST/PORT.
constexpr std::string_view kTcpPrefix = "/dev/tcp/";
constexpr std::string_view kUdpPrefix = "/dev/udp/";

constexpr std::uint32_t kMaxPort = 65535;
constexpr std::uint32_t kMaxOctet = 255;
constexpr int kIpv4Octets = 4;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetterOrDigit(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// The length of the scheme of "text" when it starts with "SCHEME://" (a letter, then letters,
// digits, "+", "-" or "."), else 0.
std::size_t SchemeLength(std::string_view text) {
  const std::size_t end = text.find("://");
  if (end == 0 || end == std::string_view::npos) return 0;
  if (!std::isalpha(static_cast<unsigned char>(text[0]))) return 0;
  const bool allowed =
      std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end),
                  [](char c) { return IsLetterOrDigit(c) || c == '+' || c == '-' || c == '.'; });
  return allowed ? end : 0;
}

// Whether "text", of digits and dots only, is an IPv4 address: four numbers up to 255.
bool IsIpv4(std::string_view text) {
  int octets = 0;
  while (true) {
    const std::size_t dot = std::min(text.find('.'), text.size());
    const std::string_view octet = text.substr(0, dot);
    if (octet.empty() || octet.size() > 3) return false;
    std::uint32_t value = 0;
    for (const char c : octet) value = value * 10 + static_cast<std::uint32_t>(c - '0');
    if (value > kMaxOctet) return false;
    ++octets;
    if (dot == text.size()) break;
    text.remove_prefix(dot + 1);
  }
  return octets == kIpv4Octets;
}

// Whether "text" is a host name: labels of letters, digits, "-" and "_" between dots, none empty.
bool IsHostName(std::string_view text) {
  if (text.empty() || text.front() == '.' || text.back() == '.') {
    // A name may end with the dot of the root, as "gateway.local." does.
    if (text.size() < 2 || text.back() != '.' || text.front() == '.') return false;
    text.remove_suffix(1);
  }
  if (text.find("..") != std::string_view::npos) return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return IsLetterOrDigit(c) || c == '-' || c == '_' || c == '.'; });
}

// Whether "text" is an IPv6 address as written inside brackets: hexadecimal digits, colons and
// the dots of an IPv4 tail, at least two colons, and a zone after "%" ("fe80::1%eth0").
bool IsIpv6(std::string_view text) {
  const std::size_t percent = text.find('%');
  if (percent != std::string_view::npos) {
    const std::string_view zone = text.substr(percent + 1);
    if (zone.empty() || !std::all_of(zone.begin(), zone.end(), [](char c) {
          return IsLetterOrDigit(c) || c == '-' || c == '_' || c == '.';
        })) {
      return false;
    }
    text = text.substr(0, percent);
  }
  if (std::count(text.begin(), text.end(), ':') < 2) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0 || c == ':' || c == '.';
  });
}

// Whether "host", without brackets, is a name, an IPv4 address or (when "bracketed", or in
// Loxone's form where slashes part it from the port) an IPv6 address.
bool IsHost(std::string_view host, bool ipv6Allowed) {
  if (host.find(':') != std::string_view::npos) return ipv6Allowed && IsIpv6(host);
  const bool numeric =
      std::all_of(host.begin(), host.end(), [](char c) { return IsDigit(c) || c == '.'; });
  return numeric ? IsIpv4(host) : IsHostName(host);
}

// Reads "text" as a port number into "address", or says why it cannot.
std::optional<TAddressError> ReadPort(std::string_view text, TPortAddress& address) {
  if (text.empty()) return TAddressError{TAddressFault::NoPort, {}};
  if (!std::all_of(text.begin(), text.end(), IsDigit)) {
    return TAddressError{TAddressFault::BadPort, std::string(text)};
  }
  std::uint32_t value = 0;
  for (const char c : text) {
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
    if (value > kMaxPort) return TAddressError{TAddressFault::PortOutOfRange, std::string(text)};
  }
  if (value == 0) return TAddressError{TAddressFault::PortOutOfRange, std::string(text)};
  address.Port = static_cast<std::uint16_t>(value);
  return std::nullopt;
}

// Reads "host" (brackets included where written) into "address", or says why it cannot.
std::optional<TAddressError> ReadHost(std::string_view host, bool bareIpv6Allowed,
                                      TPortAddress& address) {
  if (host.empty()) return TAddressError{TAddressFault::NoHost, {}};
  const bool bracketed = host.size() >= 2 && host.front() == '[' && host.back() == ']';
  const std::string_view inner = bracketed ? host.substr(1, host.size() - 2) : host;
  const bool valid = bracketed ? IsIpv6(inner) : IsHost(inner, bareIpv6Allowed);
  if (!valid) return TAddressError{TAddressFault::BadHost, std::string(host)};
  address.Host = std::string(inner);
  return std::nullopt;
}

// Reads "HOST:PORT" of a URL, with an optional "/" after it.
std::optional<TAddressError> ReadHostAndPort(std::string_view rest, TPortAddress& address) {
  if (rest.ends_with('/')) rest.remove_suffix(1);
  // The port follows the last colon, after the bracket of an IPv6 address.
  const std::size_t bracket = rest.starts_with('[') ? rest.find(']') : std::string_view::npos;
  const std::size_t searchFrom = bracket == std::string_view::npos ? 0 : bracket;
  const std::size_t colon = rest.find(':', searchFrom);
  if (rest.starts_with('[') && bracket == std::string_view::npos) {
    return TAddressError{TAddressFault::BadHost, std::string(rest)};
  }
  if (colon == std::string_view::npos) {
    if (rest.empty()) return TAddressError{TAddressFault::NoHost, {}};
    if (auto error = ReadHost(rest, false, address)) return error;
    return TAddressError{TAddressFault::NoPort, {}};
  }
  // A bare IPv6 address has more colons: it needs its brackets here.
  if (bracket == std::string_view::npos && rest.find(':', colon + 1) != std::string_view::npos) {
    return TAddressError{TAddressFault::BadHost, std::string(rest.substr(0, rest.rfind(':')))};
  }
  if (auto error = ReadHost(rest.substr(0, colon), false, address)) return error;
  return ReadPort(rest.substr(colon + 1), address);
}

// Reads Loxone's "HOST/PORT" after /dev/tcp/ or /dev/udp/.
std::optional<TAddressError> ReadLoxoneForm(std::string_view rest, TPortAddress& address) {
  const std::size_t slash = rest.rfind('/');
  if (slash == std::string_view::npos) {
    if (rest.empty()) return TAddressError{TAddressFault::NoHost, {}};
    if (auto error = ReadHost(rest, true, address)) return error;
    return TAddressError{TAddressFault::NoPort, {}};
  }
  if (auto error = ReadHost(rest.substr(0, slash), true, address)) return error;
  return ReadPort(rest.substr(slash + 1), address);
}

}  // namespace

std::variant<TPortAddress, TAddressError> ReadPortAddress(std::string_view text) {
  text = TrimSpacesAndControls(text);
  if (text.empty()) return TAddressError{TAddressFault::Empty, {}};
  TPortAddress address;
  address.Text = std::string(text);
  std::optional<TAddressError> error;
  if (const std::size_t length = SchemeLength(text); length > 0) {
    const std::string_view scheme = text.substr(0, length);
    const auto known = std::find_if(kSchemes.begin(), kSchemes.end(), [&](const TScheme& item) {
      return EqualsIgnoringCase(item.Name, scheme);
    });
    if (known == kSchemes.end()) {
      return TAddressError{TAddressFault::UnknownScheme, std::string(scheme)};
    }
    address.Kind = known->Kind;
    error = ReadHostAndPort(text.substr(length + 3), address);
  } else if (text.starts_with(kTcpPrefix) || text.starts_with(kUdpPrefix)) {
    address.Kind = text.starts_with(kTcpPrefix) ? TAddressKind::Socket : TAddressKind::Udp;
    error = ReadLoxoneForm(text.substr(kTcpPrefix.size()), address);
  } else {
    address.Device = address.Text;
  }
  if (error) return *error;
  return address;
}
