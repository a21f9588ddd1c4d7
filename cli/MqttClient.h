#pragma once

// A client of an MQTT broker for brelvik-frame bridge, thin, over the broker's own client library
// (libmosquitto, Debian's libmosquitto-dev): it connects, keeps the connection in a thread of its
// own, hands on what arrives, and publishes and subscribes from any thread. Linux only.
//
// A connection that cannot be made or that ends is made again after a pause that doubles from
// kFirstRetry up to kLastRetry; the last will says "offline" for a bridge that went without a
// word. A refused login or a failed TLS handshake ends the client instead, since trying again
// would not mend them. The thread runs what mosquitto_loop_start would, mosquitto_loop until the
// connection ends, but with the retries in this class's hands: libmosquitto's own loop stops for
// good on a broker's name that cannot be looked up, as it may not be while a network comes up.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cli/BridgeTopics.h"

// The pauses before a connection is tried again: the first, doubled after every failure up to the
// last.
inline constexpr std::chrono::seconds kFirstRetry{1};
inline constexpr std::chrono::seconds kLastRetry{30};

// How the client logs in and what it leaves behind.
struct TMqttSettings {
  TBrokerAddress Broker;
  std::optional<std::string> User;
  std::optional<std::string> Password;
  // mqtts://: the certificates of the authorities to trust; without one the system's (kSystemCas).
  std::optional<std::string> CaFile;
  // What the broker publishes, retained, when the connection ends without a word.
  std::string WillTopic;
  std::string WillPayload;
  // How often the client and the broker make sure that the other is still there.
  std::chrono::seconds KeepAlive{30};
};

// The folder of the system's certificate authorities, as Debian's ca-certificates keeps them.
inline constexpr char kSystemCas[] = "/etc/ssl/certs";

// Why the client ended.
enum class TMqttFailure : std::uint8_t {
  LoginRefused,  // The broker refused the user name or password, or a client without them.
  TlsFailed,     // The TLS handshake failed: the broker's certificate refused, or no TLS there.
};

// What the client hands on, each in its own thread.
struct TMqttEvents {
  // The broker took the connection, the first one or a later one: subscribe and publish here.
  std::function<void()> Connected;
  // The connection ended; a new one is tried.
  std::function<void()> Disconnected;
  // A message of a topic subscribed to; "retained" when the broker kept it from before.
  std::function<void(const std::string& topic, std::string_view payload, bool retained)> Message;
  // A line for the log: a connection made, lost or tried in vain.
  std::function<void(const std::string& line)> Log;
  // The client has ended for good, with "message" saying why in one line.
  std::function<void(TMqttFailure failure, const std::string& message)> Failed;
};

class TMqttClient {
 public:
  // A client with "settings" that hands on "events"; not yet connected. Throws TCliError when
  // the library cannot be set up or refuses a setting (kExitTlsFailed for one of TLS).
  TMqttClient(TMqttSettings settings, TMqttEvents events);
  // Stops as Stop does, without a last message.
  ~TMqttClient();
  TMqttClient(const TMqttClient&) = delete;
  TMqttClient& operator=(const TMqttClient&) = delete;

  // Starts connecting, in a thread of its own.
  void Start();

  // Whether the broker has taken the connection and it has not ended since.
  bool Connected() const;

  // Publishes "payload" to "topic" with "qos", kept by the broker when "retain"; false when it
  // cannot (not connected: a message of QoS 0 is dropped then).
  bool Publish(const std::string& topic, std::string_view payload, int qos, bool retain);

  // Subscribes to "topic" with "qos"; false when it cannot.
  bool Subscribe(const std::string& topic, int qos);

  // Ends the client: when connected, publishes "payload" to "topic" retained and waits until the
  // broker has it, at most "wait"; then disconnects, so that the broker keeps the last will to
  // itself, and ends the thread.
  void Stop(const std::string& topic, std::string_view payload, std::chrono::milliseconds wait);

 private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};
