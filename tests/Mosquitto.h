#pragma once

// Debian's MQTT broker, mosquitto, started by a test on 127.0.0.1 at a free port with a
// configuration file of its own, and a client of the test (TMqttProbe, over libmosquitto) that
// hears every message and publishes as Home Assistant or Node-RED would. Linux only; the packages
// mosquitto and libmosquitto-dev, and openssl for the certificates of TLS.

#include <arpa/inet.h>
#include <mosquitto.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/ChildProcess.h"

// A port of 127.0.0.1 that nothing listens at now: the system's choice for a socket bound to 0.
inline int FreePort() {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = 0;
  if (::bind(socket, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(socket);
  return port;
}

// Whether something takes a connection at "port" of 127.0.0.1.
inline bool Accepts(int port) {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool accepted =
      ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(socket);
  return accepted;
}

// A folder of the test's own under /tmp, removed with everything in it when it goes.
class TTempFolder {
 public:
  TTempFolder() {
    char made[] = "/tmp/brelvik-bridge.XXXXXX";
    if (mkdtemp(made) != nullptr) path_ = made;
  }
  ~TTempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::string& Path() const { return path_; }
  // Writes "text" into the file "name" of the folder; returns its path.
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string path = path_ + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

 private:
  std::string path_;
};

// The certificates of a TLS broker for 127.0.0.1 and localhost, made by openssl in "folder": the
// authority's (ca.crt) and the broker's, which it signed (server.crt, server.key). Whether they
// were made.
inline bool MakeCertificates(const std::string& folder) {
  const std::string command =
      "cd '" + folder +
      "' && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
      "-keyout ca.key -out ca.crt -days 2 -subj '/CN=Brelvik test authority' "
      "&& openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
      "-keyout server.key -out server.csr -subj /CN=localhost "
      "&& printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\\n' > server.ext "
      "&& openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial "
      "-out server.crt -days 2 -extfile server.ext >/dev/null 2>&1";
  return std::system((command + " 2>/dev/null").c_str()) == 0;
}

// mosquitto at Port() of 127.0.0.1, with the lines "settings" in its configuration besides; at
// TlsPort() too when "tls" holds the folder of MakeCertificates. Anonymous clients are allowed
// unless the settings say otherwise; nothing is kept between two starts.
class TMosquitto {
 public:
  TMosquitto(std::string settings = "allow_anonymous true\n", std::string tls = {})
      : settings_(std::move(settings)), tls_(std::move(tls)), port_(FreePort()) {
    if (!tls_.empty()) tlsPort_ = FreePort();
    Start();
  }
  ~TMosquitto() { Stop(); }
  TMosquitto(const TMosquitto&) = delete;
  TMosquitto& operator=(const TMosquitto&) = delete;

  // Starts the broker at the same ports again; whether it takes connections.
  bool Start() {
    std::string text = settings_ + "persistence false\n";
    // As root, the broker would become the user mosquitto, who may not read the test's files.
    if (geteuid() == 0) text += "user root\n";
    text += "listener " + std::to_string(port_) + " 127.0.0.1\n";
    if (!tls_.empty()) {
      text += "listener " + std::to_string(tlsPort_) + " 127.0.0.1\n" + "cafile " + tls_ +
              "/ca.crt\ncertfile " + tls_ + "/server.crt\nkeyfile " + tls_ + "/server.key\n";
    }
    const std::string configuration = folder_.Write("mosquitto.conf", text);
    const std::string log = folder_.Path() + "/mosquitto.log";
    char* argv[] = {const_cast<char*>("mosquitto"), const_cast<char*>("-c"),
                    const_cast<char*>(configuration.c_str()), nullptr};
    pid_ = StartChild(argv, log, true);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pid_ > 0 && !Accepts(port_)) {
      if (std::chrono::steady_clock::now() >= until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return pid_ > 0;
  }

  // Ends the broker, as a restart or a crash does; its clients lose their connections.
  void Stop() { EndChild(pid_, SIGKILL); }

  bool Running() const { return pid_ > 0; }
  int Port() const { return port_; }
  int TlsPort() const { return tlsPort_; }
  std::string Url() const { return "mqtt://127.0.0.1:" + std::to_string(port_); }
  const TTempFolder& Folder() const { return folder_; }

 private:
  TTempFolder folder_;
  std::string settings_;
  std::string tls_;
  int port_ = 0;
  int tlsPort_ = 0;
  pid_t pid_ = -1;
};

// One message heard.
struct TMqttMessage {
  std::string Topic;
  std::string Payload;
  bool Retained = false;
};

// A client of the test: subscribed to every topic from before it is handed over, it keeps what it
// hears, and publishes.
class TMqttProbe {
 public:
  // Connects to the broker at "port" of 127.0.0.1, logged in as "user" with "password" when given.
  explicit TMqttProbe(int port, const char* user = nullptr, const char* password = nullptr) {
    mosquitto_lib_init();
    client_ = mosquitto_new(nullptr, true, this);
    if (user != nullptr) mosquitto_username_pw_set(client_, user, password);
    mosquitto_message_callback_set(client_, [](mosquitto*, void* self, const mosquitto_message* m) {
      auto& probe = *static_cast<TMqttProbe*>(self);
      const std::lock_guard lock(probe.mutex_);
      probe.messages_.push_back({m->topic,
                                 std::string(static_cast<const char*>(m->payload),
                                             static_cast<std::size_t>(m->payloadlen)),
                                 m->retain});
      probe.changed_.notify_all();
    });
    mosquitto_subscribe_callback_set(client_, [](mosquitto*, void* self, int, int, const int*) {
      auto& probe = *static_cast<TMqttProbe*>(self);
      const std::lock_guard lock(probe.mutex_);
      probe.subscribed_ = true;
      probe.changed_.notify_all();
    });
    if (mosquitto_connect(client_, "127.0.0.1", port, 30) != MOSQ_ERR_SUCCESS) return;
    mosquitto_loop_start(client_);
    mosquitto_subscribe(client_, nullptr, "#", 1);
    std::unique_lock lock(mutex_);
    ready_ = changed_.wait_for(lock, std::chrono::seconds(10), [this] { return subscribed_; });
  }
  ~TMqttProbe() {
    mosquitto_disconnect(client_);
    mosquitto_loop_stop(client_, true);
    mosquitto_destroy(client_);
  }
  TMqttProbe(const TMqttProbe&) = delete;
  TMqttProbe& operator=(const TMqttProbe&) = delete;

  // Whether it is connected and subscribed.
  bool Ready() const { return ready_; }

  // Publishes "payload" to "topic" with QoS 1, kept by the broker when "retain".
  void Publish(const std::string& topic, const std::string& payload, bool retain = false) {
    mosquitto_publish(client_, nullptr, topic.c_str(), static_cast<int>(payload.size()),
                      payload.data(), 1, retain);
  }

  // Waits until "done" holds for what was heard so far; whether it held within "timeout".
  using TCheck = std::function<bool(const std::vector<TMqttMessage>& heard)>;
  bool WaitFor(const TCheck& done, std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return done(messages_); });
  }

  // Waits until the last payload heard on "topic" is "payload".
  bool WaitForLast(const std::string& topic, const std::string& payload,
                   std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
    return WaitFor(
        [&](const std::vector<TMqttMessage>& heard) {
          const std::vector<std::string> payloads = PayloadsOf(heard, topic);
          return !payloads.empty() && payloads.back() == payload;
        },
        timeout);
  }

  // What was heard so far.
  std::vector<TMqttMessage> Messages() const {
    const std::lock_guard lock(mutex_);
    return messages_;
  }

  // The payloads heard on "topic", in order.
  std::vector<std::string> Payloads(const std::string& topic) const {
    return PayloadsOf(Messages(), topic);
  }

  // The payloads of "heard" on "topic", in order.
  static std::vector<std::string> PayloadsOf(const std::vector<TMqttMessage>& heard,
                                             const std::string& topic) {
    std::vector<std::string> payloads;
    for (const TMqttMessage& message : heard) {
      if (message.Topic == topic) payloads.push_back(message.Payload);
    }
    return payloads;
  }

 private:
  mosquitto* client_ = nullptr;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<TMqttMessage> messages_;
  bool subscribed_ = false;
  bool ready_ = false;
};
