#include "cli/MqttClient.h"

#include <mosquitto.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include "calc/ResultText.h"
#include "cli/CliSupport.h"

namespace {

// How long one pass of libmosquitto's loop waits for the socket at most, in milliseconds: a
// publish from another thread wakes it at once.
constexpr int kLoopWait = 1000;

// How long the loop goes on after Stop at most, for the broker to take the disconnection.
constexpr std::chrono::seconds kDisconnectWait{2};

// CONNACK's codes of MQTT 3.1.1 that refuse a login.
constexpr int kBadUserNameOrPassword = 4;
constexpr int kNotAuthorised = 5;

// What libmosquitto's log says before OpenSSL's reason.
constexpr std::string_view kOpenSslError = "OpenSSL Error";

// Sets up libmosquitto once for the process; it is never cleaned up, as the process ends.
void InitLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { mosquitto_lib_init(); });
}

// The reason of an OpenSSL error as libmosquitto logs it ("OpenSSL Error[0]: error:0A000086:SSL
// routines::certificate verify failed"): its last part.
std::string OpenSslReason(const std::string& line) {
  const std::size_t colon = line.rfind(':');
  if (colon == std::string::npos) return line;
  std::string reason = line.substr(colon + 1);
  const std::size_t first = reason.find_first_not_of(' ');
  return first == std::string::npos ? line : reason.substr(first);
}

}  // namespace

struct TMqttClient::TImpl {
  TMqttSettings settings;
  TMqttEvents events;
  mosquitto* client = nullptr;
  std::thread thread;

  mutable std::mutex mutex;
  std::condition_variable changed;
  bool finishing = false;  // Stop was called: no connection is made again.
  // Stop has had its last word: the loop disconnects, and ends at the latest at stopBy.
  bool disconnecting = false;
  std::chrono::steady_clock::time_point stopBy;
  bool connected = false;
  bool connectedThisTime = false;  // The broker took the connection of the current attempt.
  std::optional<int> refusal;      // The CONNACK code that refused the login.
  std::string openSslError;        // OpenSSL's reason of the last TLS failure.
  std::set<int> delivered;         // While finishing: the messages the broker has taken.

  // The broker's address for a message: "mqtt://localhost:1883" as given.
  std::string BrokerText() const { return Echo(settings.Broker.Text); }

  void Log(const std::string& line) const {
    if (events.Log) events.Log(line);
  }

  void Configure();
  void ConfigureTls();
  void Run();
  int ConnectAndLoop();
  bool EndsForGood(int result, int savedErrno);
  std::string FailureText(int result, int savedErrno) const;
  void WaitBeforeRetry(std::chrono::seconds pause);

  static void OnConnect(mosquitto*, void* self, int code);
  static void OnDisconnect(mosquitto*, void* self, int code);
  static void OnMessage(mosquitto*, void* self, const mosquitto_message* message);
  static void OnPublish(mosquitto*, void* self, int mid);
  static void OnLog(mosquitto*, void* self, int level, const char* line);
};

void TMqttClient::TImpl::Configure() {
  InitLibrary();
  client = mosquitto_new(nullptr, true, this);
  if (client == nullptr) {
    throw TCliError(kExitOutOfMemory,
                    "cannot set up the MQTT client: " + std::generic_category().message(errno));
  }
  mosquitto_threaded_set(client, true);
  // A command goes out at once, not gathered with the next.
  mosquitto_int_option(client, MOSQ_OPT_TCP_NODELAY, 1);
  mosquitto_connect_callback_set(client, OnConnect);
  mosquitto_disconnect_callback_set(client, OnDisconnect);
  mosquitto_message_callback_set(client, OnMessage);
  mosquitto_publish_callback_set(client, OnPublish);
  mosquitto_log_callback_set(client, OnLog);
  mosquitto_will_set(client, settings.WillTopic.c_str(),
                     static_cast<int>(settings.WillPayload.size()), settings.WillPayload.data(), 1,
                     true);
  if (settings.User) {
    mosquitto_username_pw_set(client, settings.User->c_str(),
                              settings.Password ? settings.Password->c_str() : nullptr);
  }
  if (settings.Broker.Tls) ConfigureTls();
}

void TMqttClient::TImpl::ConfigureTls() {
  const char* file = settings.CaFile ? settings.CaFile->c_str() : nullptr;
  const char* folder = settings.CaFile ? nullptr : kSystemCas;
  const int result = mosquitto_tls_set(client, file, folder, nullptr, nullptr, nullptr);
  if (result != MOSQ_ERR_SUCCESS) {
    throw TCliError(kExitTlsFailed,
                    "cannot use the certificates of " +
                        Echo(settings.CaFile ? *settings.CaFile : std::string(kSystemCas)) +
                        " for TLS: " + mosquitto_strerror(result));
  }
}

void TMqttClient::TImpl::OnConnect(mosquitto*, void* self, int code) {
  auto& impl = *static_cast<TImpl*>(self);
  if (code != 0) {
    const std::lock_guard lock(impl.mutex);
    impl.refusal = code;
    return;
  }
  {
    const std::lock_guard lock(impl.mutex);
    impl.connected = true;
    impl.connectedThisTime = true;
  }
  impl.Log("Connected to broker " + impl.settings.Broker.Text + ".");
  try {
    if (impl.events.Connected) impl.events.Connected();
  } catch (const std::exception& error) {
    impl.Log(std::string(kProgramName) + ": " + error.what());
  }
}

void TMqttClient::TImpl::OnDisconnect(mosquitto*, void* self, int) {
  auto& impl = *static_cast<TImpl*>(self);
  {
    const std::lock_guard lock(impl.mutex);
    impl.connected = false;
  }
  impl.changed.notify_all();
  if (impl.events.Disconnected) impl.events.Disconnected();
}

void TMqttClient::TImpl::OnMessage(mosquitto*, void* self, const mosquitto_message* message) {
  auto& impl = *static_cast<TImpl*>(self);
  if (!impl.events.Message || message == nullptr || message->topic == nullptr) return;
  const std::string_view payload(
      static_cast<const char*>(message->payload),
      message->payload == nullptr ? 0 : static_cast<std::size_t>(message->payloadlen));
  try {
    impl.events.Message(message->topic, payload, message->retain);
  } catch (const std::exception& error) {
    impl.Log(std::string(kProgramName) + ": " + error.what());
  }
}

void TMqttClient::TImpl::OnPublish(mosquitto*, void* self, int mid) {
  auto& impl = *static_cast<TImpl*>(self);
  const std::lock_guard lock(impl.mutex);
  if (!impl.finishing) return;
  impl.delivered.insert(mid);
  impl.changed.notify_all();
}

void TMqttClient::TImpl::OnLog(mosquitto*, void* self, int level, const char* line) {
  if ((level & MOSQ_LOG_ERR) == 0 || line == nullptr) return;
  const std::string text = line;
  if (text.find(kOpenSslError) == std::string::npos) return;
  auto& impl = *static_cast<TImpl*>(self);
  const std::lock_guard lock(impl.mutex);
  // The first error of a handshake is its cause; what follows are its consequences.
  if (impl.openSslError.empty()) impl.openSslError = OpenSslReason(text);
}

// Connects and runs the loop until the connection ends or Stop ends it; returns libmosquitto's
// result of the end.
int TMqttClient::TImpl::ConnectAndLoop() {
  {
    const std::lock_guard lock(mutex);
    refusal.reset();
    openSslError.clear();
    connectedThisTime = false;
  }
  int result = mosquitto_connect_async(client, settings.Broker.Host.c_str(), settings.Broker.Port,
                                       static_cast<int>(settings.KeepAlive.count()));
  bool disconnected = false;
  while (result == MOSQ_ERR_SUCCESS) {
    result = mosquitto_loop(client, kLoopWait, 1);
    std::chrono::steady_clock::time_point until;
    {
      const std::lock_guard lock(mutex);
      if (!disconnecting) continue;
      until = stopBy;
    }
    // Stop came while this connection was being made: it ends here too.
    if (!disconnected) mosquitto_disconnect(client);
    disconnected = true;
    if (std::chrono::steady_clock::now() >= until) break;
  }
  return result;
}

std::string TMqttClient::TImpl::FailureText(int result, int savedErrno) const {
  if (result == MOSQ_ERR_ERRNO) return std::generic_category().message(savedErrno);
  if (result == MOSQ_ERR_EAI) return "its host name cannot be looked up";
  if (result == MOSQ_ERR_CONN_REFUSED && refusal) {
    return std::string("it refused the connection: ") + mosquitto_connack_string(*refusal);
  }
  if (result == MOSQ_ERR_CONN_LOST || result == MOSQ_ERR_NO_CONN) return "the connection ended";
  return mosquitto_strerror(result);
}

// Whether "result" ends the client, which then says so through Failed.
bool TMqttClient::TImpl::EndsForGood(int result, int savedErrno) {
  std::optional<int> refused;
  std::string tlsReason;
  {
    const std::lock_guard lock(mutex);
    refused = refusal;
    tlsReason = openSslError;
  }
  if (refused && (*refused == kBadUserNameOrPassword || *refused == kNotAuthorised)) {
    const std::string who =
        settings.User ? "the login of user " + Echo(*settings.User) : "a client without a login";
    std::string message =
        "broker " + BrokerText() + " refused " + who + ": " + mosquitto_connack_string(*refused);
    if (!settings.User) message += "; give --mqtt-user and the password";
    if (events.Failed) events.Failed(TMqttFailure::LoginRefused, message);
    return true;
  }
  if (result == MOSQ_ERR_TLS) {
    if (tlsReason.empty()) tlsReason = FailureText(result, savedErrno);
    const std::string trusted =
        settings.CaFile
            ? "did " + Echo(*settings.CaFile) + " sign its certificate, for this host name?"
            : "is its authority one of " + std::string(kSystemCas) +
                  "? Else give the authority's certificate with --mqtt-ca";
    const std::string message = "TLS with broker " + BrokerText() + " failed: " + tlsReason +
                                "; is that port its port of TLS, and " + trusted;
    if (events.Failed) events.Failed(TMqttFailure::TlsFailed, message);
    return true;
  }
  return false;
}

void TMqttClient::TImpl::WaitBeforeRetry(std::chrono::seconds pause) {
  std::unique_lock lock(mutex);
  changed.wait_for(lock, pause, [this] { return finishing; });
}

void TMqttClient::TImpl::Run() {
  std::chrono::seconds pause = kFirstRetry;
  while (true) {
    {
      const std::lock_guard lock(mutex);
      if (finishing) return;
    }
    const int result = ConnectAndLoop();
    const int savedErrno = errno;
    bool wasConnected = false;
    {
      const std::lock_guard lock(mutex);
      if (finishing) return;
      wasConnected = connectedThisTime;
      connected = false;
    }
    if (EndsForGood(result, savedErrno)) return;
    // A connection that was up is made again soon, as the first time.
    if (wasConnected) pause = kFirstRetry;
    Log(std::string(kProgramName) + ": broker " + BrokerText() + ": " +
        FailureText(result, savedErrno) + "; trying again in " + std::to_string(pause.count()) +
        " s");
    WaitBeforeRetry(pause);
    pause = std::min(pause * 2, kLastRetry);
  }
}

TMqttClient::TMqttClient(TMqttSettings settings, TMqttEvents events)
    : impl_(std::make_unique<TImpl>()) {
  impl_->settings = std::move(settings);
  impl_->events = std::move(events);
  try {
    impl_->Configure();
  } catch (...) {
    if (impl_->client != nullptr) mosquitto_destroy(impl_->client);
    throw;
  }
}

TMqttClient::~TMqttClient() {
  Stop({}, {}, std::chrono::milliseconds(0));
  mosquitto_destroy(impl_->client);
}

void TMqttClient::Start() {
  impl_->thread = std::thread([impl = impl_.get()] { impl->Run(); });
}

bool TMqttClient::Connected() const {
  const std::lock_guard lock(impl_->mutex);
  return impl_->connected;
}

bool TMqttClient::Publish(const std::string& topic, std::string_view payload, int qos,
                          bool retain) {
  return mosquitto_publish(impl_->client, nullptr, topic.c_str(), static_cast<int>(payload.size()),
                           payload.data(), qos, retain) == MOSQ_ERR_SUCCESS;
}

bool TMqttClient::Subscribe(const std::string& topic, int qos) {
  return mosquitto_subscribe(impl_->client, nullptr, topic.c_str(), qos) == MOSQ_ERR_SUCCESS;
}

void TMqttClient::Stop(const std::string& topic, std::string_view payload,
                       std::chrono::milliseconds wait) {
  bool up = false;
  {
    const std::lock_guard lock(impl_->mutex);
    if (impl_->finishing) return;
    impl_->finishing = true;
    up = impl_->connected;
  }
  impl_->changed.notify_all();
  int mid = 0;
  if (up && !topic.empty() &&
      mosquitto_publish(impl_->client, &mid, topic.c_str(), static_cast<int>(payload.size()),
                        payload.data(), 1, true) == MOSQ_ERR_SUCCESS) {
    std::unique_lock lock(impl_->mutex);
    impl_->changed.wait_for(lock, wait,
                            [&] { return impl_->delivered.contains(mid) || !impl_->connected; });
  }
  {
    const std::lock_guard lock(impl_->mutex);
    impl_->disconnecting = true;
    impl_->stopBy = std::chrono::steady_clock::now() + kDisconnectWait;
  }
  // Wakes the loop, which ends once the broker has the word, or at once without a connection.
  mosquitto_disconnect(impl_->client);
  impl_->changed.notify_all();
  if (impl_->thread.joinable()) impl_->thread.join();
}
