#pragma once

// The result block, as the result area shows it and as it is pasted back: its fixed texts, its
// labelled lines and how a line of it is recognised. Both the calculation, which writes the
// block, and the decoder, which reads one, stand on these; the words about results are
// calc/ResultText.h's.

#include <cstddef>
#include <string>
#include <string_view>

// Fixed texts of the result area and the status line.
inline constexpr std::string_view kNoCommandDescription = "-";
inline constexpr std::string_view kSelectCommand = "select command...";
inline constexpr std::string_view kInvalidSettings = "Invalid settings...";
inline constexpr std::string_view kEncodeError = "Error while encoding command.";

// Every labelled line has its value from column 15: the label, then blanks up to this width, and
// at least one.
inline constexpr std::size_t kLabelWidth = 14;

// Column titles over the raw data line, in the place of a value; they line up in a fixed-pitch
// font when both addresses have three bytes.
inline constexpr std::string_view kHeaderLine = "              Cmd  |Re|Host    |Slave   |Param";
// The labels of the other lines of a result block, in their order.
inline constexpr std::string_view kRawLabel = "Raw Data:";
inline constexpr std::string_view kActualLabel = "Actual Data:";
inline constexpr std::string_view kChecksumLabel = "Checksum:";
inline constexpr std::string_view kDataToSendLabel = "Data to send:";
inline constexpr std::string_view kLoxoneLabel = "Loxone:";

// Returns "label" padded with blanks to kLabelWidth, and at least one, then "value", e.g.
// "Checksum:     08 5D".
std::string LabelLine(std::string_view label, std::string_view value);

// The lines of a result block, in their order.
enum class TResultLine { None, Header, Raw, Actual, Checksum, DataToSend, Loxone };

// What ReadResultLine recognises in a line: which line of a result block it is, and where in the
// line the value after its label starts.
struct TResultLineMatch {
  TResultLine Line = TResultLine::None;
  std::size_t ValueAt = 0;
};

// Recognises "line", pasted or read back, as a line of a result block: after any blanks and tabs,
// the column titles of kHeaderLine or one of the labels, with the labels' letter case ignored.
TResultLineMatch ReadResultLine(std::string_view line);
