#pragma once

// The serial ports that the system knows of, for a choice of ports and for a message that says
// which exist. A port that nobody lists, such as a pseudo-terminal, can still be opened by name.

#include <string>
#include <vector>

// One serial port.
struct TPortName {
  std::string Name;         // The device a TSerialPort opens: "/dev/ttyUSB0", "COM3".
  std::string Description;  // What else the system says of it, or empty: on Linux its name in
                            // /dev/serial/by-id ("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"),
                            // on Windows its device ("\Device\VCP0").

  friend bool operator==(const TPortName&, const TPortName&) = default;
};

// Returns the serial ports of the system, by name in natural order (COM2 before COM10): on Linux
// /dev/ttyUSB*, /dev/ttyACM*, the /dev/ttyS* that have a UART, and whatever /dev/serial/by-id
// names; on Windows the ports of the registry's list HARDWARE\DEVICEMAP\SERIALCOMM.
std::vector<TPortName> ListSerialPorts();

#ifndef _WIN32
// Returns the serial ports as ListSerialPorts does on Linux, with the device folder "devFolder"
// for /dev and "ttyClassFolder" for /sys/class/tty.
std::vector<TPortName> ListSerialPortsIn(const std::string& devFolder,
                                         const std::string& ttyClassFolder);
#endif
