#include "port/MakePort.h"

#include <utility>

#include "port/TSerialPort.h"

std::unique_ptr<TPort> MakePort(const TPortAddress& address) {
  switch (address.Kind) {
    case TAddressKind::Device:
      return std::make_unique<TSerialPort>(address);
    case TAddressKind::Rfc2217:
    case TAddressKind::Socket:
    case TAddressKind::Udp:
      break;
  }
  return nullptr;
}

TPortAddress DeviceAddress(std::string name) {
  TPortAddress address;
  address.Kind = TAddressKind::Device;
  address.Text = name;
  address.Device = std::move(name);
  return address;
}
