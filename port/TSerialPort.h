#pragma once

// The serial port to the bus: opened by name with the settings of the line, written to, and read
// with a deadline, each piece of bytes with its time of arrival from a steady clock. Plain C++
// over standalone Asio, without Qt, for the command line and the windows alike:
//
//   TSerialPort port;
//   if (const auto error = port.Open("/dev/ttyUSB0", settings)) ... say why, by error->Kind
//   port.Write(bytes, deadline); port.Drain();
//   TPortRead read = port.Read(buffer, deadline);  // bytes, or the deadline passed, or an error
//
// One thread uses a port: the command line its main thread, a window the worker thread that owns
// it. Interrupt alone may be called from any other thread, to end a read at once, so that a window
// stops its worker promptly. Failures come back as a TPortError whose kind the front ends switch
// on, with the system's own reason.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "calc/SerialSettings.h"

// The clock of deadlines and of the time of arrival of bytes; it never goes back.
using TPortClock = std::chrono::steady_clock;
using TPortTime = TPortClock::time_point;

enum class TPortErrorKind {
  NoSuchPort,        // Nothing of that name.
  PermissionDenied,  // The user may not open it; on Linux, one not in the group "dialout".
  Busy,              // Another program holds it; on Windows, what "access denied" means for a port.
  SettingRefused,    // The port refuses a setting of the line (Setting), or is no serial port.
  Vanished,          // It went away while open: an adapter unplugged, the other end closed.
  TimedOut,          // Written bytes did not leave within their time.
  Other,             // Anything else; Reason says what.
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
  std::string Port;                           // The name of the port, as given.
  std::string Reason;                         // The system's words, e.g. "Permission denied".
  int Code = 0;  // The system's error number: errno, or on Windows GetLastError().

  friend bool operator==(const TPortError&, const TPortError&) = default;
};

// What one read gives.
struct TPortRead {
  std::size_t Count = 0;     // How many bytes were read into the buffer; 0 when none came in time.
  TPortTime Time;            // When they arrived, or when the read ended without them.
  bool Interrupted = false;  // Interrupt ended the read.
  std::optional<TPortError> Error;  // The read failed; the port is to be closed.
};

// A serial port; closed until Open succeeds, and closed again when destroyed.
class TSerialPort {
 public:
  TSerialPort();
  ~TSerialPort();
  TSerialPort(const TSerialPort&) = delete;
  TSerialPort& operator=(const TSerialPort&) = delete;

  // Opens the port "name" ("/dev/ttyUSB0", "COM3") for this program alone, sets "settings" with
  // 8 data bits and no flow control, and drops whatever it received before. Returns why it
  // cannot; the port then stays closed.
  std::optional<TPortError> Open(const std::string& name, const TSerialSettings& settings);

  // Closes the port; nothing when it is closed.
  void Close();

  bool IsOpen() const;
  const std::string& Name() const;
  const TSerialSettings& Settings() const;

  // Writes "bytes" to the port, waiting until the system has taken them all or "deadline" has
  // passed (TimedOut). Returns why it fails.
  std::optional<TPortError> Write(std::span<const std::uint8_t> bytes, TPortTime deadline);

  // Waits until the bytes written have left the port. Returns why it fails.
  std::optional<TPortError> Drain();

  // Sets the request-to-send line on ("on") or off, for an adapter that takes the direction of
  // the bus from it. Returns why it cannot: a pseudo-terminal has no such line.
  std::optional<TPortError> SetRts(bool on);

  // Reads what arrives into "buffer" (not empty), waiting until some bytes have arrived or
  // "deadline" has passed; returns them as soon as they arrive, with their time of arrival.
  TPortRead Read(std::span<std::uint8_t> buffer, TPortTime deadline);

  // Ends the read in progress at once, or the next one when none is, as Interrupted. The one
  // function that any thread may call.
  void Interrupt();

 private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};
