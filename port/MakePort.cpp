/*
 * Turns a port address into a closed port of the class for its kind, and builds the address of a
 * local device from its bare name.
 */
#include "port/MakePort.h"

#include <utility>

#include "port/TRfc2217Port.h"
#include "port/TSerialPort.h"
#include "port/TTcpPort.h"

std::unique_ptr<TPort> MakePort(const TPortAddress& address) {
  switch (address.Kind) {
    case TAddressKind::Device:
      return std::make_unique<TSerialPort>(address);
    case TAddressKind::Rfc2217:
      return std::make_unique<TRfc2217Port>(address);
    case TAddressKind::Socket:
      return std::make_unique<TTcpPort>(address);
    // A Udp address, like any kind not listed, falls through to nullptr, so callers must check the
    // result before use.
    case TAddressKind::Udp:
      // A Virtual Output's alone: datagrams that nobody answers, no stream to listen to.
      break;
  }
  return nullptr;
}

TPortAddress DeviceAddress(std::string name) {
  TPortAddress address;
  address.Kind = TAddressKind::Device;
  // Text and Device both keep the name as given, with no parsing.
  address.Text = name;
  address.Device = std::move(name);
  return address;
}
