/*
 * Checks the JSON the brelvik-frame command line writes, and the writer behind it, against exact
 * expected text. JsonBytesTest runs the whole program with arguments, standard input and an
 * optional channel-names file, and compares the exit code and standard output. JsonWriterTest and
 * DecodedJsonTest hold TJsonWriter, JsonText, DecodedJson and WriteDecodedJson to what nlohmann's
 * dump gives for the same value, as Dumped builds it. StreamEventJsonTest feeds raw bytes through
 * TFrameStream and compares the single-line JSON of one resulting event.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "calc/FrameDecode.h"
#include "calc/FrameStream.h"
#include "cli/JsonOutput.h"
#include "tests/BuiltInCatalog.h"
#include "tests/CaseName.h"
#include "tests/CliRun.h"
#include "tests/TestVectors.h"

// The JSON of brelvik-frame byte for byte: decoded strings (one, several, unreadable, in each
// form), the frames of encode that cannot be encoded, and a table whose channel names need
// escaping. The other tests read the JSON back; these keep every blank and line feed as it is.

namespace {

// One run of the command line and what it must produce; Name labels the case.
struct JsonCase {
  const char* Name;
  Args Arguments;
  std::string Input;  // Standard input.
  std::string Names;  // The text of a channel-names file given with --channel-names, if any.
  // Defaults to 0; the decode cases with an unreadable or invalid line expect 2, the failing
  // encode cases 1.
  int ExitCode = 0;
  // Compared whole with EXPECT_EQ, so every indent, blank and closing line feed is part of the
  // expectation.
  std::string Out;
};

class JsonBytesTest : public testing::TestWithParam<JsonCase> {};

// Writes the channel-names file only for cases that give one, runs the program, deletes the file,
// then checks exit code and output.
TEST_P(JsonBytesTest, AreWrittenExactly) {
  const JsonCase& c = GetParam();
  // A copy, because GetParam gives a const reference and the names flag may have to be appended.
  Args args = c.Arguments;
  // A name of this run's own: runs at the same time do not share the file.
  static const std::filesystem::path names =
      std::filesystem::path(testing::TempDir()) /
      ("brelvik-json-names-" + std::to_string(std::random_device()()) + ".txt");
  if (!c.Names.empty()) {
    // Binary mode keeps the line ends as given; the temporary stream is closed at the end of the
    // statement, before the program reads the file.
    std::ofstream(names, std::ios::binary) << c.Names;
    // Appended after the case's own arguments, so the flag always comes last on the command line.
    args.push_back("--channel-names");
    args.push_back(names.string());
  }
  const RunResult run = RunCli(args, c.Input);
  // Removed before the checks, so a failed expectation leaves no file behind; for a case that
  // wrote none, remove just returns false.
  std::filesystem::remove(names);
  // Standard error is printed on a mismatch to show why the exit code differs.
  EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Err;
  EXPECT_EQ(run.Out, c.Out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonBytesTest,
    testing::ValuesIn(std::vector<JsonCase>{
        {"DecodeOneArgument",
         {"decode", "--json", "\\x7F\\xF2\\xFA\\xFF\\x00\\x00\\xFD\\xFF\\xFA\\xFF\\xFE\\x08\\x5D"},
         "",
         "",
         0,
         R"json({
  "valid": true,
  "form": "loxone",
  "command": "CTRL_POSITION",
  "category": "Control",
  "message_code": "80",
  "length_code": "0D",
  "length_code_expected": "0D",
  "host": "FF FF 00",
  "slave": "05 00 02",
  "values": [
    0,
    1
  ],
  "parameters": [
    {
      "name": "RTS channel selection",
      "value": 0
    },
    {
      "name": "Action",
      "value": 1,
      "label": "UP/ON"
    }
  ],
  "checksum_found": "08 5D",
  "checksum_expected": "08 5D",
  "extra_bytes": null,
  "problems": [],
  "warnings": [],
  "bytes": [
    127,
    242,
    250,
    255,
    0,
    0,
    253,
    255,
    250,
    255,
    254,
    8,
    93
  ]
}
)json"},
        {"DecodeAnArgumentThatLostItsBackslashes",
         {"decode", "--json", "x7FxF2xFA"},
         "",
         "",
         2,
         R"json({
  "valid": false,
  "error": "\"x\" at position 1 is not a hexadecimal digit; the shell drops the backslashes of an unquoted Loxone string: put it in single quotes",
  "position": 1,
  "text": "x"
}
)json"},
        {"DecodeOneLineOfStandardInput",
         {"decode", "--json"},
         R"json(\x6E\xF1\xFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFF\xFF\x09\x4B
)json",
         "",
         0,
         R"json({
  "line": 1,
  "valid": true,
  "form": "loxone",
  "command": "SET_TILT_FRAMECOUNT",
  "category": "Setting",
  "message_code": "91",
  "length_code": "0E",
  "length_code_expected": "0E",
  "host": "FF FF 00",
  "slave": "05 00 02",
  "values": [
    0,
    0,
    0
  ],
  "parameters": [
    {
      "name": "RTS channel selection",
      "value": 0
    },
    {
      "name": "US mode",
      "value": 0
    },
    {
      "name": "CE mode",
      "value": 0
    }
  ],
  "checksum_found": "09 4B",
  "checksum_expected": "09 4B",
  "extra_bytes": null,
  "problems": [],
  "warnings": [
    "value 0 of \"US mode\" lies outside 4 to 255",
    "value 0 of \"CE mode\" lies outside 2 to 13"
  ],
  "bytes": [
    110,
    241,
    250,
    255,
    0,
    0,
    253,
    255,
    250,
    255,
    255,
    255,
    9,
    75
  ]
}
)json"},
        {"DecodeLinesOfStandardInput",
         {"decode", "--json"},
         R"json(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFE\x08\x5D

7F F2 FA FF 00 00 FD FF FA FF 08 5D
7F )json"
         "\xC3\x84"
         R"json(
7F )json"
         "\xFF\xC3\x84"
         R"json(
84 F2 FA FF 00 00 FD FF FA FF FE 08 62 5D 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11
Raw Data:     80
Data to send: 7F F2 FA G
Raw Data:     82 0E 05 00 FF FF 02 00 05 03 01 09
Data to send: 7D F1 FA FF 00 00 FD FF FA FC FE F6 09 4D
Loxone:       \x7D\xF1\xFA\xFF\x00\x00\xFD\xFF\xFA\xFC\xFE\xF6\x09\x4C

  loxone:  \x7D\xF1\xFA\xFF\x00\x00\xFD\xFF\xFA\xFC\xFE\xF6\x09\x4D
)json",
         "",
         2,
         R"json([
  {
    "line": 1,
    "valid": true,
    "form": "loxone",
    "command": "CTRL_POSITION",
    "category": "Control",
    "message_code": "80",
    "length_code": "0D",
    "length_code_expected": "0D",
    "host": "FF FF 00",
    "slave": "05 00 02",
    "values": [
      0,
      1
    ],
    "parameters": [
      {
        "name": "RTS channel selection",
        "value": 0
      },
      {
        "name": "Action",
        "value": 1,
        "label": "UP/ON"
      }
    ],
    "checksum_found": "08 5D",
    "checksum_expected": "08 5D",
    "extra_bytes": null,
    "problems": [],
    "warnings": [],
    "bytes": [
      127,
      242,
      250,
      255,
      0,
      0,
      253,
      255,
      250,
      255,
      254,
      8,
      93
    ]
  },
  {
    "line": 3,
    "valid": false,
    "form": "hex_pairs",
    "command": "CTRL_POSITION",
    "category": "Control",
    "message_code": "80",
    "length_code": "0D",
    "length_code_expected": "0D",
    "host": "FF FF 00",
    "slave": "05 00 02",
    "values": [
      0
    ],
    "parameters": [
      {
        "name": "RTS channel selection",
        "value": 0
      }
    ],
    "checksum_found": "08 5D",
    "checksum_expected": "07 5F",
    "extra_bytes": null,
    "problems": [
      "1 parameter byte, but CTRL_POSITION takes 2",
      "checksum 08 5D, but the frame's bytes add up to 07 5F"
    ],
    "warnings": [],
    "bytes": [
      127,
      242,
      250,
      255,
      0,
      0,
      253,
      255,
      250,
      255,
      8,
      93
    ]
  },
  {
    "line": 4,
    "valid": false,
    "error": "\")json"
         "\xC3\x84"
         R"json(\" at position 4 is not a hexadecimal digit",
    "position": 4,
    "text": ")json"
         "\xC3\x84"
         R"json("
  },
  {
    "line": 5,
    "valid": false,
    "error": "\")json"
         "\xEF\xBF\xBD"
         R"json(\" at position 4 is not a hexadecimal digit",
    "position": 4,
    "text": ")json"
         "\xEF\xBF\xBD"
         R"json("
  },
  {
    "line": 6,
    "valid": false,
    "form": "hex_pairs",
    "command": null,
    "category": null,
    "message_code": "7B",
    "length_code": "0D",
    "length_code_expected": null,
    "host": "FF FF 00",
    "slave": "05 00 02",
    "values": [
      0,
      1
    ],
    "parameters": [],
    "checksum_found": "08 62",
    "checksum_expected": "08 62",
    "extra_bytes": "5D 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11",
    "problems": [
      "unknown message code 7B: no command has it",
      "18 bytes after the checksum (5D 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F ...): the controller's own checksum option may be switched on"
    ],
    "warnings": [],
    "bytes": [
      132,
      242,
      250,
      255,
      0,
      0,
      253,
      255,
      250,
      255,
      254,
      8,
      98,
      93,
      1,
      2,
      3,
      4,
      5,
      6,
      7,
      8,
      9,
      10,
      11,
      12,
      13,
      14,
      15,
      16,
      17
    ]
  },
  {
    "line": 7,
    "valid": false,
    "error": "\"G\" at line 8, column 24 is not a hexadecimal digit",
    "position": 41,
    "text": "G",
    "error_line": 8,
    "error_column": 24
  },
  {
    "line": 9,
    "valid": false,
    "form": "data_to_send_line",
    "command": "CTRL_DIM",
    "category": "Control",
    "message_code": "82",
    "length_code": "0E",
    "length_code_expected": "0E",
    "host": "FF FF 00",
    "slave": "05 00 02",
    "values": [
      3,
      1,
      9
    ],
    "parameters": [
      {
        "name": "RTS channel selection",
        "value": 3
      },
      {
        "name": "Action",
        "value": 1,
        "label": "Dim -"
      },
      {
        "name": "Dimming value",
        "value": 9
      }
    ],
    "checksum_found": "09 4D",
    "checksum_expected": "09 4D",
    "extra_bytes": null,
    "problems": [
      "\"Loxone:\" line gives checksum 09 4C, but the \"Data to send:\" line 09 4D"
    ],
    "warnings": [],
    "bytes": [
      125,
      241,
      250,
      255,
      0,
      0,
      253,
      255,
      250,
      252,
      254,
      246,
      9,
      77
    ]
  },
  {
    "line": 13,
    "valid": true,
    "form": "loxone_line",
    "command": "CTRL_DIM",
    "category": "Control",
    "message_code": "82",
    "length_code": "0E",
    "length_code_expected": "0E",
    "host": "FF FF 00",
    "slave": "05 00 02",
    "values": [
      3,
      1,
      9
    ],
    "parameters": [
      {
        "name": "RTS channel selection",
        "value": 3
      },
      {
        "name": "Action",
        "value": 1,
        "label": "Dim -"
      },
      {
        "name": "Dimming value",
        "value": 9
      }
    ],
    "checksum_found": "09 4D",
    "checksum_expected": "09 4D",
    "extra_bytes": null,
    "problems": [],
    "warnings": [],
    "bytes": [
      125,
      241,
      250,
      255,
      0,
      0,
      253,
      255,
      250,
      252,
      254,
      246,
      9,
      77
    ]
  }
]
)json"},
        {"EncodeAnAddressThatCannotBeEncoded",
         {"encode", "--json", "--host", "FG FF 00", "CTRL_POSITION"},
         "",
         "",
         1,
         R"json({
  "command": "CTRL_POSITION",
  "ok": false,
  "error": "Invalid settings...",
  "reason": {
    "input": "host",
    "problem": "not_hex_digit",
    "position": 2,
    "text": "G",
    "message": "host \"FG FF 00\": \"G\" at position 2 is not a hexadecimal digit"
  },
  "host": "FG FF 00",
  "slave": "05 00 02",
  "values": [
    0,
    1
  ],
  "parameters": [
    {
      "name": "RTS channel selection",
      "value": 0
    },
    {
      "name": "Action",
      "value": 1,
      "label": "UP/ON"
    }
  ],
  "bytes": []
}
)json"},
        {"EncodeAValueOutsideAByte",
         {"encode", "--json", "--unchecked", "SET_TILT_FRAMECOUNT", "1", "300", "5"},
         "",
         "",
         1,
         R"json({
  "command": "SET_TILT_FRAMECOUNT",
  "ok": false,
  "error": "Invalid settings...",
  "reason": {
    "input": "parameter",
    "parameter": 2,
    "problem": "value_out_of_range",
    "value": 300,
    "message": "parameter 2 \"US mode\" of SET_TILT_FRAMECOUNT: value 300 does not fit in a byte (0 to 255)"
  },
  "host": "FF FF 00",
  "slave": "05 00 02",
  "values": [
    1,
    300,
    5
  ],
  "parameters": [
    {
      "name": "RTS channel selection",
      "value": 1
    },
    {
      "name": "US mode",
      "value": 300
    },
    {
      "name": "CE mode",
      "value": 5
    }
  ],
  "bytes": []
}
)json"},
        {"TableWithNamesToEscape",
         {"table", "CTRL_POSITION", "GET_DCT_LOCK", "--set", "RTS channel selection=3,4", "--set",
          "Action=UP/ON", "--format", "json"},
         "",
         R"json(3,Living room "left" \ )json"
         "\xC3\xA9"
         R"json(ast
4,K)json"
         "\xC3\xBC"
         R"json(che
)json",
         0,
         R"json([
  {
    "command": "CTRL_POSITION",
    "category": "Control",
    "channel_name": "Living room \"left\" \\ )json"
         "\xC3\xA9"
         R"json(ast",
    "values": [
      3,
      1
    ],
    "parameters": [
      {
        "name": "RTS channel selection",
        "value": 3
      },
      {
        "name": "Action",
        "value": 1,
        "label": "UP/ON"
      }
    ],
    "data_to_send": "7F F2 FA FF 00 00 FD FF FA FC FE 08 5A",
    "loxone": "\\x7F\\xF2\\xFA\\xFF\\x00\\x00\\xFD\\xFF\\xFA\\xFC\\xFE\\x08\\x5A"
  },
  {
    "command": "CTRL_POSITION",
    "category": "Control",
    "channel_name": "K)json"
         "\xC3\xBC"
         R"json(che",
    "values": [
      4,
      1
    ],
    "parameters": [
      {
        "name": "RTS channel selection",
        "value": 4
      },
      {
        "name": "Action",
        "value": 1,
        "label": "UP/ON"
      }
    ],
    "data_to_send": "7F F2 FA FF 00 00 FD FF FA FB FE 08 59",
    "loxone": "\\x7F\\xF2\\xFA\\xFF\\x00\\x00\\xFD\\xFF\\xFA\\xFB\\xFE\\x08\\x59"
  },
  {
    "command": "GET_DCT_LOCK",
    "category": "Status",
    "channel_name": "",
    "values": [],
    "parameters": [],
    "data_to_send": "5B F4 FA FF 00 00 FD FF FA 06 3E",
    "loxone": "\\x5B\\xF4\\xFA\\xFF\\x00\\x00\\xFD\\xFF\\xFA\\x06\\x3E"
  }
]
)json"},
    }),
    kCaseName);

// What nlohmann's dump writes for "json", as the command line asks for it: indented by two, bytes
// that are not UTF-8 replaced.
std::string Dumped(const TJson& json) {
  // Indent of two blanks, ensure_ascii off so UTF-8 passes through unchanged, and the replace
  // handler so invalid bytes become replacement characters instead of throwing; the line feed
  // matches what the command line ends with.
  return json.dump(2, ' ', false, TJson::error_handler_t::replace) + '\n';
}

// A document "levels" arrays deep, each holding a number and the next.
TJson Nested(int levels) {
  // The innermost array holds only the deepest number.
  TJson json = TJson::array({levels});
  // Wraps from the inside out: Nested(3) starts as [3], becomes [2,[3]], then [1,[2,[3]]]; for
  // Nested(1) the loop does not run and the result is [1].
  for (int level = levels - 1; level > 0; --level) json = TJson::array({level, std::move(json)});
  return json;
}

// One value to write, labelled by Name.
struct WriterCase {
  const char* Name;
  TJson Value;
};

class JsonWriterTest : public testing::TestWithParam<WriterCase> {};

// The writer lays every value out as nlohmann's dump does, with its escapes: whole, streamed
// through the chunks of a stream, and as the elements of an array written one by one.
TEST_P(JsonWriterTest, LaysValuesOutAsDumpDoes) {
  const TJson& value = GetParam().Value;
  const std::string dumped = Dumped(value);
  EXPECT_EQ(JsonText(value), dumped);

  // The braces end the writer's life before out.str() is read.
  std::ostringstream out;
  {
    TJsonWriter writer(out);
    // The level is the depth the value sits at; the elements at 690 sit inside the top array and
    // get 1, as dump indents them by one step.
    writer.Value(value, 0);
    // The writer itself adds no closing line feed, while Dumped does, so it is written raw here.
    writer.Raw("\n");
  }
  EXPECT_EQ(out.str(), dumped);

  const TJson array = TJson::array({value, value});
  std::string elements;
  {
    TJsonWriter writer(elements);
    for (const TJson& element : array) {
      // Element is called before every value, and EndArray once after the last, so the writer, not
      // the caller, places the brackets and separators.
      writer.Element();
      writer.Value(element, 1);
    }
    writer.EndArray();
  }
  // Written elements end at the closing bracket, without the line feed that Dumped appends.
  EXPECT_EQ(elements + '\n', Dumped(array));
}

// The cases cover the ends of both integer kinds, dump's short escapes and other control
// characters, multibyte text, invalid UTF-8 in three shapes, and empty containers nested inside
// one another. Keys that need escaping are included too. Nested(40) puts its innermost number 40
// levels deep, indented by 80 blanks. LongText is 170001 characters with an escaped quote between
// the runs, and LongArray is 30000 elements; both exceed a 64 KiB chunk several times over.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonWriterTest,
    testing::ValuesIn(std::vector<WriterCase>{
        {"Null", TJson()},
        {"Flags", TJson::array({true, false})},
        {"Numbers", TJson::array({0, -5, std::numeric_limits<std::int64_t>::min(),
                                  std::numeric_limits<std::uint64_t>::max()})},
        {"EmptyText", ""},
        {"TextsToEscape",
         TJson::array({"quote \" and backslash \\", "tab\tline\nfeed\r\x01\x1F", "\x7F/slash"})},
        {"TextsBeyondAscii", TJson::array({"K\xC3\xBC"
                                           "che",
                                           "\xEF\xBF\xBF"})},
        {"BytesOfNoUtf8", TJson::array({"\xFF", "a\xC3", "\xC0\xAF"})},
        {"EmptyArraysAndObjects",
         TJson::array({TJson::array(), TJson::object(), TJson::array({TJson::object()})})},
        {"KeysToEscape", TJson{{"a\"b", 1},
                               {"K\xC3\xBC"
                                "che",
                                TJson::object()},
                               {"\n", nullptr}}},
        {"DeeperThanTheBlanksAtHand", Nested(40)},
        // More than a chunk of 64 KiB in one text and in one array.
        {"LongText", std::string(100000, 'x') + "\"" + std::string(70000, 'y')},
        {"LongArray", TJson(std::vector<int>(30000, 255))},
    }),
    kCaseName);

// An array closed without any Element call is the two brackets with no line feed; TableJsonText
// with no rows and a null second argument adds one.
TEST(JsonWriterTest, AnArrayWithoutElementsIsEmpty) {
  std::string text;
  {
    TJsonWriter writer(text);
    writer.EndArray();
  }
  EXPECT_EQ(text, "[]");
  EXPECT_EQ(TableJsonText({}, nullptr), "[]\n");
}

// A text to decode; Name labels the case.
struct DecodedCase {
  const char* Name;
  std::string Text;
};

class DecodedJsonTest : public testing::TestWithParam<DecodedCase> {};

// The object of a decoded string is the same whether it is built whole, for a caller that adds a
// member, or written member by member, as decode writes it; and on one line it is one line.
TEST_P(DecodedJsonTest, IsTheSameBuiltOrWritten) {
  // The result is decoded against the built-in catalog, so command names and parameter names come
  // from it.
  const TDecodeResult result = DecodeFrame(BuiltIn(), GetParam().Text);
  // The head's members are meant to lead the object, as "line" leads each decode entry.
  const TJson head = {{"line", 7}};
  const TJson built = DecodedJson(result, head);
  std::string written;
  {
    TJsonWriter writer(written);
    WriteDecodedJson(writer, result, head, 0);
  }
  EXPECT_EQ(written + '\n', Dumped(built));
  // "bytes" and others sort before "line", so this passes only if TJson keeps members in the order
  // they were inserted.
  EXPECT_EQ(built.begin().key(), "line");

  TJson line = built;
  // Added after building, so the single-line form is checked with a member the decoder did not
  // write.
  line["time"] = "2026-12-13T12:00:00.000Z";
  const std::string text = JsonLine(line);
  // The first line feed is the last character, so the whole object is on one line, ending in
  // exactly one line feed.
  EXPECT_EQ(text.find('\n'), text.size() - 1);
  // Compared as parsed values, since the compact and indented texts differ in their blanks.
  EXPECT_EQ(TJson::parse(text), TJson::parse(JsonText(line)));
}

// Covers a valid string, an unknown command with bytes after the checksum, a long run of parameter
// digits, and a block whose two lines disagree. It also covers an unreadable byte and an empty
// text, so the error shape is held to the same rule as the full one.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodedJsonTest,
    testing::ValuesIn(std::vector<DecodedCase>{
        {"Valid", kWorkedLoxone},
        {"UnknownCommandWithExtraBytes", "84 F2 FA FF 00 00 FD FF FA FF FE 08 62 5D 01 02"},
        {"ManyParameterBytes", "7F F2 FA FF 00 00 FD FF FA" + std::string(300, 'F')},
        {"BlockWhoseLinesDisagree",
         "Data to send: 7F F2 FA FF 00 00 FD FF FA FF FE 08 5D\nLoxone: \\x7F\\xF2"},
        {"Unreadable", "7F \xFF"},
        {"Empty", ""},
    }),
    kCaseName);

// The events of "bytes" received in one piece and the stream ended.
std::vector<TStreamEvent> EventsOf(const std::vector<std::uint8_t>& bytes) {
  // The catalog and the 20 millisecond duration are the same for every case, and all bytes arrive
  // at one default TBusTime.
  TFrameStream stream(BuiltIn(), std::chrono::milliseconds(20));
  std::vector<TStreamEvent> events;
  stream.Push(bytes, TBusTime{}, events);
  // Finish follows the single Push, so events for bytes that end no frame, as in the Incomplete
  // case, are collected too.
  stream.Finish(events);
  return events;
}

// Bytes heard off the bus, the index of the event to check among those they produce, and that
// event's expected single line.
struct EventCase {
  const char* Name;
  std::vector<std::uint8_t> Bytes;
  std::size_t Event;  // Which of the events of Bytes.
  std::string Line;
};

class StreamEventJsonTest : public testing::TestWithParam<EventCase> {};

// listen --json byte for byte: the time and the kind of event first; a frame, also one heard cut
// short, with the members of decode --json but "form", which says how a text was written and
// means nothing for bytes off the bus; a run of unframed bytes with the hint at the controller's
// own checksum where two bytes follow a valid frame.
TEST_P(StreamEventJsonTest, IsOneLineWithoutTheFormOfAText) {
  const EventCase& c = GetParam();
  const std::vector<TStreamEvent> events = EventsOf(c.Bytes);
  // ASSERT stops the test before events is indexed past its end.
  ASSERT_LT(c.Event, events.size());
  EXPECT_EQ(JsonLine(StreamEventJson(events[c.Event], 1520)), c.Line);
}

// The wrong-checksum frame differs from the worked one only in its last byte, and both are
// reported with "valid" as the only other change. In Incomplete, frame_size 13 comes from the
// message code, but of the six bytes heard, the last two are read as checksum 00 00. That leaves
// 4, too few for the addresses, so "host" and "slave" are null. With 15 bytes, the first 13 form
// the valid frame as event 0, and the two left over become event 1 with the checksum hint; three
// bytes with no frame get a null hint.
INSTANTIATE_TEST_SUITE_P(
    Cases, StreamEventJsonTest,
    testing::ValuesIn(std::vector<EventCase>{
        {"Frame", kWorkedBytes, 0,
         R"({"time":1520,"event":"frame","valid":true,"command":"CTRL_POSITION",)"
         R"("category":"Control","message_code":"80","length_code":"0D",)"
         R"("length_code_expected":"0D","host":"FF FF 00","slave":"05 00 02","values":[0,1],)"
         R"("parameters":[{"name":"RTS channel selection","value":0},{"name":"Action",)"
         R"("value":1,"label":"UP/ON"}],"checksum_found":"08 5D","checksum_expected":"08 5D",)"
         R"("extra_bytes":null,"problems":[],"warnings":[],)"
         R"("bytes":[127,242,250,255,0,0,253,255,250,255,254,8,93]})"
         "\n"},
        {"FrameWithAWrongChecksum",
         {0x7F, 0xF2, 0xFA, 0xFF, 0x00, 0x00, 0xFD, 0xFF, 0xFA, 0xFF, 0xFE, 0x08, 0x5C},
         0,
         R"({"time":1520,"event":"frame","valid":false,"command":"CTRL_POSITION",)"
         R"("category":"Control","message_code":"80","length_code":"0D",)"
         R"("length_code_expected":"0D","host":"FF FF 00","slave":"05 00 02","values":[0,1],)"
         R"("parameters":[{"name":"RTS channel selection","value":0},{"name":"Action",)"
         R"("value":1,"label":"UP/ON"}],"checksum_found":"08 5C","checksum_expected":"08 5D",)"
         R"("extra_bytes":null,"problems":["checksum 08 5C, but the frame's bytes add up to 08 )"
         R"(5D"],"warnings":[],"bytes":[127,242,250,255,0,0,253,255,250,255,254,8,92]})"
         "\n"},
        {"Incomplete",
         {0x7F, 0xF2, 0xFA, 0xFF, 0x00, 0x00},
         0,
         R"({"time":1520,"event":"incomplete","frame_size":13,"valid":false,)"
         R"("command":"CTRL_POSITION","category":"Control","message_code":"80",)"
         R"("length_code":"0D","length_code_expected":"0D","host":null,"slave":null,)"
         R"("values":[],"parameters":[],"checksum_found":"00 00","checksum_expected":"03 6A",)"
         R"("extra_bytes":null,"problems":["the frame has only 4 bytes; its codes and addresses )"
         R"(alone take 9","checksum 00 00, but the frame's bytes add up to 03 6A"],)"
         R"("warnings":[],)"
         R"("bytes":[127,242,250,255,0,0]})"
         "\n"},
        {"Unframed",
         {0x00, 0x13, 0x37},
         0,
         R"({"time":1520,"event":"unframed","bytes":[0,19,55],"hint":null})"
         "\n"},
        {"TwoBytesAfterAValidFrame",
         {0x7F, 0xF2, 0xFA, 0xFF, 0x00, 0x00, 0xFD, 0xFF, 0xFA, 0xFF, 0xFE, 0x08, 0x5D, 0xA1, 0xB2},
         1,
         R"({"time":1520,"event":"unframed","bytes":[161,178],)"
         R"("hint":"the controller's own checksum option may be switched on"})"
         "\n"},
    }),
    kCaseName);

}  // namespace
