#include "port/TTcpConnection.h"

// On Windows asio.hpp brings winsock2.h, which must precede windows.h and mstcpip.h below.
#include <algorithm>
#include <asio.hpp>
#include <atomic>
#include <cctype>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <mstcpip.h>
#endif

#include "calc/FrameStream.h"
#include "calc/SerialSettings.h"

namespace {

using asio::ip::tcp;

// Keepalive: the first probe after this many seconds without traffic, then one every
// kKeepAliveInterval, and the connection given up after kKeepAliveProbes unanswered.
constexpr int kKeepAliveIdle = 10;
constexpr int kKeepAliveInterval = 5;
constexpr int kKeepAliveProbes = 3;
// Written bytes that the gateway has not acknowledged after this many milliseconds end the
// connection, rather than the system's retries of a quarter of an hour.
constexpr int kUnacknowledgedLimitMs = 30000;

// What Asio says of an error number that the system has no words for.
constexpr std::string_view kAsioNoMessage = "asio.system error";

// How many bytes one read takes while the connection is shut.
constexpr std::size_t kShutReadSize = 512;

// What a lookup in its own thread hands back; shared, as the port may stop waiting for it.
struct TLookup {
  std::vector<tcp::endpoint> Endpoints;
  std::error_code Code;
  bool Done = false;       // Set in the io thread.
  bool Abandoned = false;  // The port stopped waiting: the deadline or Interrupt.
};

// Whether "code" says that no address of this machine can reach the gateway's: EADDRNOTAVAIL, on
// Windows WSAEADDRNOTAVAIL, which Asio names neither.
bool AddressNotAvailable(const std::error_code& code) {
#ifdef _WIN32
  return code.category() == asio::system_category() && code.value() == WSAEADDRNOTAVAIL;
#else
  return code == std::errc::address_not_available;
#endif
}

// The kind of an error of finding the host or connecting to it. Asio's errors are those of the
// system: on Windows WSAECONNREFUSED, WSAENETUNREACH, WSAEHOSTUNREACH, WSAENETDOWN,
// WSAEAFNOSUPPORT and WSAETIMEDOUT.
TPortErrorKind ConnectErrorKind(const std::error_code& code) {
  if (code == asio::error::connection_refused) return TPortErrorKind::ConnectionRefused;
  if (code == asio::error::network_unreachable || code == asio::error::host_unreachable ||
      code == asio::error::network_down || AddressNotAvailable(code) ||
      code == asio::error::address_family_not_supported) {
    return TPortErrorKind::Unreachable;
  }
  if (code == asio::error::timed_out) return TPortErrorKind::ConnectTimedOut;
  return TPortErrorKind::Other;
}

// The kind of an error of reading or writing an open connection; on Windows WSAECONNRESET,
// WSAECONNABORTED, WSAENOTCONN, WSAESHUTDOWN, WSAETIMEDOUT, WSAENETRESET and the like.
TPortErrorKind TransferErrorKind(const std::error_code& code) {
  if (code == asio::error::eof || code == asio::error::connection_reset ||
      code == asio::error::connection_aborted || code == asio::error::broken_pipe ||
      code == asio::error::not_connected || code == asio::error::bad_descriptor ||
      code == asio::error::shut_down || code == asio::error::timed_out ||
      code == asio::error::network_reset || code == asio::error::host_unreachable ||
      code == asio::error::network_unreachable) {
    return TPortErrorKind::Vanished;
  }
  return TPortErrorKind::Other;
}

// Sets an integer option of the socket, if the system has it; a system without it keeps its own.
template <int Level, int Name>
void SetIntegerOption(tcp::socket& socket, int value) {
  std::error_code ignored;
  socket.set_option(asio::detail::socket_option::integer<Level, Name>(value), ignored);
}

void SetUpSocket(tcp::socket& socket) {
  std::error_code ignored;
  socket.set_option(tcp::no_delay(true), ignored);
  socket.set_option(asio::socket_base::keep_alive(true), ignored);
#ifdef _WIN32
  // Windows sets the times by WSAIoctl, and always sends 10 probes.
  tcp_keepalive times{1, kKeepAliveIdle * 1000, kKeepAliveInterval * 1000};
  DWORD returned = 0;
  ::WSAIoctl(socket.native_handle(), SIO_KEEPALIVE_VALS, &times, sizeof times, nullptr, 0,
             &returned, nullptr, nullptr);
#elif defined(TCP_KEEPIDLE) && defined(TCP_KEEPINTVL) && defined(TCP_KEEPCNT)
  SetIntegerOption<IPPROTO_TCP, TCP_KEEPIDLE>(socket, kKeepAliveIdle);
  SetIntegerOption<IPPROTO_TCP, TCP_KEEPINTVL>(socket, kKeepAliveInterval);
  SetIntegerOption<IPPROTO_TCP, TCP_KEEPCNT>(socket, kKeepAliveProbes);
#endif
#ifdef TCP_USER_TIMEOUT
  SetIntegerOption<IPPROTO_TCP, TCP_USER_TIMEOUT>(socket, kUnacknowledgedLimitMs);
#endif
}

}  // namespace

std::chrono::microseconds NetworkFrameGap(const TSerialSettings& settings) {
  return std::max<std::chrono::microseconds>(FrameGap(settings), kNetworkFrameGap);
}

struct TTcpConnection::TImpl {
  // Shared with the threads of lookups, which hand their results over through it and may outlive
  // the connection.
  std::shared_ptr<asio::io_context> io = std::make_shared<asio::io_context>();
  tcp::socket socket{*io};
  TPortAddress address;
  // Set by Interrupt, taken by the operation it ends.
  std::atomic<bool> interrupted{false};
  // Ends the operation that waits in io; set only while one does, and touched only by the thread
  // that runs io.
  std::function<void()> cancel;
  // Whether bytes were counted for the line since the connection was made, and when the line is
  // free again, once they have had their time on it.
  bool counted = false;
  TBusTime lineFree;

  // Runs io until "done" or "deadline"; then ends what waits with "cancel" and runs io until it
  // has ended.
  void RunUntil(const bool& done, TBusTime deadline) {
    io->restart();
    while (!done && io->run_one_until(deadline) > 0) {
    }
    if (!done && cancel) cancel();
    io->restart();
    while (!done && io->run_one() > 0) {
    }
    cancel = nullptr;
  }

  // Ends the socket's operation that waits.
  void CancelSocket() {
    cancel = [this] {
      std::error_code ignored;
      socket.cancel(ignored);
    };
  }

  std::error_code Lookup(TBusTime deadline, std::vector<tcp::endpoint>& endpoints);
  std::error_code ConnectTo(const tcp::endpoint& endpoint, TBusTime deadline);
};

// The host's addresses: an address as it is, a name looked up in a thread of its own, waited for
// until "deadline" (host_not_found_try_again) or Interrupt (operation_aborted);
// resource_unavailable_try_again when no thread can be started.
std::error_code TTcpConnection::TImpl::Lookup(TBusTime deadline,
                                              std::vector<tcp::endpoint>& endpoints) {
  std::error_code code;
  const asio::ip::address literal = asio::ip::make_address(address.Host, code);
  if (!code) {
    endpoints = {tcp::endpoint(literal, address.Port)};
    return {};
  }
  auto lookup = std::make_shared<TLookup>();
  try {
    std::thread([io = io, lookup, host = address.Host, port = std::to_string(address.Port)] {
      asio::io_context own;
      tcp::resolver resolver(own);
      std::error_code found;
      const tcp::resolver::results_type results = resolver.resolve(host, port, found);
      std::vector<tcp::endpoint> addresses;
      for (const auto& result : results) addresses.push_back(result.endpoint());
      asio::post(*io, [lookup, addresses = std::move(addresses), found] {
        if (lookup->Abandoned) return;
        lookup->Endpoints = addresses;
        lookup->Code = found;
        lookup->Done = true;
      });
    }).detach();
  } catch (const std::system_error&) {
    return std::make_error_code(std::errc::resource_unavailable_try_again);
  }
  {
    // Keeps io waiting for the lookup's result, which nothing in io stands for until it comes.
    const auto guard = asio::make_work_guard(*io);
    cancel = [lookup] {
      lookup->Abandoned = true;
      lookup->Done = true;
    };
    RunUntil(lookup->Done, deadline);
  }
  if (lookup->Abandoned) {
    if (interrupted) return asio::error::operation_aborted;
    return asio::error::host_not_found_try_again;
  }
  if (!lookup->Code && lookup->Endpoints.empty()) return asio::error::host_not_found;
  endpoints = std::move(lookup->Endpoints);
  return lookup->Code;
}

std::error_code TTcpConnection::TImpl::ConnectTo(const tcp::endpoint& endpoint, TBusTime deadline) {
  std::error_code code;
  socket.close(code);
  socket.open(endpoint.protocol(), code);
  if (code) return code;
  bool done = false;
  socket.async_connect(endpoint, [&](const std::error_code& result) {
    code = result;
    done = true;
  });
  CancelSocket();
  RunUntil(done, deadline);
  std::error_code ignored;
  if (code) {
    socket.close(ignored);
  } else {
    SetUpSocket(socket);
  }
  return code;
}

TTcpConnection::TTcpConnection(const TPortAddress& address) : impl_(std::make_unique<TImpl>()) {
  impl_->address = address;
}

TTcpConnection::~TTcpConnection() { Close(); }

std::optional<TPortError> TTcpConnection::Connect(TBusTime deadline) {
  Close();
  impl_->counted = false;
  if (TakeInterrupt()) return Interrupted(TPortAction::Open);
  std::vector<tcp::endpoint> endpoints;
  std::error_code code = impl_->Lookup(deadline, endpoints);
  if (code == asio::error::operation_aborted) {
    TakeInterrupt();
    return Interrupted(TPortAction::Open);
  }
  if (code == std::errc::resource_unavailable_try_again) {
    return Error(TPortErrorKind::Other, TPortAction::Open, code);
  }
  if (code) return Error(TPortErrorKind::UnknownHost, TPortAction::Open, code);
  // Each address in turn, the time shared; the error of the last counts.
  for (const tcp::endpoint& endpoint : endpoints) {
    code = impl_->ConnectTo(endpoint, deadline);
    if (!code || code == asio::error::operation_aborted) break;
  }
  if (!code) return std::nullopt;
  if (code == asio::error::operation_aborted) {
    if (TakeInterrupt()) return Interrupted(TPortAction::Open);
    return DeadlinePassed(TPortErrorKind::ConnectTimedOut, TPortAction::Open);
  }
  return Error(ConnectErrorKind(code), TPortAction::Open, code);
}

void TTcpConnection::Close() {
  std::error_code ignored;
  impl_->socket.shutdown(tcp::socket::shutdown_both, ignored);
  impl_->socket.close(ignored);
}

void TTcpConnection::CountForLine(const TSerialSettings& settings, std::size_t count) {
  impl_->lineFree = std::max(impl_->lineFree, TBusClock::now()) + TransmitTime(settings, count);
  impl_->counted = true;
}

void TTcpConnection::CloseAfterLine() {
  if (impl_->counted) {
    const TBusTime lineDone = impl_->lineFree + kNetworkFrameGap;
    Shut(lineDone, lineDone + kNetworkCloseWait);
  }
  impl_->counted = false;
  Close();
  TakeInterrupt();
}

void TTcpConnection::Shut(TBusTime lineDone, TBusTime deadline) {
  std::uint8_t away[kShutReadSize];
  // Reads away until "until"; false when the connection ended or Interrupt came.
  const auto readAway = [this, &away](TBusTime until) {
    while (IsOpen() && !impl_->interrupted) {
      const TPortRead read = Read(away, until);
      if (read.Error || read.Interrupted) return false;
      if (read.Count == 0) return true;
    }
    return false;
  };
  if (readAway(lineDone)) {
    std::error_code code;
    impl_->socket.shutdown(tcp::socket::shutdown_send, code);
    if (!code) readAway(deadline);
  }
  Close();
}

bool TTcpConnection::IsOpen() const { return impl_->socket.is_open(); }

std::optional<TPortError> TTcpConnection::Write(std::span<const std::uint8_t> bytes,
                                                TBusTime deadline, TPortAction action) {
  if (TakeInterrupt()) return Interrupted(action);
  bool done = false;
  std::error_code code;
  asio::async_write(impl_->socket, asio::buffer(bytes.data(), bytes.size()),
                    [&](const std::error_code& result, std::size_t) {
                      code = result;
                      done = true;
                    });
  impl_->CancelSocket();
  impl_->RunUntil(done, deadline);
  if (code == asio::error::operation_aborted) {
    if (TakeInterrupt()) return Interrupted(action);
    return DeadlinePassed(TPortErrorKind::TimedOut, action);
  }
  if (code) return Error(TransferErrorKind(code), action, code);
  return std::nullopt;
}

TPortRead TTcpConnection::Read(std::span<std::uint8_t> buffer, TBusTime deadline) {
  TPortRead read;
  if (TakeInterrupt()) {
    read.Interrupted = true;
    read.Time = TBusClock::now();
    return read;
  }
  bool done = false;
  std::error_code code;
  impl_->socket.async_read_some(asio::buffer(buffer.data(), buffer.size()),
                                [&](const std::error_code& result, std::size_t count) {
                                  read.Time = TBusClock::now();
                                  read.Count = count;
                                  code = result;
                                  done = true;
                                });
  impl_->CancelSocket();
  impl_->RunUntil(done, deadline);
  read.Interrupted = TakeInterrupt();
  if (code == asio::error::operation_aborted || read.Interrupted) {
    // The deadline passed, or Interrupt ended the read; the time is the read's end.
    return read;
  }
  if (code) {
    read.Error = Error(TransferErrorKind(code), TPortAction::Read, code);
  } else if (read.Count == 0) {
    read.Error = Error(TPortErrorKind::Vanished, TPortAction::Read, asio::error::eof);
  }
  return read;
}

std::optional<TPortError> TTcpConnection::Drain() {
  if (TakeInterrupt()) return Interrupted(TPortAction::Drain);
  if (!IsOpen()) {
    return Error(TPortErrorKind::Vanished, TPortAction::Drain,
                 std::make_error_code(std::errc::bad_file_descriptor));
  }
  return std::nullopt;
}

void TTcpConnection::Interrupt() {
  impl_->interrupted = true;
  // Ends only an operation that waits while the interrupt is still to be taken: one that a later
  // operation has taken already leaves the operation after that alone.
  asio::post(*impl_->io, [impl = impl_.get()] {
    if (impl->interrupted && impl->cancel) impl->cancel();
  });
}

bool TTcpConnection::TakeInterrupt() { return impl_->interrupted.exchange(false); }

TPortError TTcpConnection::Error(TPortErrorKind kind, TPortAction action,
                                 const std::error_code& code) const {
  TPortError error;
  error.Kind = kind;
  error.Action = action;
  error.Port = impl_->address.Text;
  error.Reason = code.message();
  error.Code = code.value();
  // The end of the stream is no error of the system's, and Asio's "End of file" says little.
  if (code == asio::error::eof) {
    error.Reason = "the gateway closed the connection";
    error.Code = 0;
  }
  // Windows ends its messages with a full stop and a line break; the front ends go on after it.
  while (!error.Reason.empty() && (error.Reason.back() == '.' ||
                                   std::isspace(static_cast<unsigned char>(error.Reason.back())))) {
    error.Reason.pop_back();
  }
  // Asio's words where the system has none for the number (Wine for some of Winsock's).
  if (error.Reason == kAsioNoMessage) error.Reason = "system error " + std::to_string(code.value());
  return error;
}

TPortError TTcpConnection::Interrupted(TPortAction action) const {
  return Error(TPortErrorKind::Interrupted, action,
               std::make_error_code(std::errc::operation_canceled));
}

TPortError TTcpConnection::DeadlinePassed(TPortErrorKind kind, TPortAction action) const {
  TPortError error = Error(kind, action, std::make_error_code(std::errc::timed_out));
  error.Reason.clear();
  return error;
}
