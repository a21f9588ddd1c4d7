#pragma once

// Tables for a whole installation: one frame for every combination of chosen parameter values, of
// one command or of several, each row calculated by CalcFrame.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/FrameCalc.h"
#include "catalog/TCommand.h"
#include "catalog/TListCommands.h"

// The most rows a table may have; a larger one is refused before any row is calculated. It keeps
// a mistyped range from filling the memory, and is far above the 16 channels times a few choices
// that one installation needs.
inline constexpr std::uint64_t kMaxTableRows = 100000;

// The values one parameter takes in a table, in table order.
using TValueSet = std::vector<std::int32_t>;

// The rows wanted of one command: one value set per parameter, in parameter order.
struct TTableCommand {
  const TCommand* Command = nullptr;
  std::vector<TValueSet> Sets;
};

// One row: the command, its parameter values and the frame CalcFrame encoded for them.
struct TTableRow {
  const TCommand* Command = nullptr;
  std::vector<std::int32_t> Values;
  TFrameTexts Frame;
  std::vector<std::uint8_t> Bytes;  // The data to send, byte by byte.
};

enum class TTableFault {
  EmptySet,     // Parameter Parameter of Command has no value to take.
  NotAllowed,   // Value is not one that parameter Parameter of Command allows.
  TooManyRows,  // RowCount is more than kMaxTableRows.
  Calc,         // CalcFrame failed for a row of Command: Calc says why.
};

// Why a table was refused.
struct TTableError {
  TTableFault Fault = TTableFault::EmptySet;
  const TCommand* Command = nullptr;
  std::int32_t Parameter = -1;  // Counted from 0.
  std::int64_t Value = 0;
  std::uint64_t RowCount = 0;  // TooManyRows: the rows asked for, held at the uint64 limit.
  TCalcError Calc;
};

// A calculated table: all its rows, or none and the error.
struct TTable {
  std::vector<TTableRow> Rows;
  std::optional<TTableError> Error;
};

// Returns the values "property" takes when no set is given: every channel the channel parameter
// allows, every option value of a list parameter in option order (each value once), and for any
// other integer parameter its start value brought within its bounds, so that a table never holds
// a value the parameter's editor would refuse. Empty for a parameter of no known type.
TValueSet DefaultValueSet(const TProperty& property);

// Returns "command" with the default value set of every parameter.
TTableCommand DefaultTableCommand(const TCommand& command);

// Returns "command" alone, or every command of "commands" in catalogue order when "command" is
// null, each with its default value sets.
std::vector<TTableCommand> DefaultTableCommands(const TListCommands& commands,
                                                const TCommand* command);

// Returns the channel that "row" drives: the value of its command's channel parameter
// (kChannelParameter), or nothing for a command without one.
std::optional<std::int32_t> RowChannel(const TTableRow& row);

// Returns the number of rows of "commands": the sum of the products of their set sizes, held at
// the uint64 limit.
std::uint64_t TableRowCount(std::span<const TTableCommand> commands);

// Calculates the table of "commands" with the address texts "host" and "slave": for each command
// in turn, one row per combination of its sets' values, the last parameter varying fastest. A
// missing or empty set, a value its parameter does not allow and more than kMaxTableRows rows are
// refused before any row is calculated; a row that CalcFrame cannot encode ends the table with
// its error.
TTable CalcTable(std::span<const TTableCommand> commands, std::string_view host,
                 std::string_view slave);
