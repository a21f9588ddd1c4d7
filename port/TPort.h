#pragma once

// A port to the bus: a byte stream with the settings of a serial line, whatever carries it. Every
// kind of port is one class behind this interface, in a file of its own in port/ (TSerialPort, a
// device of this machine; the gateways on the network beside it), and MakePort (port/MakePort.h)
// picks the kind by the address. The listener, the command line and the windows see only this:
//
//   std::unique_ptr<TPort> port = MakePort(address);
//   if (const auto error = port->Open(settings)) ... say why, by error->Kind
//   WriteFrame(*port, bytes);                       // port/WriteFrame.h
//   TPortRead read = port->Read(buffer, deadline);  // bytes, or the deadline passed, or an error
//
// One thread uses a port: the command line its main thread, a window the worker thread that owns
// it. Interrupt alone may be called from any other thread: it ends what the port is doing (opening,
// reading, writing, waiting for bytes to leave) at once, so that a window closes without waiting.
// Failures come back as a TPortError whose kind the front ends switch on, with the system's own
// reason; each front end words them in one place: the command line in cli/PortSupport, the
// windows in ui/ReasonText.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "calc/BusTime.h"
#include "calc/PortAddress.h"
#include "calc/SerialSettings.h"

enum class TPortErrorKind {
  NoSuchPort,        // Nothing of that name.
  PermissionDenied,  // The user may not open it; on Linux, one not in the group "dialout".
  Busy,              // Another program holds it; on Windows, what "access denied" means for a port.
  SettingRefused,    // The port or gateway refuses a setting of the line (Setting), or is no
                     // serial port.
  Vanished,          // It went away while open: an adapter unplugged, a connection closed or reset.
  TimedOut,          // Written bytes did not leave within their time.
  UnknownHost,       // The name of the gateway is known to no name server.
  ConnectionRefused,  // Nothing listens at the gateway's port.
  Unreachable,        // No route to the gateway's network or host.
  ConnectTimedOut,    // The gateway did not answer the connection in time.
  NoNegotiation,      // The gateway did not answer the RFC 2217 negotiation in time, or refused it.
  Interrupted,        // Interrupt ended an open, a write or a drain: nothing failed, it was asked.
  Other,              // Anything else; Reason says what.
};

// What the port was doing when it failed.
enum class TPortAction { Open, Configure, Read, Write, Drain, SetRts };

// The setting of the line a port refused.
enum class TPortSetting { None, BaudRate, DataBits, Parity, StopBits, FlowControl };

// Why a port failed.
struct TPortError {
  TPortErrorKind Kind = TPortErrorKind::Other;
  TPortAction Action = TPortAction::Open;
  TPortSetting Setting = TPortSetting::None;  // SettingRefused: which, when one is known.
  std::string Port;                           // The address of the port, as given.
  std::string Reason;                         // The system's words, e.g. "Permission denied".
  int Code = 0;  // The system's error number: errno, or on Windows GetLastError().
  // SettingRefused by a gateway that answered with another value: that value ("4800"), else empty.
  std::string Answered;

  friend bool operator==(const TPortError&, const TPortError&) = default;
};

// How request-to-send follows what a port sends.
enum class TRtsControl : std::uint8_t {
  Off,     // The port leaves the line alone.
  Driver,  // The driver raises it for each piece sent and drops it once its last bit has left.
  Manual,  // The port raises it before each Write and drops it at the end of the next Drain.
};

// What one read gives.
struct TPortRead {
  std::size_t Count = 0;     // How many bytes were read into the buffer; 0 when none came in time.
  TBusTime Time;             // When they arrived, or when the read ended without them.
  bool Interrupted = false;  // Interrupt ended the read.
  std::optional<TPortError> Error;  // The read failed; the port is to be closed.
};

// A port; closed until Open succeeds, and closed again when destroyed.
class TPort {
 public:
  virtual ~TPort() = default;
  TPort() = default;
  TPort(const TPort&) = delete;
  TPort& operator=(const TPort&) = delete;

  // Opens the port at its address with "settings" (8 data bits, no flow control), for this
  // program alone where the kind allows, and drops whatever it received before. Returns why it
  // cannot; the port then stays closed. Interrupt ends an open that waits (a device that is slow
  // to open, a connection, a negotiation) as a failure of kind Interrupted.
  virtual std::optional<TPortError> Open(const TSerialSettings& settings) = 0;

  // Closes the port, and forgets an Interrupt that has ended nothing yet; nothing else when it is
  // closed.
  virtual void Close() = 0;

  virtual bool IsOpen() const = 0;
  // The address the port was made for, as given.
  virtual const TPortAddress& Address() const = 0;
  // The settings of the last Open.
  virtual const TSerialSettings& Settings() const = 0;
  // Whether the settings of the line reach the line: false for raw TCP, whose gateway keeps its
  // own.
  virtual bool SetsLine() const = 0;

  // The pause between two bytes that ends a partial frame read from this port: the time of a few
  // characters on the line, and at least what the way to the line may hold bytes back (an
  // adapter's packets, a network's).
  virtual std::chrono::microseconds FrameGap() const = 0;

  // Writes "bytes", waiting until the port has taken them all or "deadline" has passed (TimedOut).
  // Returns why it fails; Interrupted when Interrupt ended it.
  virtual std::optional<TPortError> Write(std::span<const std::uint8_t> bytes,
                                          TBusTime deadline) = 0;

  // Waits until the bytes written have left the port, or "deadline" has passed (TimedOut).
  // Returns why it fails; Interrupted when Interrupt ended it.
  virtual std::optional<TPortError> Drain(TBusTime deadline) = 0;

  // Sets request-to-send while the open port sends ("on"), for an adapter that takes the direction
  // of the bus from that line, or no more; Open and Close leave it off. The driver times the line
  // where it can (Linux's RS485 mode: TRtsControl::Driver); else the port raises it before each
  // Write and drops it at the end of the Drain that follows, once the bytes' time on the line has
  // passed (TRtsControl::Manual): a guess that a USB adapter still shifting out its buffer may
  // outrun. Returns why the port cannot set the line at all (a pseudo-terminal, raw TCP): by
  // default a port has no such line.
  virtual std::optional<TPortError> SetRtsWhileSending(bool on) {
    if (!on) return std::nullopt;
    TPortError error;
    error.Action = TPortAction::SetRts;
    error.Port = Address().Text;
    error.Reason = "no such line";
    return error;
  }

  // How request-to-send follows what is sent, after the last SetRtsWhileSending.
  virtual TRtsControl RtsControl() const { return TRtsControl::Off; }

  // Reads what arrives into "buffer" (not empty), waiting until some bytes have arrived or
  // "deadline" has passed; returns them as soon as they arrive, with their time of arrival.
  virtual TPortRead Read(std::span<std::uint8_t> buffer, TBusTime deadline) = 0;

  // Ends what the port is doing at once: the read in progress as Interrupted, a write, drain or
  // open as failed with kind Interrupted; when none is in progress, the next one, unless Close
  // comes first. The one function that any thread may call.
  virtual void Interrupt() = 0;
};
