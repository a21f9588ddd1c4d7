#pragma once

// The values of one parameter for a table, given as a "PARAM=VALUES" text: which parameter of a
// command it names, and the values it lists, or what is wrong with it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/FrameTable.h"
#include "catalog/TCommand.h"

// What is wrong with a "PARAM=VALUES" text.
enum class TSetFault {
  NotParamEqualsValues,  // The text has no "=".
  UnknownParameter,      // PARAM names no parameter of the command: Text.
  EmptySet,              // VALUES holds no value.
  NotAValue,             // Text is neither a number, a range nor a label.
  NotAllowed,            // Value, from the piece Text, is not allowed.
  BackwardRange,         // The range Text ends below its start.
  TooManyValues,         // VALUES lists more than kMaxTableRows values.
};

struct TSetError {
  TSetFault Fault = TSetFault::NotParamEqualsValues;
  std::string Text;  // The parameter or the piece of VALUES at fault, as given.
  std::int64_t Value = 0;
  bool FromRange = false;  // NotAllowed: Value is one of the range Text rather than Text itself.
};

// A "PARAM=VALUES" text as read for one command.
struct TSetReading {
  std::int32_t Parameter = -1;  // The parameter it names, counted from 0.
  bool ByPosition = false;      // PARAM gave its position rather than its name.
  TValueSet Values;             // Each value once, in the order given.
  std::optional<TSetError> Error;
};

// Reads "text", "PARAM=VALUES", for "command". PARAM is a parameter's name, letter case ignored,
// or its position counted from 1. VALUES is a comma-separated list of numbers, ranges "A-B" of
// numbers and, for a list parameter, option labels with letter case ignored; blanks around each
// piece are ignored, and so are empty pieces. Every value must be one the parameter allows; a
// value given twice is taken once, where it first comes.
TSetReading ReadTableSet(const TCommand& command, std::string_view text);
