// The Telnet stream (RFC 854, 855, 856) and the client's side of COM port control (RFC 2217), as
// bytes: what the decoder makes of what a gateway sends, what the encoder sends, and how the
// negotiation answers ser2net and gateways that refuse.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "port/Rfc2217Protocol.h"
#include "port/TelnetStream.h"
#include "tests/CaseName.h"
#include "tests/TestVectors.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TTelnetEvent Negotiation(std::uint8_t verb, std::uint8_t option) {
  return {TTelnetEventKind::Negotiation, verb, option, {}, false};
}
TTelnetEvent Command(std::uint8_t command) {
  return {TTelnetEventKind::Command, command, 0, {}, false};
}
TTelnetEvent Subnegotiation(std::uint8_t option, Bytes parameters, bool cut = false) {
  return {TTelnetEventKind::Subnegotiation, kTelnetSb, option, std::move(parameters), cut};
}

struct TDecoded {
  Bytes Data;
  std::vector<TTelnetEvent> Events;
};

// Feeds "stream" to a decoder in pieces of "piece" bytes (0: whole).
TDecoded Decode(const Bytes& stream, bool binary, std::size_t piece = 0) {
  TTelnetDecoder decoder;
  decoder.SetBinary(binary);
  TDecoded decoded;
  const std::size_t step = piece == 0 ? std::max<std::size_t>(stream.size(), 1) : piece;
  for (std::size_t at = 0; at < stream.size(); at += step) {
    decoder.Feed(std::span(stream).subspan(at, std::min(step, stream.size() - at)), decoded.Data,
                 [&decoded](const TTelnetEvent& event) { decoded.Events.push_back(event); });
  }
  return decoded;
}

struct TDecodeCase {
  const char* Name;
  Bytes Stream;
  bool Binary;
  Bytes Data;
  std::vector<TTelnetEvent> Events;
};

const TDecodeCase kDecodeCases[] = {
    {"DataAsItIs", {0x7F, 0xF2, 0x00, 0x0A}, true, {0x7F, 0xF2, 0x00, 0x0A}, {}},
    {"DoubledIacIsOneDataByte",
     {0xFA, 0xFF, 0xFF, 0xFF, 0xFF, 0x00},
     true,
     {0xFA, 0xFF, 0xFF, 0x00},
     {}},
    {"NegotiationsBetweenData",
     {0x01, 0xFF, 0xFD, 0x00, 0x02, 0xFF, 0xFB, 0x2C, 0xFF, 0xFE, 0x01, 0xFF, 0xFC, 0x03},
     true,
     {0x01, 0x02},
     {Negotiation(kTelnetDo, 0), Negotiation(kTelnetWill, 44), Negotiation(kTelnetDont, 1),
      Negotiation(kTelnetWont, 3)}},
    // ser2net's answer to SET-BAUDRATE 9600, and a value holding 0xFF.
    {"Subnegotiations",
     {0xFF, 0xFA, 0x2C, 0x65, 0x00, 0x00, 0x25, 0x80, 0xFF, 0xF0, 0x05, 0xFF, 0xFA, 0x2C, 0x6B,
      0xFF, 0xFF, 0xFF, 0xF0},
     true,
     {0x05},
     {Subnegotiation(44, {0x65, 0x00, 0x00, 0x25, 0x80}), Subnegotiation(44, {0x6B, 0xFF})}},
    {"OtherCommands",
     {0xFF, 0xF1, 0x41, 0xFF, 0xF6, 0xFF, 0xF0},
     true,
     {0x41},
     {Command(kTelnetNop), Command(0xF6), Command(kTelnetSe)}},
    // An IAC with anything but IAC or SE inside a subnegotiation breaks it off.
    {"IacInsideASubnegotiationBreaksItOff",
     {0xFF, 0xFA, 0x2C, 0x01, 0xFF, 0xFD, 0x00, 0x42},
     true,
     {0x42},
     {Subnegotiation(44, {0x01}, true), Negotiation(kTelnetDo, 0)}},
    {"CrNulIsCrOutsideBinary",
     {0x0D, 0x00, 0x0D, 0x0A, 0x00, 0x0D, 0x41},
     false,
     {0x0D, 0x0D, 0x0A, 0x00, 0x0D, 0x41},
     {}},
    {"CrNulStaysInBinary",
     {0x0D, 0x00, 0x0D, 0x0A, 0x00},
     true,
     {0x0D, 0x00, 0x0D, 0x0A, 0x00},
     {}},
    // The worked frame as a gateway sends it: each 0xFF doubled.
    {"TheWorkedFrame",
     {0x7F, 0xF2, 0xFA, 0xFF, 0xFF, 0x00, 0x00, 0xFD, 0xFF, 0xFF, 0xFA, 0xFF, 0xFF, 0xFE, 0x08,
      0x5D},
     true,
     kWorkedBytes,
     {}},
};

class TelnetDecodeTest : public testing::TestWithParam<TDecodeCase> {};

// Whole, and byte by byte: a command split anywhere reads the same.
TEST_P(TelnetDecodeTest, GivesTheDataAndTheCommandsApart) {
  for (const std::size_t piece : {0, 1}) {
    const TDecoded decoded = Decode(GetParam().Stream, GetParam().Binary, piece);
    EXPECT_EQ(decoded.Data, GetParam().Data) << "pieces of " << piece;
    EXPECT_EQ(decoded.Events, GetParam().Events) << "pieces of " << piece;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TelnetDecodeTest, testing::ValuesIn(kDecodeCases), kCaseName);

// Every split of an encoded stream in two reads as the whole does.
TEST(TelnetStreamTest, EverySplitReadsAsTheWhole) {
  for (const bool binary : {true, false}) {
    Bytes stream;
    AppendTelnetData(kWorkedBytes, binary, stream);
    AppendTelnetNegotiation(kTelnetWill, kTelnetBinary, stream);
    AppendTelnetSubnegotiation(kTelnetComPort, Bytes{0x65, 0xFF, 0x0D, 0x00}, stream);
    AppendTelnetData(Bytes{0x0D, 0x00, 0xFF, 0x0D, 0x0D, 0x0A}, binary, stream);
    AppendTelnetCommand(kTelnetNop, stream);
    const TDecoded whole = Decode(stream, binary);
    Bytes data = kWorkedBytes;
    data.insert(data.end(), {0x0D, 0x00, 0xFF, 0x0D, 0x0D, 0x0A});
    ASSERT_EQ(whole.Data, data);
    ASSERT_EQ(whole.Events.size(), 3u);
    for (std::size_t split = 1; split < stream.size(); ++split) {
      TTelnetDecoder decoder;
      decoder.SetBinary(binary);
      TDecoded parts;
      const auto take = [&parts](const TTelnetEvent& event) { parts.Events.push_back(event); };
      decoder.Feed(std::span(stream).first(split), parts.Data, take);
      decoder.Feed(std::span(stream).subspan(split), parts.Data, take);
      EXPECT_EQ(parts.Data, whole.Data) << "split at " << split << ", binary " << binary;
      EXPECT_EQ(parts.Events, whole.Events) << "split at " << split << ", binary " << binary;
    }
  }
}

TEST(TelnetStreamTest, EncodesDataWithIacDoubledAndCrNulOutsideBinary) {
  Bytes binary;
  AppendTelnetData(Bytes{0x0D, 0xFF, 0x00}, true, binary);
  EXPECT_EQ(binary, (Bytes{0x0D, 0xFF, 0xFF, 0x00}));
  Bytes text;
  AppendTelnetData(Bytes{0x0D, 0xFF, 0x0D, 0x0A}, false, text);
  EXPECT_EQ(text, (Bytes{0x0D, 0x00, 0xFF, 0xFF, 0x0D, 0x00, 0x0A}));
  Bytes commands;
  AppendTelnetNegotiation(kTelnetDo, kTelnetBinary, commands);
  AppendTelnetSubnegotiation(kTelnetComPort, Bytes{0x01, 0x00, 0x00, 0xFF, 0xFF}, commands);
  EXPECT_EQ(commands, (Bytes{0xFF, 0xFD, 0x00, 0xFF, 0xFA, 0x2C, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF,
                             0xFF, 0xFF, 0xF0}));
}

// A subnegotiation that never ends, or is far too long: the decoder holds at most
// kMaxSubnegotiation bytes, reports it cut, and the data after it comes through.
TEST(TelnetStreamTest, AnOverlongSubnegotiationIsCutAndHeldBounded) {
  TTelnetDecoder decoder;
  decoder.SetBinary(true);
  Bytes data;
  std::vector<TTelnetEvent> events;
  const auto take = [&events](const TTelnetEvent& event) { events.push_back(event); };
  decoder.Feed(Bytes{0xFF, 0xFA, 0x2C}, data, take);
  const Bytes chunk(1000, 0x41);
  for (int i = 0; i < 1000; ++i) {
    decoder.Feed(chunk, data, take);
    ASSERT_LE(decoder.Held(), kMaxSubnegotiation);
  }
  decoder.Feed(Bytes{0xFF, 0xF0, 0x01}, data, take);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].Cut);
  EXPECT_EQ(events[0].Parameters.size(), kMaxSubnegotiation);
  EXPECT_EQ(data, Bytes{0x01});
  EXPECT_EQ(decoder.Held(), 0u);
}

// What opens a session: IAC WILL BINARY, IAC DO BINARY, IAC WILL COM-PORT-OPTION.
const Bytes kStart = {0xFF, 0xFB, 0x00, 0xFF, 0xFD, 0x00, 0xFF, 0xFB, 0x2C};

// The settings of 9600 8N1 asked for: SET-BAUDRATE 0x00002580, SET-DATASIZE 8, SET-PARITY 1
// (none), SET-STOPSIZE 1, SET-CONTROL 1 (no flow control), each IAC SB 44 ... IAC SE.
const Bytes kSettings9600 = {0xFF, 0xFA, 0x2C, 0x01, 0x00, 0x00, 0x25, 0x80, 0xFF,
                             0xF0, 0xFF, 0xFA, 0x2C, 0x02, 0x08, 0xFF, 0xF0,  //
                             0xFF, 0xFA, 0x2C, 0x03, 0x01, 0xFF, 0xF0,        //
                             0xFF, 0xFA, 0x2C, 0x04, 0x01, 0xFF, 0xF0,        //
                             0xFF, 0xFA, 0x2C, 0x05, 0x01, 0xFF, 0xF0};

// What ser2net 4.3 sends when a client connects: WILL SUPPRESS-GO-AHEAD, DO SUPPRESS-GO-AHEAD,
// WILL ECHO, DONT ECHO, DO BINARY, WILL BINARY, DO COM-PORT-OPTION.
const Bytes kSer2netGreeting = {0xFF, 0xFB, 0x03, 0xFF, 0xFD, 0x03, 0xFF, 0xFB, 0x01, 0xFF, 0xFE,
                                0x01, 0xFF, 0xFD, 0x00, 0xFF, 0xFB, 0x00, 0xFF, 0xFD, 0x2C};

// ser2net's answers to kSettings9600: each command plus 100 with the value set.
const Bytes kSer2netAnswers9600 = {0xFF, 0xFA, 0x2C, 0x65, 0x00, 0x00, 0x25, 0x80, 0xFF,
                                   0xF0, 0xFF, 0xFA, 0x2C, 0x66, 0x08, 0xFF, 0xF0,  //
                                   0xFF, 0xFA, 0x2C, 0x67, 0x01, 0xFF, 0xF0,        //
                                   0xFF, 0xFA, 0x2C, 0x68, 0x01, 0xFF, 0xF0,        //
                                   0xFF, 0xFA, 0x2C, 0x69, 0x01, 0xFF, 0xF0};

TEST(Rfc2217ProtocolTest, NegotiatesWithSer2net) {
  TRfc2217Protocol protocol;
  Bytes out;
  protocol.Start(out);
  EXPECT_EQ(out, kStart);
  EXPECT_EQ(protocol.Missing(), "binary transmission, COM port control");

  out.clear();
  Bytes data;
  protocol.Receive(kSer2netGreeting, data, out);
  // DO and WILL SUPPRESS-GO-AHEAD agreed to, remote echo refused; binary and COM port control
  // were asked for already; then the settings.
  Bytes expected = {0xFF, 0xFD, 0x03, 0xFF, 0xFB, 0x03, 0xFF, 0xFE, 0x01};
  expected.insert(expected.end(), kSettings9600.begin(), kSettings9600.end());
  EXPECT_EQ(out, expected);
  EXPECT_EQ(protocol.State(), TNegotiationState::Negotiating);
  EXPECT_EQ(protocol.Missing(),
            "the baud rate, the data size, the parity, the stop bits, flow control");

  out.clear();
  Bytes answers = kSer2netAnswers9600;
  answers.insert(answers.end(), {0x7F, 0xFF, 0xFF});  // Data after the last answer.
  protocol.Receive(answers, data, out);
  EXPECT_EQ(out, Bytes());
  EXPECT_EQ(protocol.State(), TNegotiationState::Ready);
  EXPECT_EQ(protocol.Failure(), std::nullopt);
  EXPECT_EQ(data, (Bytes{0x7F, 0xFF}));
  EXPECT_EQ(protocol.ReadyAt(), 0u);
  EXPECT_TRUE(protocol.SendsBinary());
  EXPECT_TRUE(protocol.ReceivesBinary());

  out.clear();
  protocol.Send(kWorkedBytes, out);
  Bytes sent;
  AppendTelnetData(kWorkedBytes, true, sent);
  EXPECT_EQ(out, sent);
}

// The same option asked for again and again is answered only when its state changes; an option
// refused is refused each time it is asked for, never more often.
TEST(Rfc2217ProtocolTest, AnswersOnlyChangesOfAnOption) {
  TRfc2217Protocol protocol;
  Bytes out;
  protocol.Start(out);
  out.clear();
  Bytes data;
  // DO SUPPRESS-GO-AHEAD twice, DO TERMINAL-TYPE (24) twice, WILL ECHO, then WONT ECHO.
  protocol.Receive(Bytes{0xFF, 0xFD, 0x03, 0xFF, 0xFD, 0x03, 0xFF, 0xFD, 0x18, 0xFF, 0xFD, 0x18,
                         0xFF, 0xFB, 0x01, 0xFF, 0xFC, 0x01},
                   data, out);
  EXPECT_EQ(out, (Bytes{0xFF, 0xFB, 0x03, 0xFF, 0xFC, 0x18, 0xFF, 0xFC, 0x18, 0xFF, 0xFE, 0x01}));
  // DONT SUPPRESS-GO-AHEAD once agreed: given up, and said so once.
  out.clear();
  protocol.Receive(Bytes{0xFF, 0xFE, 0x03, 0xFF, 0xFE, 0x03}, data, out);
  EXPECT_EQ(out, (Bytes{0xFF, 0xFC, 0x03}));
  EXPECT_TRUE(data.empty());
}

struct TSettingsCase {
  const char* Name;
  TSerialSettings Settings;
  Bytes Baud;             // SET-BAUDRATE's value, most significant byte first.
  std::uint8_t Parity;    // SET-PARITY's value.
  std::uint8_t StopSize;  // SET-STOPSIZE's value.
};

const TSettingsCase kSettingsCases[] = {
    {"Rate1200Odd2", {1200, TParity::Odd, TStopBits::Two}, {0x00, 0x00, 0x04, 0xB0}, 2, 2},
    {"Rate19200Even1", {19200, TParity::Even, TStopBits::One}, {0x00, 0x00, 0x4B, 0x00}, 3, 1},
    {"Rate115200None1", {115200, TParity::None, TStopBits::One}, {0x00, 0x01, 0xC2, 0x00}, 1, 1},
};

class Rfc2217SettingsRequestTest : public testing::TestWithParam<TSettingsCase> {};

TEST_P(Rfc2217SettingsRequestTest, AsksForTheSettingsAndTakesTheSameAnswered) {
  const TSettingsCase& row = GetParam();
  TRfc2217Protocol protocol(row.Settings);
  Bytes out;
  Bytes data;
  protocol.Start(out);
  out.clear();
  protocol.Receive(kSer2netGreeting, data, out);
  Bytes expected = {0xFF, 0xFD, 0x03, 0xFF, 0xFB, 0x03, 0xFF, 0xFE, 0x01};
  AppendTelnetSubnegotiation(44, Bytes{0x01, row.Baud[0], row.Baud[1], row.Baud[2], row.Baud[3]},
                             expected);
  AppendTelnetSubnegotiation(44, Bytes{0x02, 0x08}, expected);
  AppendTelnetSubnegotiation(44, Bytes{0x03, row.Parity}, expected);
  AppendTelnetSubnegotiation(44, Bytes{0x04, row.StopSize}, expected);
  AppendTelnetSubnegotiation(44, Bytes{0x05, 0x01}, expected);
  EXPECT_EQ(out, expected);

  Bytes answers;
  AppendTelnetSubnegotiation(44, Bytes{0x65, row.Baud[0], row.Baud[1], row.Baud[2], row.Baud[3]},
                             answers);
  AppendTelnetSubnegotiation(44, Bytes{0x66, 0x08}, answers);
  AppendTelnetSubnegotiation(44, Bytes{0x67, row.Parity}, answers);
  AppendTelnetSubnegotiation(44, Bytes{0x68, row.StopSize}, answers);
  AppendTelnetSubnegotiation(44, Bytes{0x69, 0x01}, answers);
  protocol.Receive(answers, data, out);
  EXPECT_EQ(protocol.State(), TNegotiationState::Ready);
}

INSTANTIATE_TEST_SUITE_P(Cases, Rfc2217SettingsRequestTest, testing::ValuesIn(kSettingsCases),
                         kCaseName);

struct TAnswerCase {
  const char* Name;
  Bytes Answer;  // The subnegotiation's parameters that differ from what 9600 8N1 asks for.
  TPortSetting Setting;
  const char* Answered;
};

const TAnswerCase kAnswerCases[] = {
    {"AnotherBaudRate", {0x65, 0x00, 0x00, 0x12, 0xC0}, TPortSetting::BaudRate, "4800"},
    {"ABaudRateOfTwoBytes", {0x65, 0x25, 0x80}, TPortSetting::BaudRate, "25 80"},
    {"SevenDataBits", {0x66, 0x07}, TPortSetting::DataBits, "7"},
    {"MarkParity", {0x67, 0x04}, TPortSetting::Parity, "mark"},
    {"AParityOfNoName", {0x67, 0x09}, TPortSetting::Parity, "9"},
    {"OneAndAHalfStopBits", {0x68, 0x03}, TPortSetting::StopBits, "1.5"},
    {"HardwareFlowControl", {0x69, 0x03}, TPortSetting::FlowControl, "RTS/CTS"},
    {"AnEmptyAnswer", {0x69}, TPortSetting::FlowControl, "nothing"},
};

class Rfc2217AnswerTest : public testing::TestWithParam<TAnswerCase> {};

// A gateway that sets another value than the one asked for refuses the setting.
TEST_P(Rfc2217AnswerTest, AnotherValueIsARefusedSetting) {
  TRfc2217Protocol protocol;
  Bytes out;
  Bytes data;
  protocol.Start(out);
  protocol.Receive(kSer2netGreeting, data, out);
  Bytes answers;
  AppendTelnetSubnegotiation(44, GetParam().Answer, answers);
  answers.insert(answers.end(), kSer2netAnswers9600.begin(), kSer2netAnswers9600.end());
  protocol.Receive(answers, data, out);
  ASSERT_EQ(protocol.State(), TNegotiationState::Failed);
  const TPortError& error = *protocol.Failure();
  EXPECT_EQ(error.Kind, TPortErrorKind::SettingRefused);
  EXPECT_EQ(error.Action, TPortAction::Configure);
  EXPECT_EQ(error.Setting, GetParam().Setting);
  EXPECT_EQ(error.Answered, GetParam().Answered);
}

INSTANTIATE_TEST_SUITE_P(Cases, Rfc2217AnswerTest, testing::ValuesIn(kAnswerCases), kCaseName);

struct TRefusalCase {
  const char* Name;
  Bytes Refusal;
  const char* Reason;
};

const TRefusalCase kRefusalCases[] = {
    {"DontComPort", {0xFF, 0xFE, 0x2C}, "the gateway refuses COM port control (RFC 2217)"},
    {"DontBinary", {0xFF, 0xFE, 0x00}, "the gateway refuses binary transmission"},
    {"WontBinary", {0xFF, 0xFC, 0x00}, "the gateway refuses binary transmission"},
};

class Rfc2217RefusalTest : public testing::TestWithParam<TRefusalCase> {};

TEST_P(Rfc2217RefusalTest, ARefusedOptionEndsTheNegotiation) {
  TRfc2217Protocol protocol;
  Bytes out;
  Bytes data;
  protocol.Start(out);
  protocol.Receive(GetParam().Refusal, data, out);
  ASSERT_EQ(protocol.State(), TNegotiationState::Failed);
  EXPECT_EQ(protocol.Failure()->Kind, TPortErrorKind::NoNegotiation);
  EXPECT_EQ(protocol.Failure()->Reason, GetParam().Reason);
}

INSTANTIATE_TEST_SUITE_P(Cases, Rfc2217RefusalTest, testing::ValuesIn(kRefusalCases), kCaseName);

// Answers that come before the settings were asked for, or a second time, count for nothing: a
// gateway cannot set what nobody asked for.
TEST(Rfc2217ProtocolTest, AnswersNotAskedForCountForNothing) {
  TRfc2217Protocol protocol;
  Bytes out;
  Bytes data;
  protocol.Start(out);
  protocol.Receive(kSer2netAnswers9600, data, out);
  EXPECT_EQ(protocol.State(), TNegotiationState::Negotiating);
  protocol.Receive(kSer2netGreeting, data, out);
  protocol.Receive(kSer2netAnswers9600, data, out);
  ASSERT_EQ(protocol.State(), TNegotiationState::Ready);
  // After the negotiation, another baud rate (another client's, say) changes nothing.
  Bytes later;
  AppendTelnetSubnegotiation(44, Bytes{0x65, 0x00, 0x00, 0x12, 0xC0}, later);
  protocol.Receive(later, data, out);
  EXPECT_EQ(protocol.State(), TNegotiationState::Ready);
  EXPECT_TRUE(data.empty());
}

}  // namespace
