#include "cli/BridgeCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <sstream>
#include <utility>
#include <variant>
#include <vector>

#include "calc/BusText.h"
#include "calc/FrameDecode.h"
#include "calc/ResultText.h"
#include "catalog/TextTrim.h"
#include "cli/BridgeQueue.h"
#include "cli/InputFiles.h"
#include "cli/JsonOutput.h"
#include "cli/MqttClient.h"
#include "port/TBusListener.h"
#include "port/WriteFrame.h"

namespace {

using namespace std::chrono_literals;

// How long one read of the port waits at most, so that a stop is seen within it.
constexpr std::chrono::milliseconds kStopCheck = 100ms;
// How many frames may wait to be sent: at 9600 baud about two seconds of the bus. A flood of
// commands beyond is refused, one line each, rather than sent minutes late.
constexpr std::size_t kQueueCapacity = 64;
// How long a frame waits at most for the bus to be quiet: more than the queue takes to empty on a
// quiet bus. One that waited longer is dropped, with a line in the log.
constexpr std::chrono::seconds kMaxQueueWait{5};
// The largest password file read: one line, with room to spare.
constexpr std::size_t kMaxPasswordBytes = 4096;
// How long a clean stop waits for the broker to take "offline".
constexpr std::chrono::milliseconds kOfflineWait = 2s;
// Commands are subscribed to with QoS 1: the broker hands each on until the bridge has it.
constexpr int kCommandQos = 1;

// The address "text" of "role" ("host" or "slave"), read as "input": three bytes. Throws
// TUsageError for one that cannot be encoded or gives other than three bytes, which the
// transmitter takes no frame of.
std::vector<std::uint8_t> ThreeByteAddress(std::string_view role, const std::string& text,
                                           TCalcInput input) {
  const TAddressBytes read = ReadAddress(text, input);
  if (read.Error) {
    throw TUsageError(std::string(role) + ' ' + Echo(text) + ": " + DescribeCalcFault(*read.Error));
  }
  if (read.Bytes.size() != kAddressByteCount) {
    throw TUsageError(DescribeAddressWarning(role, text, input) +
                      ": the bridge sends no frame that the transmitter would not take");
  }
  return read.Bytes;
}

// The broker of --mqtt; throws TUsageError when it cannot be read.
TBrokerAddress BrokerOf(const TBridgeRequest& request) {
  const std::variant<TBrokerAddress, TBrokerError> read = ReadBrokerAddress(request.Mqtt);
  if (const TBrokerError* error = std::get_if<TBrokerError>(&read)) {
    throw TUsageError(DescribeBrokerError(*error, request.Mqtt));
  }
  return std::get<TBrokerAddress>(read);
}

// The first line of the password file "path", without its line end.
std::string PasswordOfFile(const std::string& path) {
  const std::string subject = "--mqtt-password-file " + Echo(path);
  std::string text = ReadSmallFile(path, subject, kMaxPasswordBytes);
  if (text.size() > kMaxPasswordBytes) {
    throw TUsageError(subject + " has more than " + std::to_string(kMaxPasswordBytes) +
                      " bytes: give a file with the password on its first line");
  }
  text = text.substr(0, text.find('\n'));
  if (text.ends_with('\r')) text.pop_back();
  if (text.empty()) throw TUsageError(subject + " holds no password on its first line");
  return text;
}

// The password of --mqtt-user: from the environment or from --mqtt-password-file, never from
// the command line, where a list of processes shows it. Throws TUsageError for both, or for a
// password without a user.
std::optional<std::string> PasswordOf(const TBridgeRequest& request) {
  // Read while the command sets up, before the MQTT client's thread exists; nothing in the
  // program changes its environment.
  const char* variable = std::getenv(kMqttPasswordVariable);  // NOLINT(concurrency-mt-unsafe)
  // An empty variable, as a commented file of the service leaves it, gives none.
  const bool inEnvironment = variable != nullptr && *variable != '\0';
  if (inEnvironment && request.MqttPasswordFile) {
    throw TUsageError(std::string(kMqttPasswordVariable) +
                      " and --mqtt-password-file both give a password: give one of them");
  }
  std::optional<std::string> password;
  if (request.MqttPasswordFile) password = PasswordOfFile(*request.MqttPasswordFile);
  if (inEnvironment) password = variable;
  if (password && !request.MqttUser) {
    throw TUsageError("a password without --mqtt-user: give the user it belongs to");
  }
  return password;
}

// Checks --mqtt-ca: with mqtts:// only, and a file that can be read. Throws TUsageError.
void CheckCaFile(const TBridgeRequest& request, const TBrokerAddress& broker) {
  if (!request.MqttCa) return;
  if (!broker.Tls) {
    throw TUsageError("--mqtt-ca applies to mqtts:// only; --mqtt " + Echo(request.Mqtt) +
                      " is without TLS");
  }
  // Certificates of authorities are a few kilobytes each; a bundle of the whole world is 220 kB.
  constexpr std::size_t kMaxCaBytes = std::size_t{1} << 22;
  ReadSmallFile(*request.MqttCa, "--mqtt-ca " + Echo(*request.MqttCa), kMaxCaBytes);
}

// Everything the bridge works with, read and checked before anything opens.
struct TBridgeSetup {
  TBrokerAddress Broker;
  std::optional<std::string> Password;
  TBridgeTopics Topics{"", ""};
  std::string SlaveText;  // "05 00 02", for the name of the device.
  TChannelNames Names;    // Empty names without a file.
  // For each channel with a name, the frame of each command of a cover, by TCoverCommand.
  std::array<std::array<std::vector<std::uint8_t>, kCoverCommands.size()>, kChannelCount> Frames;
};

TBridgeSetup ReadSetup(const TListCommands& commands, const TBridgeRequest& request) {
  TBridgeSetup setup;
  setup.Broker = BrokerOf(request);
  if (const std::optional<std::string> fault = TopicPrefixFault(request.TopicPrefix)) {
    throw TUsageError(*fault);
  }
  ThreeByteAddress("host", request.Host, TCalcInput::Host);
  const std::vector<std::uint8_t> slave =
      ThreeByteAddress("slave", request.Slave, TCalcInput::Slave);
  setup.SlaveText = ByteGroupText(slave);
  setup.Topics = TBridgeTopics(request.TopicPrefix, AddressDigits(slave));
  if (request.ChannelNames) setup.Names = ReadChannelNamesFile(*request.ChannelNames);
  setup.Password = PasswordOf(request);
  CheckCaFile(request, setup.Broker);
  for (std::size_t index = 0; index < kChannelCount; ++index) {
    if (setup.Names[index].empty()) continue;
    for (const TCoverCommand command : kCoverCommands) {
      setup.Frames[index][static_cast<std::size_t>(command)] =
          CoverFrame(commands, request.Host, request.Slave, ChannelNumber(index), command);
    }
  }
  return setup;
}

// One line at a time to the log, from either thread.
class TBridgeLog {
 public:
  explicit TBridgeLog(std::ostream& err) : err_(err) {}

  // Writes "line", something that happened.
  void Line(const std::string& line) {
    const std::lock_guard lock(mutex_);
    err_ << line << std::endl;
  }
  // Writes "line", something that went wrong, after the program's name.
  void Problem(const std::string& line) { Line(std::string(kProgramName) + ": " + line); }

 private:
  std::mutex mutex_;
  std::ostream& err_;
};

// A bridge between a port and a broker, run by Run in the thread that owns the port; the MQTT
// client's thread hands it commands.
class TBridge {
 public:
  TBridge(const TListCommands& commands, const TBridgeRequest& request, TBridgeSetup setup,
          TPort& port, std::ostream& err);

  // Runs until a stop is asked for or the client fails; returns kExitSuccess after a stop.
  // Throws the TCliError of a failure of the client, or of the port at the first try.
  int Run();

 private:
  // In the MQTT client's thread.
  void Connected();
  void Message(const std::string& topic, std::string_view payload, bool retained);
  void Failed(TMqttFailure failure, const std::string& message);
  void CoverMessage(std::size_t index, const std::string& topic, std::string_view payload);
  void SendMessage(const std::string& topic, std::string_view payload);
  void Submit(std::vector<std::uint8_t> frame, const std::string& what);
  void PublishDiscovery(bool removeCovers);

  // In either thread.
  void PublishState();
  void PublishStateLocked();
  bool Stopping() const;

  // In the port's thread.
  void Loop();
  bool OpenPort(bool first, std::chrono::seconds pause);
  void SetPortOpen(bool open);
  void Serve();
  bool SendDue(TBusListener& listener);
  bool SendFrame(const std::vector<std::uint8_t>& frame);
  bool Heard(const TBusListener& listener, const TListenResult& step);
  TBusTime NextWake();
  bool BeginRead();
  void EndRead();
  void Pause(std::chrono::seconds pause);

  const TListCommands& commands_;
  const TBridgeRequest& request_;
  const TBridgeSetup setup_;
  TPort& port_;
  TBridgeLog log_;
  // The command topics of the named channels, to the channel's index.
  std::map<std::string, std::size_t, std::less<>> commandTopics_;
  TBusTime start_ = TBusClock::now();

  // Shared by both threads, under mutex_.
  std::mutex mutex_;
  std::condition_variable woken_;
  TSendQueue queue_{std::chrono::microseconds(0), kQueueCapacity};
  bool portOpen_ = false;
  bool reading_ = false;      // The port's thread waits in a read, which Interrupt ends.
  bool wakePending_ = false;  // A frame came, or the client failed, since the last read began.
  std::optional<TCliError> failure_;
  std::atomic<bool> failed_ = false;
  // Keeps the state's publications in the order of the changes they say.
  std::mutex stateMutex_;
  bool subscribed_ = false;  // The current connection has its subscriptions.

  // Last: ended first, before anything its thread uses.
  TMqttClient mqtt_;
};

TMqttSettings SettingsOf(const TBridgeRequest& request, const TBridgeSetup& setup) {
  TMqttSettings settings;
  settings.Broker = setup.Broker;
  settings.User = request.MqttUser;
  settings.Password = setup.Password;
  settings.CaFile = request.MqttCa;
  settings.WillTopic = setup.Topics.State();
  settings.WillPayload = std::string(kStateOffline);
  return settings;
}

TBridge::TBridge(const TListCommands& commands, const TBridgeRequest& request, TBridgeSetup setup,
                 TPort& port, std::ostream& err)
    : commands_(commands),
      request_(request),
      setup_(std::move(setup)),
      port_(port),
      log_(err),
      mqtt_(SettingsOf(request, setup_),
            TMqttEvents{
                [this] { Connected(); },
                [this] {
                  const std::lock_guard order(stateMutex_);
                  subscribed_ = false;
                },
                [this](const std::string& topic, std::string_view payload, bool retained) {
                  Message(topic, payload, retained);
                },
                [this](const std::string& line) { log_.Line(line); },
                [this](TMqttFailure failure, const std::string& message) {
                  Failed(failure, message);
                },
            }) {
  for (std::size_t index = 0; index < kChannelCount; ++index) {
    if (!setup_.Names[index].empty()) {
      commandTopics_.emplace(setup_.Topics.Command(ChannelNumber(index)), index);
    }
  }
}

void TBridge::Connected() {
  {
    const std::lock_guard order(stateMutex_);
    subscribed_ = false;
  }
  if (!request_.ListenOnly) {
    for (const auto& [topic, index] : commandTopics_) mqtt_.Subscribe(topic, kCommandQos);
    mqtt_.Subscribe(setup_.Topics.Send(), kCommandQos);
    mqtt_.Subscribe(std::string(kHomeAssistantStatus), kCommandQos);
  }
  PublishDiscovery(true);
  // Online says that the commands are taken: it follows the subscriptions on the connection.
  const std::lock_guard order(stateMutex_);
  subscribed_ = true;
  PublishStateLocked();
}

void TBridge::PublishDiscovery(bool removeCovers) {
  for (std::size_t index = 0; index < kChannelCount; ++index) {
    const std::int32_t channel = ChannelNumber(index);
    const std::string& name = setup_.Names[index];
    if (request_.ListenOnly) {
      // Home Assistant drops a cover whose configuration becomes empty: one of an earlier run
      // would be a button that does nothing now.
      if (removeCovers) mqtt_.Publish(setup_.Topics.Discovery(channel), {}, 0, true);
      continue;
    }
    if (name.empty()) continue;
    const TJson discovery = CoverDiscovery(setup_.Topics, channel, name, setup_.SlaveText);
    std::string payload = JsonLine(discovery);
    payload.pop_back();
    mqtt_.Publish(setup_.Topics.Discovery(channel), payload, 0, true);
  }
}

void TBridge::PublishState() {
  const std::lock_guard order(stateMutex_);
  PublishStateLocked();
}

void TBridge::PublishStateLocked() {
  // Before the subscriptions of a connection, Connected publishes it once they are made.
  if (!subscribed_) return;
  // Retained with QoS 0: a state that cannot go out now is never sent later, out of date; the
  // next connection publishes the state of then.
  bool open = false;
  {
    const std::lock_guard lock(mutex_);
    open = portOpen_;
  }
  mqtt_.Publish(setup_.Topics.State(), open ? kStateOnline : kStateNoPort, 0, true);
}

void TBridge::Message(const std::string& topic, std::string_view payload, bool retained) {
  if (topic == kHomeAssistantStatus) {
    // Home Assistant started again, and has forgotten what was discovered.
    if (!retained && TrimSpacesAndControls(payload) == kStateOnline) {
      log_.Line("Home Assistant is online: the covers are published again.");
      PublishDiscovery(false);
    }
    return;
  }
  if (retained) {
    log_.Problem("ignored the retained " + Echo(payload) + " on " + Echo(topic) +
                 ": a command kept by the broker would be sent again at every connection; "
                 "publish commands without retain");
    return;
  }
  if (topic == setup_.Topics.Send()) {
    SendMessage(topic, payload);
  } else if (const auto command = commandTopics_.find(topic); command != commandTopics_.end()) {
    CoverMessage(command->second, topic, payload);
  }
}

void TBridge::CoverMessage(std::size_t index, const std::string& topic, std::string_view payload) {
  const std::optional<TCoverCommand> command = ReadCoverCommand(payload);
  if (!command) {
    log_.Problem("ignored " + Echo(payload) + " on " + Echo(topic) +
                 ": a cover takes OPEN, CLOSE or STOP");
    return;
  }
  Submit(setup_.Frames[index][static_cast<std::size_t>(*command)],
         std::string(CoverPayload(*command)) + " on " + Echo(topic));
}

void TBridge::SendMessage(const std::string& topic, std::string_view payload) {
  TSendPayload read = ReadSendPayload(commands_, payload);
  if (!read.Fault.empty()) {
    log_.Problem("ignored " + Echo(payload) + " on " + Echo(topic) + ": " + read.Fault);
    return;
  }
  Submit(std::move(read.Bytes), Echo(payload) + " on " + Echo(topic));
}

void TBridge::Submit(std::vector<std::uint8_t> frame, const std::string& what) {
  bool open = false;
  bool queued = false;
  {
    const std::lock_guard lock(mutex_);
    open = portOpen_;
    queued = open && queue_.Push(std::move(frame), TBusClock::now());
    if (queued) {
      wakePending_ = true;
      // Only a read is ended: an interrupt never cuts a frame short.
      if (reading_) port_.Interrupt();
    }
  }
  woken_.notify_all();
  if (!open) {
    log_.Problem("ignored " + what + ": port " + Echo(request_.Line.Port) + " is not open");
  } else if (!queued) {
    log_.Problem("ignored " + what + ": " + std::to_string(kQueueCapacity) +
                 " frames wait to be sent already");
  }
}

void TBridge::Failed(TMqttFailure failure, const std::string& message) {
  {
    const std::lock_guard lock(mutex_);
    failure_.emplace(failure == TMqttFailure::LoginRefused ? kExitLoginRefused : kExitTlsFailed,
                     message);
    failed_ = true;
    wakePending_ = true;
    if (reading_) port_.Interrupt();
  }
  woken_.notify_all();
}

bool TBridge::Stopping() const { return TStopOnInterrupt::StopRequested() || failed_; }

int TBridge::Run() {
  log_.Line("Bridging " + request_.Line.Port + " and " + setup_.Broker.Text + " under " +
            request_.TopicPrefix + "/" + (request_.ListenOnly ? ", listening only" : "") +
            "; Ctrl+C ends.");
  if (!request_.ListenOnly && commandTopics_.empty()) {
    log_.Line("No channel names: no cover for Home Assistant; " + setup_.Topics.Send() +
              " takes frames.");
  }
  mqtt_.Start();
  try {
    Loop();
  } catch (const TCliError&) {
    mqtt_.Stop(setup_.Topics.State(), kStateOffline, kOfflineWait);
    throw;
  }
  mqtt_.Stop(setup_.Topics.State(), kStateOffline, kOfflineWait);
  const std::lock_guard lock(mutex_);
  if (failure_) throw *failure_;
  log_.Line("Stopped.");
  return kExitSuccess;
}

void TBridge::Loop() {
  bool first = true;
  std::chrono::seconds pause = kFirstRetry;
  while (!Stopping()) {
    if (OpenPort(first, pause)) {
      pause = kFirstRetry;
      Serve();
      port_.Close();
      SetPortOpen(false);
    }
    first = false;
    Pause(pause);
    pause = std::min(pause * 2, kLastRetry);
  }
}

bool TBridge::OpenPort(bool first, std::chrono::seconds pause) {
  const std::optional<TPortError> error = port_.Open(SettingsOf(request_.Line));
  if (!error) {
    if (request_.Rts) {
      std::ostringstream warning;
      SetRtsWhileSending(port_, warning);
      std::string text = warning.str();
      if (!text.empty()) log_.Line(text.substr(0, text.find_last_not_of('\n') + 1));
    }
    log_.Line("Port " + request_.Line.Port + " open" +
              (port_.SetsLine() ? " at " + SerialSettingsText(port_.Settings()) : "") + ".");
    SetPortOpen(true);
    return true;
  }
  if (error->Kind == TPortErrorKind::Interrupted && Stopping()) return false;
  // Waiting would mend neither: the user must join the group, or give other settings.
  if (first && (error->Kind == TPortErrorKind::PermissionDenied ||
                error->Kind == TPortErrorKind::SettingRefused)) {
    ThrowPortError(*error, port_);
  }
  log_.Problem(PortErrorText(*error, port_) + "; trying again in " + std::to_string(pause.count()) +
               " s");
  return false;
}

void TBridge::SetPortOpen(bool open) {
  std::size_t dropped = 0;
  {
    const std::lock_guard lock(mutex_);
    portOpen_ = open;
    queue_.SetGap(port_.FrameGap());
    if (!open) dropped = queue_.Clear();
  }
  if (dropped > 0) {
    log_.Problem("dropped " + CountText(dropped, "frame") + " that waited for the port");
  }
  PublishState();
}

void TBridge::Serve() {
  TBusListener listener(port_, commands_);
  while (!Stopping()) {
    if (!SendDue(listener)) return;
    const TBusTime deadline = NextWake();
    if (!BeginRead()) continue;
    const TListenResult step = listener.Listen(deadline);
    EndRead();
    if (!Heard(listener, step)) return;
  }
  const std::vector<TStreamEvent> held = listener.Finish();
  Heard(listener, TListenResult{held, false, std::nullopt});
}

bool TBridge::SendDue(TBusListener& listener) {
  while (!Stopping()) {
    std::optional<TBusTime> due;
    std::size_t stale = 0;
    {
      const std::lock_guard lock(mutex_);
      stale = queue_.DropOlderThan(TBusClock::now() - kMaxQueueWait);
      due = queue_.Due();
    }
    if (stale > 0) {
      log_.Problem("dropped " + CountText(stale, "frame") + " that waited " +
                   std::to_string(kMaxQueueWait.count()) +
                   " s for the bus to be quiet for a frame gap");
    }
    if (!due || *due > TBusClock::now()) return true;
    // A command that came as a read ended may have left its interrupt with the port: a read that
    // waits for nothing takes it, so that it never ends the write. It takes what came meanwhile
    // too, which may make the bus busy again.
    if (!Heard(listener, listener.Listen(TBusClock::now()))) return false;
    std::optional<std::vector<std::uint8_t>> frame;
    {
      const std::lock_guard lock(mutex_);
      frame = queue_.Take(TBusClock::now());
    }
    if (frame && !SendFrame(*frame)) return false;
  }
  return true;
}

bool TBridge::SendFrame(const std::vector<std::uint8_t>& frame) {
  const TFrameWrite write = WriteFrame(port_, frame);
  if (write.Error) {
    if (write.Error->Kind != TPortErrorKind::Interrupted || !Stopping()) {
      log_.Problem(PortErrorText(*write.Error, port_));
    }
    return false;
  }
  {
    const std::lock_guard lock(mutex_);
    queue_.Heard(write.Sent);
  }
  log_.Line("Sent " + FrameSummary(DecodeFrameBytes(commands_, frame)) + ".");
  return true;
}

// Publishes what "step" found and says when the bus was last busy; false when the port failed,
// which is then said.
bool TBridge::Heard(const TBusListener& listener, const TListenResult& step) {
  for (const TStreamEvent& event : step.Events) {
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(event.Time - start_).count();
    std::string payload = JsonLine(StreamEventJson(event, milliseconds));
    payload.pop_back();
    mqtt_.Publish(setup_.Topics.Bus(), payload, 0, false);
  }
  if (const std::optional<TBusTime> last = listener.LastByte()) {
    const std::lock_guard lock(mutex_);
    queue_.Heard(*last);
  }
  if (!step.Error) return true;
  log_.Problem(PortErrorText(*step.Error, port_) + "; opening it again");
  return false;
}

TBusTime TBridge::NextWake() {
  const TBusTime now = TBusClock::now();
  TBusTime deadline = now + kStopCheck;
  const std::lock_guard lock(mutex_);
  if (const std::optional<TBusTime> due = queue_.Due()) {
    deadline = std::clamp(*due, now, deadline);
  }
  return deadline;
}

bool TBridge::BeginRead() {
  const std::lock_guard lock(mutex_);
  if (wakePending_) {
    wakePending_ = false;
    return false;
  }
  reading_ = true;
  return true;
}

void TBridge::EndRead() {
  const std::lock_guard lock(mutex_);
  reading_ = false;
}

void TBridge::Pause(std::chrono::seconds pause) {
  const TBusTime until = TBusClock::now() + pause;
  std::unique_lock lock(mutex_);
  while (!Stopping()) {
    const TBusTime now = TBusClock::now();
    if (now >= until) return;
    woken_.wait_for(lock, std::min<TBusClock::duration>(until - now, kStopCheck));
  }
}

}  // namespace

void SetupBridge(CLI::App& app, TCliContext& context) {
  CLI::App* bridge = app.add_subcommand(
      "bridge", "Publish the bus on MQTT and send the frames of its commands, as a service");
  auto request = std::make_shared<TBridgeRequest>();
  AddPortOptions(*bridge, request->Line);
  bridge
      ->add_option("--mqtt", request->Mqtt,
                   "The broker: mqtt://HOST:PORT, or mqtts://HOST:PORT for TLS")
      ->type_name("URL")
      ->required();
  bridge->add_option("--host", request->Host, "Host address of the frames sent, as for encode")
      ->capture_default_str();
  bridge
      ->add_option("--slave", request->Slave,
                   "Slave address of the transmitter commanded, as for encode")
      ->capture_default_str();
  bridge
      ->add_option("--channel-names", request->ChannelNames,
                   "A channel-names file, as table reads it: a cover for Home Assistant and a "
                   "command topic for each channel named")
      ->type_name("FILE");
  bridge
      ->add_option("--topic-prefix", request->TopicPrefix,
                   "The first levels of the bridge's own topics")
      ->type_name("TEXT")
      ->capture_default_str();
  bridge->add_option("--mqtt-user", request->MqttUser, "The user name the broker knows")
      ->type_name("USER");
  bridge
      ->add_option("--mqtt-password-file", request->MqttPasswordFile,
                   "A file with the user's password on its first line, instead of the "
                   "environment's BRELVIK_MQTT_PASSWORD")
      ->type_name("FILE");
  bridge
      ->add_option("--mqtt-ca", request->MqttCa,
                   "mqtts://: the certificate of the authority that signed the broker's, "
                   "instead of those of /etc/ssl/certs")
      ->type_name("FILE");
  bridge->add_flag("--listen-only", request->ListenOnly,
                   "Publish what the bus carries, and take no command: for a bus that a Loxone "
                   "Miniserver drives");
  bridge->add_flag("--rts", request->Rts, "Set request-to-send while sending, as send --rts does");
  bridge->footer(
      "Runs beside the bus (a Raspberry Pi, a LoxBerry) until SIGTERM, Ctrl+C or\n"
      "SIGHUP, and stays up meanwhile: a broker that restarts or cannot be reached\n"
      "is connected again, and a port that goes away or is missing is opened again,\n"
      "after a pause that doubles from 1 s up to 30 s. Each thing it does is one\n"
      "line on stderr.\n\n"
      "Topics, the first level that of --topic-prefix:\n"
      "  brelvik/bus                each frame, incomplete frame and run of unframed\n"
      "                             bytes heard, as the object listen --json prints\n"
      "  brelvik/bridge/state       online; no-port while the port is not open;\n"
      "                             offline once the bridge is gone (retained, also\n"
      "                             its last will)\n"
      "  brelvik/SLAVE/N/set        OPEN, CLOSE or STOP, in any letter case, for\n"
      "                             channel N of --channel-names: CTRL_POSITION with\n"
      "                             action 1, 2 or 3, exactly as encode gives it;\n"
      "                             SLAVE is the slave's six digits, e.g. 050002\n"
      "  brelvik/send               a frame to send, as send --bytes takes it\n"
      "  homeassistant/cover/brelvik_SLAVE_N/config\n"
      "                             a cover of Home Assistant for each named channel\n"
      "                             (retained), again when Home Assistant publishes\n"
      "                             online on homeassistant/status\n"
      "Anything else on a command topic is logged and sends nothing. Frames are sent\n"
      "one at a time, in order, once the bus has been quiet for a frame gap.\n\n"
      "RS485 has one master: where a Loxone Miniserver drives the same bus, give\n"
      "--listen-only, which subscribes to no command and offers Home Assistant no\n"
      "cover (and removes those of an earlier run).\n\n"
      "The password of --mqtt-user comes from the environment, " +
      std::string(kMqttPasswordVariable) +
      ",\n"
      "or from --mqtt-password-file, never from the command line. mqtts:// trusts\n"
      "the authorities of /etc/ssl/certs, or the one of --mqtt-ca.\n\n"
      "Examples:\n"
      "  brelvik-frame bridge --port /dev/ttyUSB0 --mqtt mqtt://localhost:1883 \\\n"
      "      --channel-names names.txt\n"
      "  brelvik-frame bridge --port /dev/ttyUSB0 --mqtt mqtts://broker.lan:8883 \\\n"
      "      --mqtt-user bridge --mqtt-password-file /etc/brelvik-bridge/password\n"
      "  brelvik-frame bridge --port /dev/ttyUSB0 --mqtt mqtt://pi:1883 --listen-only\n"
      "  mosquitto_pub -h localhost -t brelvik/050002/3/set -m CLOSE\n\n"
      "Exit codes:\n"
      "  0   ended by SIGTERM, Ctrl+C or SIGHUP, with offline published\n"
      "  2   usage error\n"
      "  69  the port refuses a setting, or it is no serial port (at the first try)\n"
      "  74  the channel-names or password file cannot be read\n"
      "  77  permission denied on the port (at the first try)\n"
      "  82  the broker refused the login\n"
      "  83  TLS with the broker failed: its certificate was refused, or the port\n"
      "      speaks no TLS");
  SetAction(
      *bridge, context,
      [&context, request] { return RunBridge(context.Commands, *request, context.Err); },
      "bridging");
}

int RunBridge(const TListCommands& commands, const TBridgeRequest& request, std::ostream& err) {
  TBridgeSetup setup = ReadSetup(commands, request);
  const std::unique_ptr<TPort> port = MakePortOf(request.Line, err);
  // A stop, however early, ends the bridge as its end does.
  const TStopOnInterrupt stop(*port);
  TBridge bridge(commands, request, std::move(setup), *port, err);
  return bridge.Run();
}
