#pragma once

// The one place that knows every kind of port: the class behind TPort for each kind of address.
// A new kind of port is a class of its own in port/ and one case here.

#include <memory>
#include <string>

#include "calc/PortAddress.h"
#include "port/TPort.h"

// Returns a closed port for "address": a TSerialPort for a device of this machine, a TRfc2217Port
// for rfc2217://, a TTcpPort for socket:// and /dev/tcp/; none for /dev/udp/, which only a Virtual
// Output of the Miniserver sends to.
std::unique_ptr<TPort> MakePort(const TPortAddress& address);

// Returns the address of the device "name" of this machine ("/dev/ttyUSB0", "COM3"), as the list
// of ports and the tests give it: a name taken as it is.
TPortAddress DeviceAddress(std::string name);
