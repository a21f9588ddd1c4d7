#pragma once

// The serial ports that the system knows of, for a choice of ports and for a message that says
// which exist. A port that nobody lists, such as a pseudo-terminal, can still be opened by name.

#include <string>
#include <vector>

// One serial port.
struct TPortName {
  std::string Name;  // The device a TSerialPort opens: "/dev/ttyUSB0", "COM3".
  // What the system calls it, or empty: on Linux a USB adapter's maker and product as it reports
  // them ("FTDI FT232R USB UART"), on Windows the device as the Device Manager names it ("USB
  // Serial Port (COM5)").
  std::string Description;
  // Linux: its name in /dev/serial/by-id, which stays the same whichever socket the adapter is
  // plugged into ("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"), or empty.
  std::string StableName;
  bool Usb = false;  // A USB adapter, rather than a port built into the computer.

  friend bool operator==(const TPortName&, const TPortName&) = default;
};

// Returns the serial ports of the system, the USB adapters first, each part by name in natural
// order (COM2 before COM10): on Linux /dev/ttyUSB*, /dev/ttyACM*, the /dev/ttyS* that have a UART,
// and whatever /dev/serial/by-id names, described from /sys/class/tty; on Windows the ports of
// the registry's list HARDWARE\DEVICEMAP\SERIALCOMM, described by the Device Manager's class
// "Ports" (SetupAPI).
std::vector<TPortName> ListSerialPorts();

#ifndef _WIN32
// Returns the serial ports as ListSerialPorts does on Linux, with the device folder "devFolder"
// for /dev and "ttyClassFolder" for /sys/class/tty.
std::vector<TPortName> ListSerialPortsIn(const std::string& devFolder,
                                         const std::string& ttyClassFolder);
#endif
