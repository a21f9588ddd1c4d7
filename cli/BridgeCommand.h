#pragma once

// brelvik-frame bridge: the bus on MQTT, for Home Assistant, Node-RED and any other MQTT system. A
// process that runs for good beside the bus, publishes every frame it hears and sends the frames
// of the commands it is given, through one port that one thread owns:
//
//   port -> TBusListener -> <prefix>/bus                            (the port's thread)
//   <prefix>/<slave>/<channel>/set, <prefix>/send -> TSendQueue     (the MQTT client's thread)
//   TSendQueue -> WriteFrame -> port                                (the port's thread)
//
// The topics, Home Assistant's discovery and the frames of the payloads are cli/BridgeTopics', the
// connection to the broker cli/MqttClient's. Linux only: built where libmosquitto is.

#include <iosfwd>
#include <optional>
#include <string>

#include "calc/FrameCalc.h"
#include "cli/BridgeTopics.h"
#include "cli/CliSupport.h"
#include "cli/PortSupport.h"

// The variable of the environment that holds the password of --mqtt-user.
inline constexpr char kMqttPasswordVariable[] = "BRELVIK_MQTT_PASSWORD";

struct TBridgeRequest {
  TPortOptions Line;
  std::string Mqtt;                                // --mqtt: mqtt://HOST:PORT or mqtts://...
  std::string Host = std::string(kDefaultHost);    // The host address of the frames sent.
  std::string Slave = std::string(kDefaultSlave);  // The slave commanded, in the topics too.
  std::optional<std::string> ChannelNames;         // A cover for each channel named.
  std::string TopicPrefix = std::string(kDefaultTopicPrefix);
  std::optional<std::string> MqttUser;
  std::optional<std::string> MqttPasswordFile;
  std::optional<std::string> MqttCa;  // mqtts://: the authority to trust instead of the system's.
  bool ListenOnly = false;            // Publish what is heard, take no command.
  bool Rts = false;                   // Request-to-send while sending, as send --rts.
};

// Adds the bridge command to "app", to run with "context".
void SetupBridge(CLI::App& app, TCliContext& context);

// Runs the bridge of "request" until SIGTERM, SIGINT or SIGHUP, and writes to "err" what it does:
// connections made, lost and tried again, the port opened and lost, each frame sent and each
// command ignored, one line each. A port that cannot be opened or that goes away is opened again,
// and a broker connected again, after a pause that doubles from 1 s to 30 s. Returns kExitSuccess
// once stopped, "offline" published. Throws TUsageError, before anything opens, for a --mqtt,
// --topic-prefix, --host, --slave or --port that cannot be read, a channel-names file that is
// refused, a password given twice or without a user, and a --mqtt-ca without mqtts:// or that
// cannot be read; the TCliError of a port that the user may not open or that refuses the line's
// settings at the first try; and TCliError with kExitLoginRefused or kExitTlsFailed when the
// broker refuses the login or TLS fails.
int RunBridge(const TListCommands& commands, const TBridgeRequest& request, std::ostream& err);
