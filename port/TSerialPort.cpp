#include "port/TSerialPort.h"

// Asio first: on Windows it brings winsock2.h, which must precede windows.h.
#include <algorithm>
#include <asio.hpp>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "calc/FrameStream.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <linux/serial.h>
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
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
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
    case ENAMETOOLONG:
    case ELOOP:
      return TPortErrorKind::NoSuchPort;
    case EACCES:
    case EPERM:
      return TPortErrorKind::PermissionDenied;
    case EBUSY:
    case EWOULDBLOCK:
      return TPortErrorKind::Busy;
    // The terminal settings of something that is no terminal; a folder is none either.
    case ENOTTY:
    case EINVAL:
    case EISDIR:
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

// The last error of the system, errno or GetLastError().
std::error_code LastError() {
#ifdef _WIN32
  return {static_cast<int>(::GetLastError()), asio::system_category()};
#else
  return {errno, asio::system_category()};
#endif
}

// What a call of the system gives: a descriptor or handle, or 0 for success; and the system's
// error, 0 for none.
struct TCallResult {
  std::intptr_t Value = -1;
  int Error = 0;
};

// A call of the system made in a thread of its own: whether it has returned and with what, and
// whether its caller stopped waiting for it.
struct TAsideCall {
  std::mutex mutex;
  std::condition_variable returned;
  bool done = false;
  bool abandoned = false;
  TCallResult result;
};

// Opens the device "device" for reading and writing, without waiting for a carrier.
TCallResult OpenDevice(const std::string& device) {
#ifdef _WIN32
  // The name of a port as Windows opens it: "\\.\COM10"; "COM1" to "COM9" need no prefix, but take
  // it.
  const std::string name = device.starts_with('\\') ? device : "\\\\.\\" + device;
  const HANDLE handle = ::CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {-1, static_cast<int>(::GetLastError())};
  return {reinterpret_cast<std::intptr_t>(handle), 0};
#else
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  return {fd, fd < 0 ? errno : 0};
#endif
}

// Closes a device that OpenDevice opened.
void CloseDevice(const TCallResult& opened) {
  if (opened.Error != 0) return;
#ifdef _WIN32
  ::CloseHandle(reinterpret_cast<HANDLE>(opened.Value));
#else
  ::close(static_cast<int>(opened.Value));
#endif
}

}  // namespace

struct TSerialPort::TImpl {
  asio::io_context io;
  asio::serial_port port{io};
  // What Drain waits on for the line's time of the bytes written, with request-to-send set.
  asio::steady_timer timer{io};
  TPortAddress address;
  TSerialSettings settings;
  // Set by Interrupt, taken by what it ends.
  std::atomic<bool> interrupted{false};
  // The call aside that the port's thread waits for, for Interrupt to wake it.
  std::mutex asideMutex;
  std::shared_ptr<TAsideCall> aside;
  // Whether bytes were written that no Drain has seen leave: Close drops them.
  bool unsent = false;
  TRtsControl rts = TRtsControl::Off;
  // Manual: whether this port set request-to-send for the bytes written since the last Drain, and
  // when their time on the line ends.
  bool rtsRaised = false;
  TBusTime rtsUntil;
#ifdef __linux__
  // The RS485 mode of the driver before this port set its own, to set again when it is done.
  std::optional<serial_rs485> rs485Before;
#endif

  TPortError Error(TPortErrorKind kind, TPortAction action, const std::error_code& code) const {
    TPortError error;
    error.Kind = kind;
    error.Action = action;
    error.Port = address.Text;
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

  // The error of what Interrupt ended while the port was doing "action".
  TPortError InterruptedError(TPortAction action) const {
    return Error(TPortErrorKind::Interrupted, action,
                 std::make_error_code(std::errc::operation_canceled));
  }

  // The error of "action" that Interrupt ended before it began, taking the request; none when
  // there is no request.
  std::optional<TPortError> TakeInterrupt(TPortAction action) {
    if (!interrupted.exchange(false)) return std::nullopt;
    return InterruptedError(action);
  }

  // What a wait that ended before its call or operation did stands for: Interrupted when Interrupt
  // ended it, else TimedOut.
  TPortError EndedError(TPortAction action) {
    if (interrupted.exchange(false)) return InterruptedError(action);
    // The port's own deadline passed, not a failure of the system: no system's words to add.
    TPortError error =
        Error(TPortErrorKind::TimedOut, action, std::make_error_code(std::errc::timed_out));
    error.Reason.clear();
    return error;
  }

  // Ends every operation that waits in "io"; what Interrupt has the port's thread do.
  void CancelWaits() {
    std::error_code ignored;
    port.cancel(ignored);
    timer.cancel();
  }

  // Runs "io" until "done" or "deadline"; then cancels what waits and runs it to its end.
  void RunUntil(const bool& done, TBusTime deadline) {
    io.restart();
    while (!done && io.run_one_until(deadline) > 0) {
    }
    if (done) return;
    CancelWaits();
    io.restart();
    while (!done && io.run_one() > 0) {
    }
  }

  // Waits until "until"; false when Interrupt ended the wait.
  bool SleepUntil(TBusTime until) {
    if (interrupted.exchange(false)) return false;
    bool done = false;
    timer.expires_at(until);
    timer.async_wait([&done](const std::error_code&) { done = true; });
    io.restart();
    while (!done && io.run_one() > 0) {
    }
    return !interrupted.exchange(false);
  }

  std::optional<TCallResult> CallAside(const std::function<TCallResult()>& call,
                                       const std::function<void(const TCallResult&)>& discard,
                                       std::optional<TBusTime> deadline);
  std::optional<TPortError> TakeDevice(const TCallResult& opened);
  std::optional<TPortError> Configure(const TSerialSettings& wanted);
  std::optional<TPortError> TakeForThisProgram();
  std::optional<TPortError> WaitUntilSent(TBusTime deadline);
  std::error_code SetRtsLine(bool on);
  std::optional<TPortError> RaiseRts(std::size_t count);
  std::optional<TPortError> LowerRts();
  bool StartRs485();
  void StopRts();
  void CloseDevice();
};

// Makes "call" in a thread of its own and waits until it returns, "deadline" passes or Interrupt
// is called. Returns its result, or none when the wait ended first; "discard" then takes the
// result once the call returns. Without a thread to be had, makes the call here.
std::optional<TCallResult> TSerialPort::TImpl::CallAside(
    const std::function<TCallResult()>& call,
    const std::function<void(const TCallResult&)>& discard, std::optional<TBusTime> deadline) {
  auto state = std::make_shared<TAsideCall>();
  try {
    std::thread([state, call, discard] {
      const TCallResult result = call();
      const std::lock_guard lock(state->mutex);
      if (state->abandoned) {
        discard(result);
        return;
      }
      state->result = result;
      state->done = true;
      state->returned.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return call();
  }
  {
    const std::lock_guard lock(asideMutex);
    aside = state;
  }
  std::unique_lock lock(state->mutex);
  const auto over = [&] { return state->done || interrupted.load(); };
  if (deadline) {
    state->returned.wait_until(lock, *deadline, over);
  } else {
    state->returned.wait(lock, over);
  }
  std::optional<TCallResult> result;
  if (state->done) {
    result = state->result;
  } else {
    state->abandoned = true;
  }
  lock.unlock();
  const std::lock_guard asideLock(asideMutex);
  aside.reset();
  return result;
}

// Gives the device "opened" the settings of a raw line, 9600 8N1 without flow control, as Asio's
// own open does, and takes it as the port.
std::optional<TPortError> TSerialPort::TImpl::TakeDevice(const TCallResult& opened) {
#ifdef _WIN32
  const HANDLE handle = reinterpret_cast<HANDLE>(opened.Value);
  DCB dcb{};
  dcb.DCBlength = sizeof(DCB);
  bool set = ::GetCommState(handle, &dcb) != FALSE;
  if (set) {
    dcb.fBinary = TRUE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    dcb.BaudRate = CBR_9600;
    dcb.ByteSize = 8;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    dcb.fParity = FALSE;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    set = ::SetCommState(handle, &dcb) != FALSE;
  }
  // Reads wait for a first byte, then return with whatever has come; writes until all is out.
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = 1;
  set = set && ::SetCommTimeouts(handle, &timeouts) != FALSE;
  using TNative = HANDLE;
#else
  const int handle = static_cast<int>(opened.Value);
  termios ios{};
  bool set = ::tcgetattr(handle, &ios) == 0;
  if (set) {
    ::cfmakeraw(&ios);
    ios.c_iflag |= IGNPAR;
    ios.c_cflag |= CREAD | CLOCAL;
    set = ::tcsetattr(handle, TCSANOW, &ios) == 0;
  }
  using TNative = int;
#endif
  std::error_code code;
  if (set) {
    port.assign(static_cast<TNative>(handle), code);
  } else {
    code = LastError();
  }
  if (!code) return std::nullopt;
  ::CloseDevice(opened);
  // A refused setting of a raw line is the device's that is no serial port.
  return Error(OpenErrorKind(code), TPortAction::Open, code);
}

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

// Waits until the bytes written have left the port.
std::optional<TPortError> TSerialPort::TImpl::WaitUntilSent(TBusTime deadline) {
#ifdef _WIN32
  // By the count of bytes the driver still holds, looked at again after their time on the line:
  // FlushFileBuffers, the system's own wait, cannot be ended by Interrupt, and under Wine it
  // sometimes never returns.
  for (;;) {
    DWORD errors = 0;
    COMSTAT status{};
    if (!::ClearCommError(port.native_handle(), &errors, &status)) {
      const std::error_code code = LastError();
      return Error(TransferErrorKind(code), TPortAction::Drain, code);
    }
    if (status.cbOutQue == 0) return std::nullopt;
    const TBusTime now = TBusClock::now();
    if (now >= deadline) return EndedError(TPortAction::Drain);
    const auto pause = std::max<std::chrono::microseconds>(std::chrono::milliseconds(1),
                                                           TransmitTime(settings, status.cbOutQue));
    if (!SleepUntil(std::min<TBusTime>(deadline, now + pause))) {
      return InterruptedError(TPortAction::Drain);
    }
  }
#else
  // By the system's own wait, tcdrain, on a copy of the descriptor in a thread of its own, which
  // Interrupt and the deadline end.
  const int copy = ::fcntl(port.native_handle(), F_DUPFD_CLOEXEC, 0);
  if (copy < 0) {
    const std::error_code code = LastError();
    return Error(TransferErrorKind(code), TPortAction::Drain, code);
  }
  const auto wait = [copy] {
    const int sent = ::tcdrain(copy);
    const TCallResult result{sent, sent == 0 ? 0 : errno};
    ::close(copy);
    return result;
  };
  const std::optional<TCallResult> result = CallAside(
      wait, [](const TCallResult&) {}, deadline);
  if (!result) return EndedError(TPortAction::Drain);
  if (result->Error == 0) return std::nullopt;
  const std::error_code code(result->Error, asio::system_category());
  return Error(TransferErrorKind(code), TPortAction::Drain, code);
#endif
}

// Sets request-to-send on or off; returns the system's error.
std::error_code TSerialPort::TImpl::SetRtsLine(bool on) {
  const auto handle = port.native_handle();
#ifdef _WIN32
  if (::EscapeCommFunction(handle, on ? SETRTS : CLRRTS)) return {};
#else
  const int line = TIOCM_RTS;
  if (::ioctl(handle, on ? TIOCMBIS : TIOCMBIC, &line) == 0) return {};
#endif
  return LastError();
}

// Manual: raises request-to-send for "count" bytes about to be written, unless it is up.
std::optional<TPortError> TSerialPort::TImpl::RaiseRts(std::size_t count) {
  const TBusTime now = TBusClock::now();
  if (!rtsRaised) {
    if (const std::error_code code = SetRtsLine(true)) {
      return Error(TransferErrorKind(code), TPortAction::SetRts, code);
    }
    rtsRaised = true;
    rtsUntil = now;
  }
  rtsUntil = std::max(rtsUntil, now) + TransmitTime(settings, count);
  return std::nullopt;
}

// Manual: drops request-to-send once it is up.
std::optional<TPortError> TSerialPort::TImpl::LowerRts() {
  if (!rtsRaised) return std::nullopt;
  rtsRaised = false;
  if (const std::error_code code = SetRtsLine(false)) {
    return Error(TransferErrorKind(code), TPortAction::SetRts, code);
  }
  return std::nullopt;
}

// Has the driver set request-to-send while it sends, where it offers an RS485 mode that does;
// whether it does now.
bool TSerialPort::TImpl::StartRs485() {
#ifdef __linux__
  const int handle = port.native_handle();
  serial_rs485 before{};
  if (::ioctl(handle, TIOCGRS485, &before) != 0) return false;
  serial_rs485 wanted = before;
  wanted.flags |= static_cast<__u32>(SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND);
  wanted.flags &= ~static_cast<__u32>(SER_RS485_RTS_AFTER_SEND);
  wanted.delay_rts_before_send = 0;
  wanted.delay_rts_after_send = 0;
  if (::ioctl(handle, TIOCSRS485, &wanted) != 0) return false;
  rs485Before = before;
  // The driver answers with what it took: one that cannot set the line as asked keeps another.
  constexpr __u32 kOnSend = SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND;
  if ((wanted.flags & kOnSend) == kOnSend && (wanted.flags & SER_RS485_RTS_AFTER_SEND) == 0) {
    return true;
  }
  StopRts();
#endif
  return false;
}

// Leaves request-to-send as it was before SetRtsWhileSending: the driver's RS485 mode as it
// found it, the line down.
void TSerialPort::TImpl::StopRts() {
#ifdef __linux__
  if (rs485Before) {
    ::ioctl(port.native_handle(), TIOCSRS485, &*rs485Before);
    rs485Before.reset();
  }
#endif
  (void)LowerRts();
  rts = TRtsControl::Off;
}

// Closes the device, leaving a request of Interrupt for what comes next.
void TSerialPort::TImpl::CloseDevice() {
  if (!port.is_open()) {
    rts = TRtsControl::Off;
    return;
  }
  StopRts();
  // What was written and has not left is dropped: closing a terminal would wait for it, as long
  // as an adapter that does not send it takes. Bytes that left stay: a pseudo-terminal would drop
  // them from its other end before it has read them.
  if (unsent) {
#ifdef _WIN32
    ::PurgeComm(port.native_handle(), PURGE_TXABORT | PURGE_TXCLEAR);
#else
    ::tcflush(port.native_handle(), TCOFLUSH);
#endif
  }
  unsent = false;
#ifndef _WIN32
  // The exclusive mode outlives this program on a pseudo-terminal whose other side stays open.
  ::ioctl(port.native_handle(), TIOCNXCL);
#endif
  std::error_code ignored;
  port.close(ignored);
}

TSerialPort::TSerialPort(TPortAddress address) : impl_(std::make_unique<TImpl>()) {
  impl_->address = std::move(address);
}

TSerialPort::~TSerialPort() { Close(); }

std::optional<TPortError> TSerialPort::Open(const TSerialSettings& settings) {
  impl_->CloseDevice();
  impl_->settings = settings;
  if (auto error = impl_->TakeInterrupt(TPortAction::Open)) return error;
  const std::string device = impl_->address.Device;
  if (device.empty()) {
    return impl_->Error(TPortErrorKind::NoSuchPort, TPortAction::Open,
                        std::make_error_code(std::errc::no_such_file_or_directory));
  }
  // A device may take long to open (a radio link, an adapter that hangs): opened aside, so that
  // Interrupt ends the wait, and closed there if it opens after all.
  const std::optional<TCallResult> opened =
      impl_->CallAside([device] { return OpenDevice(device); }, ::CloseDevice, std::nullopt);
  if (!opened) return impl_->EndedError(TPortAction::Open);
  if (opened->Error != 0) {
    const std::error_code code(opened->Error, asio::system_category());
    return impl_->Error(OpenErrorKind(code), TPortAction::Open, code);
  }
  std::optional<TPortError> error = impl_->TakeDevice(*opened);
  if (error) return error;
  error = impl_->TakeForThisProgram();
  if (!error) error = impl_->Configure(settings);
  if (error) impl_->CloseDevice();
  return error;
}

void TSerialPort::Close() {
  impl_->CloseDevice();
  impl_->interrupted = false;
}

bool TSerialPort::IsOpen() const { return impl_->port.is_open(); }

const TPortAddress& TSerialPort::Address() const { return impl_->address; }

const TSerialSettings& TSerialPort::Settings() const { return impl_->settings; }

std::chrono::microseconds TSerialPort::FrameGap() const { return ::FrameGap(impl_->settings); }

std::optional<TPortError> TSerialPort::Write(std::span<const std::uint8_t> bytes,
                                             TBusTime deadline) {
  if (auto error = impl_->TakeInterrupt(TPortAction::Write)) return error;
  impl_->unsent = true;
  if (impl_->rts == TRtsControl::Manual) {
    if (auto error = impl_->RaiseRts(bytes.size())) return error;
  }
  bool done = false;
  std::error_code code;
  asio::async_write(impl_->port, asio::buffer(bytes.data(), bytes.size()),
                    [&](const std::error_code& result, std::size_t) {
                      code = result;
                      done = true;
                    });
  impl_->RunUntil(done, deadline);
  std::optional<TPortError> error;
  if (code == asio::error::operation_aborted) {
    error = impl_->EndedError(TPortAction::Write);
  } else if (code) {
    error = impl_->Error(TransferErrorKind(code), TPortAction::Write, code);
  }
  if (error) (void)impl_->LowerRts();
  return error;
}

std::optional<TPortError> TSerialPort::Drain(TBusTime deadline) {
  std::optional<TPortError> error = impl_->TakeInterrupt(TPortAction::Drain);
  if (!error) error = impl_->WaitUntilSent(deadline);
  if (!error) impl_->unsent = false;
  // The last bytes may still be on their way through an adapter when the system has let them go.
  if (!error && impl_->rtsRaised) {
    const TBusTime lastBit = impl_->rtsUntil + TransmitTime(impl_->settings, 1);
    if (!impl_->SleepUntil(lastBit)) error = impl_->InterruptedError(TPortAction::Drain);
  }
  std::optional<TPortError> lowered = impl_->LowerRts();
  return error ? error : lowered;
}

std::optional<TPortError> TSerialPort::SetRtsWhileSending(bool on) {
  impl_->StopRts();
  if (!on) return std::nullopt;
  if (!IsOpen()) {
    return impl_->Error(TPortErrorKind::Other, TPortAction::SetRts,
                        std::make_error_code(std::errc::bad_file_descriptor));
  }
  if (impl_->StartRs485()) {
    impl_->rts = TRtsControl::Driver;
    return std::nullopt;
  }
  // The line rests down; a port without it says so here rather than at the first frame.
  if (const std::error_code code = impl_->SetRtsLine(false)) {
    return impl_->Error(TPortErrorKind::Other, TPortAction::SetRts, code);
  }
  impl_->rts = TRtsControl::Manual;
  return std::nullopt;
}

TRtsControl TSerialPort::RtsControl() const { return impl_->rts; }

TPortRead TSerialPort::Read(std::span<std::uint8_t> buffer, TBusTime deadline) {
  TPortRead read;
  if (impl_->interrupted.exchange(false)) {
    read.Interrupted = true;
    read.Time = TBusClock::now();
    return read;
  }
  bool done = false;
  std::error_code code;
  impl_->port.async_read_some(asio::buffer(buffer.data(), buffer.size()),
                              [&](const std::error_code& result, std::size_t count) {
                                read.Time = TBusClock::now();
                                read.Count = count;
                                code = result;
                                done = true;
                              });
  impl_->RunUntil(done, deadline);
  if (code == asio::error::operation_aborted) {
    // The deadline passed, or Interrupt ended the read; the time is the read's end.
    read.Interrupted = impl_->interrupted.exchange(false);
    return read;
  }
  if (code) {
    read.Error = impl_->Error(TransferErrorKind(code), TPortAction::Read, code);
  } else if (read.Count == 0) {
    // A read that ends without a byte and without an error: the end of the stream.
    read.Error = impl_->Error(TPortErrorKind::Vanished, TPortAction::Read, asio::error::eof);
  }
  return read;
}

void TSerialPort::Interrupt() {
  impl_->interrupted = true;
  {
    const std::lock_guard lock(impl_->asideMutex);
    if (impl_->aside) {
      const std::lock_guard callLock(impl_->aside->mutex);
      impl_->aside->returned.notify_all();
    }
  }
  // Cancels what waits in the port's thread, unless what the request was for has taken it by then:
  // a request left in io from before does nothing.
  asio::post(impl_->io, [impl = impl_.get()] {
    if (impl->interrupted) impl->CancelWaits();
  });
}
