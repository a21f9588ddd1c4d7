/*
 * Table-driven tests of ReadPortAddress, which turns a typed or pasted port address into a variant
 * holding either a TPortAddress or a TAddressError. Good forms are checked for their kind and for
 * the device name, or for host and port on network kinds. IsNetworkAddress must agree with the
 * kind. Faulty forms must give exactly the expected fault, together with the slice of text it
 * blames.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "calc/PortAddress.h"
#include "tests/CaseName.h"

namespace {

// For network kinds the Device field holds the expected host. Port is 0 in device cases and is not
// checked there.
struct TReadCase {
  const char* Name;
  std::string_view Text;
  TAddressKind Kind;
  const char* Device;  // Device: the name; else the host.
  std::uint16_t Port;
};

// Every form a person types or pastes, and what it names.
constexpr TReadCase kReadCases[] = {
    {"LinuxDevice", "/dev/ttyUSB0", TAddressKind::Device, "/dev/ttyUSB0", 0},
    {"ById", "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0", TAddressKind::Device,
     "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0", 0},
    {"ComPort", "COM3", TAddressKind::Device, "COM3", 0},
    {"WindowsDevicePath", R"(\\.\COM10)", TAddressKind::Device, R"(\\.\COM10)", 0},
    {"BlanksAround", "  COM3 \t", TAddressKind::Device, "COM3", 0},
    {"Rfc2217ByName", "rfc2217://gateway.local:4001", TAddressKind::Rfc2217, "gateway.local", 4001},
    {"Rfc2217ByIpv4", "rfc2217://192.168.1.50:2217", TAddressKind::Rfc2217, "192.168.1.50", 2217},
    {"SchemeLetterCase", "RFC2217://host:1", TAddressKind::Rfc2217, "host", 1},
    {"Rfc2217TrailingSlash", "rfc2217://host:65535/", TAddressKind::Rfc2217, "host", 65535},
    {"SocketIpv6", "socket://[fe80::1]:4001", TAddressKind::Socket, "fe80::1", 4001},
    {"SocketIpv6Zone", "socket://[fe80::1%eth0]:23", TAddressKind::Socket, "fe80::1%eth0", 23},
    {"SocketIpv4Tail", "socket://[::ffff:10.0.0.1]:23", TAddressKind::Socket, "::ffff:10.0.0.1",
     23},
    {"LoxoneTcp", "/dev/tcp/192.168.1.50/4001", TAddressKind::Socket, "192.168.1.50", 4001},
    {"LoxoneTcpName", "/dev/tcp/rs485-gw/502", TAddressKind::Socket, "rs485-gw", 502},
    {"LoxoneTcpBareIpv6", "/dev/tcp/fe80::1/4001", TAddressKind::Socket, "fe80::1", 4001},
    {"LoxoneTcpBracketedIpv6", "/dev/tcp/[fe80::1]/4001", TAddressKind::Socket, "fe80::1", 4001},
    {"LoxoneUdp", "/dev/udp/10.0.0.7/7000", TAddressKind::Udp, "10.0.0.7", 7000},
    {"LocalhostName", "socket://localhost:1", TAddressKind::Socket, "localhost", 1},
};

class ReadPortAddressTest : public testing::TestWithParam<TReadCase> {};

TEST_P(ReadPortAddressTest, ReadsWhatTheAddressNames) {
  const TReadCase& test = GetParam();
  const auto read = ReadPortAddress(test.Text);
  // Ends the case on an error result, because std::get below would throw std::bad_variant_access
  // on the wrong alternative.
  ASSERT_TRUE(std::holds_alternative<TPortAddress>(read));
  const TPortAddress& address = std::get<TPortAddress>(read);
  EXPECT_EQ(address.Kind, test.Kind);
  // Only device addresses carry a name. Every other kind in the table is a network kind with host
  // and port.
  if (test.Kind == TAddressKind::Device) {
    EXPECT_EQ(address.Device, test.Device);
    EXPECT_FALSE(IsNetworkAddress(address));
  } else {
    EXPECT_EQ(address.Host, test.Device);
    EXPECT_EQ(address.Port, test.Port);
    EXPECT_TRUE(IsNetworkAddress(address));
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, ReadPortAddressTest, testing::ValuesIn(kReadCases), kCaseName);

struct TFaultCase {
  const char* Name;
  std::string_view Text;
  TAddressFault Fault;
  // The text the fault blames, empty where there is nothing to point at (Empty, NoPort, NoHost).
  const char* Part;
};

// What is wrong is named, with the part of the text that is wrong.
constexpr TFaultCase kFaultCases[] = {
    {"Empty", "", TAddressFault::Empty, ""},
    {"OnlyBlanks", "  \t ", TAddressFault::Empty, ""},
    {"UnknownScheme", "telnet://host:23", TAddressFault::UnknownScheme, "telnet"},
    {"HttpScheme", "http://host/x", TAddressFault::UnknownScheme, "http"},
    {"NoPort", "rfc2217://host", TAddressFault::NoPort, ""},
    {"EmptyPort", "socket://host:", TAddressFault::NoPort, ""},
    {"NoHost", "rfc2217://:4001", TAddressFault::NoHost, ""},
    {"NothingAfterScheme", "socket://", TAddressFault::NoHost, ""},
    {"PortZero", "socket://host:0", TAddressFault::PortOutOfRange, "0"},
    {"PortAboveRange", "socket://host:65536", TAddressFault::PortOutOfRange, "65536"},
    {"PortOfManyDigits", "socket://host:99999999999999999999999", TAddressFault::PortOutOfRange,
     "99999999999999999999999"},
    {"PortNotANumber", "socket://host:ab", TAddressFault::BadPort, "ab"},
    {"NegativePort", "socket://host:-1", TAddressFault::BadPort, "-1"},
    {"PathAfterPort", "socket://host:4001/x", TAddressFault::BadPort, "4001/x"},
    {"BareIpv6InUrl", "socket://fe80::1:4001", TAddressFault::BadHost, "fe80::1"},
    {"UnclosedBracket", "socket://[fe80::1:4001", TAddressFault::BadHost, "[fe80::1:4001"},
    {"BracketsAroundName", "socket://[host]:1", TAddressFault::BadHost, "[host]"},
    {"Ipv4OctetTooBig", "socket://192.168.1.256:1", TAddressFault::BadHost, "192.168.1.256"},
    {"Ipv4TooFewOctets", "socket://10.1:1", TAddressFault::BadHost, "10.1"},
    {"HostWithBlank", "socket://my host:1", TAddressFault::BadHost, "my host"},
    {"EmptyLabel", "socket://a..b:1", TAddressFault::BadHost, "a..b"},
    {"LoxoneNoPort", "/dev/tcp/192.168.1.50", TAddressFault::NoPort, ""},
    {"LoxoneNoHost", "/dev/tcp/", TAddressFault::NoHost, ""},
    {"LoxoneEmptyHost", "/dev/udp//4001", TAddressFault::NoHost, ""},
    {"LoxonePortZero", "/dev/tcp/host/0", TAddressFault::PortOutOfRange, "0"},
};

class PortAddressFaultTest : public testing::TestWithParam<TFaultCase> {};

TEST_P(PortAddressFaultTest, SaysWhatIsWrong) {
  const TFaultCase& test = GetParam();
  const auto read = ReadPortAddress(test.Text);
  ASSERT_TRUE(std::holds_alternative<TAddressError>(read));
  // Fault and part must both match. The extra parentheses keep the comma inside the braces from
  // splitting the macro's arguments.
  EXPECT_EQ(std::get<TAddressError>(read), (TAddressError{test.Fault, test.Part}));
}

INSTANTIATE_TEST_SUITE_P(Faults, PortAddressFaultTest, testing::ValuesIn(kFaultCases), kCaseName);

}  // namespace
