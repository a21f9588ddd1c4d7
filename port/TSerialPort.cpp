#include "port/TSerialPort.h"

// Asio first: on Windows it brings winsock2.h, which must precede windows.h.
#include <asio.hpp>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace {

using asio::serial_port_base;

// The kind of an error of opening a port.
TPortErrorKind OpenErrorKind(const std::error_code& code) {
  if (code.category() != asio::system_category()) return TPortErrorKind::Other;
  switch (code.value()) {
#ifdef _WIN32
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return TPortErrorKind::NoSuchPort;
    // Windows opens a port for one program at a time: access is denied while another holds it.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return TPortErrorKind::Busy;
    // The serial settings of a device that is no serial port.
    case ERROR_INVALID_HANDLE:
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED:
      return TPortErrorKind::SettingRefused;
#else
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR:
      return TPortErrorKind::NoSuchPort;
    case EACCES:
    case EPERM:
      return TPortErrorKind::PermissionDenied;
    case EBUSY:
    case EWOULDBLOCK:
      return TPortErrorKind::Busy;
    // The terminal settings of something that is no terminal.
    case ENOTTY:
    case EINVAL:
      return TPortErrorKind::SettingRefused;
#endif
    default:
      return TPortErrorKind::Other;
  }
}

// The kind of an error of reading, writing or draining an open port.
TPortErrorKind TransferErrorKind(const std::error_code& code) {
  if (code == asio::error::eof || code == asio::error::bad_descriptor) {
    return TPortErrorKind::Vanished;
  }
  if (code.category() != asio::system_category()) return TPortErrorKind::Other;
  switch (code.value()) {
#ifdef _WIN32
    // Wine, when the terminal behind a port hangs up.
    case ERROR_BROKEN_PIPE:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEVICE_REMOVED:
    case ERROR_BAD_COMMAND:
    case ERROR_GEN_FAILURE:
    case ERROR_INVALID_HANDLE:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_ACCESS_DENIED:
    case ERROR_OPERATION_ABORTED:
#else
    // A terminal hung up: its device gone, or the master side of a pseudo-terminal closed.
    case EIO:
    case ENODEV:
    case ENXIO:
#endif
      return TPortErrorKind::Vanished;
    default:
      return TPortErrorKind::Other;
  }
}

}  // namespace

struct TSerialPort::TImpl {
  asio::io_context io;
  asio::serial_port port{io};
  std::string name;
  TSerialSettings settings;
  // Set by Interrupt, taken by the read it ends.
  std::atomic<bool> interrupted{false};
  // Whether a read is waiting in io, for the cancel that Interrupt posts: only the thread that
  // runs io touches it.
  bool reading = false;

  TPortError Error(TPortErrorKind kind, TPortAction action, const std::error_code& code) const {
    TPortError error;
    error.Kind = kind;
    error.Action = action;
    error.Port = name;
    error.Reason = code.message();
    error.Code = code.value();
    // Windows ends its messages with a full stop and a line break; the front ends go on after it.
    while (!error.Reason.empty() &&
           (error.Reason.back() == '.' ||
            std::isspace(static_cast<unsigned char>(error.Reason.back())))) {
      error.Reason.pop_back();
    }
    return error;
  }

  // Runs "io" until "done" or "deadline"; then cancels what waits and runs it to its end.
  void RunUntil(const bool& done, TPortTime deadline) {
    io.restart();
    while (!done && io.run_one_until(deadline) > 0) {
    }
    if (done) return;
    std::error_code ignored;
    port.cancel(ignored);
    io.restart();
    while (!done && io.run_one() > 0) {
    }
  }

  std::optional<TPortError> Configure(const TSerialSettings& wanted);
  std::optional<TPortError> TakeForThisProgram();
};

// Sets every setting of "wanted" in turn; the first one the port refuses says why.
std::optional<TPortError> TSerialPort::TImpl::Configure(const TSerialSettings& wanted) {
  const serial_port_base::parity::type parities[] = {serial_port_base::parity::none,
                                                     serial_port_base::parity::even,
                                                     serial_port_base::parity::odd};
  const serial_port_base::stop_bits::type stopBits[] = {serial_port_base::stop_bits::one,
                                                        serial_port_base::stop_bits::two};
  std::error_code code;
  const auto failed = [&](TPortSetting setting) -> std::optional<TPortError> {
    if (!code) return std::nullopt;
    TPortError error = Error(TPortErrorKind::SettingRefused, TPortAction::Configure, code);
    error.Setting = setting;
    return error;
  };
  port.set_option(serial_port_base::baud_rate(static_cast<unsigned>(wanted.BaudRate)), code);
  if (auto error = failed(TPortSetting::BaudRate)) return error;
  port.set_option(serial_port_base::character_size(kDataBits), code);
  if (auto error = failed(TPortSetting::DataBits)) return error;
  port.set_option(serial_port_base::parity(parities[static_cast<std::size_t>(wanted.Parity)]),
                  code);
  if (auto error = failed(TPortSetting::Parity)) return error;
  port.set_option(serial_port_base::stop_bits(stopBits[static_cast<std::size_t>(wanted.StopBits)]),
                  code);
  if (auto error = failed(TPortSetting::StopBits)) return error;
  port.set_option(serial_port_base::flow_control(serial_port_base::flow_control::none), code);
  return failed(TPortSetting::FlowControl);
}

// Keeps other programs off the port while it is open, and drops what it received before. Windows
// opens a port for one program already.
std::optional<TPortError> TSerialPort::TImpl::TakeForThisProgram() {
  const auto handle = port.native_handle();
#ifdef _WIN32
  ::PurgeComm(handle, PURGE_RXCLEAR);
#else
  // Dropped before the port is locked: what arrives once the lock shows is read.
  ::tcflush(handle, TCIFLUSH);
  // A program that locks the port as this one does finds it busy; so does one that opens it while
  // the terminal is exclusive, unless it runs as root.
  if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
    const int cause = errno;
    return Error(cause == EWOULDBLOCK ? TPortErrorKind::Busy : TPortErrorKind::Other,
                 TPortAction::Open, std::error_code(cause, asio::system_category()));
  }
  ::ioctl(handle, TIOCEXCL);
#endif
  return std::nullopt;
}

TSerialPort::TSerialPort() : impl_(std::make_unique<TImpl>()) {}

TSerialPort::~TSerialPort() { Close(); }

std::optional<TPortError> TSerialPort::Open(const std::string& name,
                                            const TSerialSettings& settings) {
  Close();
  impl_->name = name;
  impl_->settings = settings;
  std::error_code code;
  impl_->port.open(name, code);
  if (code) {
    // Asio opens a POSIX port with its terminal settings: an error of those is a refused setting.
    return impl_->Error(OpenErrorKind(code), TPortAction::Open, code);
  }
  std::optional<TPortError> error = impl_->TakeForThisProgram();
  if (!error) error = impl_->Configure(settings);
  if (error) {
    impl_->port.close(code);
    return error;
  }
  return std::nullopt;
}

void TSerialPort::Close() {
  if (!impl_->port.is_open()) return;
#ifndef _WIN32
  // The exclusive mode outlives this program on a pseudo-terminal whose other side stays open.
  ::ioctl(impl_->port.native_handle(), TIOCNXCL);
#endif
  std::error_code ignored;
  impl_->port.close(ignored);
}

bool TSerialPort::IsOpen() const { return impl_->port.is_open(); }

const std::string& TSerialPort::Name() const { return impl_->name; }

const TSerialSettings& TSerialPort::Settings() const { return impl_->settings; }

std::optional<TPortError> TSerialPort::Write(std::span<const std::uint8_t> bytes,
                                             TPortTime deadline) {
  bool done = false;
  std::error_code code;
  asio::async_write(impl_->port, asio::buffer(bytes.data(), bytes.size()),
                    [&](const std::error_code& result, std::size_t) {
                      code = result;
                      done = true;
                    });
  impl_->RunUntil(done, deadline);
  if (code == asio::error::operation_aborted) {
    return impl_->Error(TPortErrorKind::TimedOut, TPortAction::Write,
                        std::make_error_code(std::errc::timed_out));
  }
  if (code) return impl_->Error(TransferErrorKind(code), TPortAction::Write, code);
  return std::nullopt;
}

std::optional<TPortError> TSerialPort::Drain() {
  const auto handle = impl_->port.native_handle();
#ifdef _WIN32
  if (::FlushFileBuffers(handle)) return std::nullopt;
  const std::error_code code(static_cast<int>(::GetLastError()), asio::system_category());
#else
  if (::tcdrain(handle) == 0) return std::nullopt;
  const std::error_code code(errno, asio::system_category());
#endif
  return impl_->Error(TransferErrorKind(code), TPortAction::Drain, code);
}

std::optional<TPortError> TSerialPort::SetRts(bool on) {
  const auto handle = impl_->port.native_handle();
#ifdef _WIN32
  if (::EscapeCommFunction(handle, on ? SETRTS : CLRRTS)) return std::nullopt;
  const std::error_code code(static_cast<int>(::GetLastError()), asio::system_category());
#else
  const int line = TIOCM_RTS;
  if (::ioctl(handle, on ? TIOCMBIS : TIOCMBIC, &line) == 0) return std::nullopt;
  const std::error_code code(errno, asio::system_category());
#endif
  return impl_->Error(TPortErrorKind::Other, TPortAction::SetRts, code);
}

TPortRead TSerialPort::Read(std::span<std::uint8_t> buffer, TPortTime deadline) {
  TPortRead read;
  if (impl_->interrupted.exchange(false)) {
    read.Interrupted = true;
    read.Time = TPortClock::now();
    return read;
  }
  bool done = false;
  std::error_code code;
  impl_->reading = true;
  impl_->port.async_read_some(asio::buffer(buffer.data(), buffer.size()),
                              [&](const std::error_code& result, std::size_t count) {
                                read.Time = TPortClock::now();
                                read.Count = count;
                                code = result;
                                done = true;
                              });
  impl_->RunUntil(done, deadline);
  impl_->reading = false;
  if (impl_->interrupted.exchange(false)) read.Interrupted = true;
  if (code == asio::error::operation_aborted && !read.Interrupted) {
    // The deadline passed; the time is the read's end.
    return read;
  }
  if (code && !read.Interrupted) {
    read.Error = impl_->Error(TransferErrorKind(code), TPortAction::Read, code);
  } else if (!code && read.Count == 0) {
    // A read that ends without a byte and without an error: the end of the stream.
    read.Error = impl_->Error(TPortErrorKind::Vanished, TPortAction::Read, asio::error::eof);
  }
  return read;
}

void TSerialPort::Interrupt() {
  impl_->interrupted = true;
  asio::post(impl_->io, [impl = impl_.get()] {
    std::error_code ignored;
    if (impl->reading) impl->port.cancel(ignored);
  });
}
