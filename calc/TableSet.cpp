#include "calc/TableSet.h"

#include <algorithm>
#include <tuple>
#include <unordered_set>
#include <utility>

#include "catalog/NumberText.h"
#include "catalog/OptionList.h"
#include "catalog/ParamValues.h"
#include "catalog/TextCompare.h"
#include "catalog/TextTrim.h"

namespace {

// The values of VALUES as they are read, piece by piece.
struct TValueList {
  TValueSet Values;
  std::unordered_set<std::int32_t> Seen;
  std::uint64_t Listed = 0;  // Every value the pieces so far list, those given twice included.

  // Appends "value" unless it is there already.
  void AddOnce(std::int32_t value) {
    if (Seen.insert(value).second) Values.push_back(value);
  }
};

// The parameter "name" names in "command": its name spelled exactly or else with letter case
// ignored, or its position counted from 1 written in decimal digits.
std::optional<std::int32_t> FindParameter(const TCommand& command, std::string_view name,
                                          bool& byPosition) {
  byPosition = false;
  for (std::size_t i = 0; i < command.Properties.size(); ++i) {
    if (command.Properties[i]->Name == name) return static_cast<std::int32_t>(i);
  }
  for (std::size_t i = 0; i < command.Properties.size(); ++i) {
    if (EqualsIgnoringCase(command.Properties[i]->Name, name)) return static_cast<std::int32_t>(i);
  }
  if (name.empty() || !std::ranges::all_of(name, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  byPosition = true;
  const std::optional<std::int64_t> position = ReadCommandLineValue(name);
  if (!position || *position < 1 || *position > command.PropertyCount()) return std::nullopt;
  return static_cast<std::int32_t>(*position - 1);
}

// A piece "A-B" of two numbers, so that negative ends such as "-3--1" read too. A number holds a
// dash only as its sign, before its digits: the one dash that can end A is the first after A's
// first character, and the piece is read there alone, in one pass however many dashes follow.
std::optional<std::pair<std::int64_t, std::int64_t>> ReadRange(std::string_view piece) {
  const std::size_t start = piece.find_first_not_of(" \t");
  if (start == std::string_view::npos) return std::nullopt;
  const std::size_t dash = piece.find('-', start + 1);
  if (dash == std::string_view::npos) return std::nullopt;
  const std::optional<std::int64_t> first =
      ReadCommandLineValue(TrimBlanksAndTabs(piece.substr(0, dash)));
  const std::optional<std::int64_t> last =
      ReadCommandLineValue(TrimBlanksAndTabs(piece.substr(dash + 1)));
  if (first && last) return std::pair(*first, *last);
  return std::nullopt;
}

TSetError PieceError(TSetFault fault, std::string_view piece) {
  return {fault, std::string(piece), 0, false};
}

// Adds the values of "piece" of VALUES, a value or a range, to "list"; the error when the piece
// cannot be read or holds a value that "property" does not allow.
std::optional<TSetError> AddPiece(const TProperty& property, std::string_view piece,
                                  TValueList& list) {
  std::int64_t first = 0;
  std::int64_t last = 0;
  bool fromRange = false;
  if (const std::optional<std::int64_t> value = ReadParamValue(property, piece)) {
    first = last = *value;
  } else if (const auto range = ReadRange(piece)) {
    std::tie(first, last) = *range;
    fromRange = true;
    if (last < first) return PieceError(TSetFault::BackwardRange, piece);
  } else {
    return PieceError(TSetFault::NotAValue, piece);
  }
  // Counted before any value is taken: a range of millions is refused, not walked. The widest
  // range, from the lowest number read to the highest, is one value short of 2^64, so its size
  // never wraps to 0.
  const auto size = static_cast<std::uint64_t>(last) - static_cast<std::uint64_t>(first) + 1;
  if (size > kMaxTableRows - list.Listed) return PieceError(TSetFault::TooManyValues, piece);
  list.Listed += size;
  for (std::int64_t value = first;; ++value) {
    if (!IsAllowedValue(property, value)) {
      return TSetError{TSetFault::NotAllowed, std::string(piece), value, fromRange};
    }
    // Every value a parameter allows that matters to a frame lies within 32 bits; anything
    // beyond is held at the 32-bit limits, still outside a byte.
    list.AddOnce(ClampToInt32(value));
    if (value == last) break;
  }
  return std::nullopt;
}

// Reads VALUES, "values", for "property": its values, or the error of the first piece at fault.
std::optional<TSetError> ReadValues(const TProperty& property, std::string_view values,
                                    TValueSet& read) {
  TValueList list;
  for (const std::string& piece : Split(values, ",")) {
    const std::string_view trimmed = TrimBlanksAndTabs(piece);
    if (trimmed.empty()) continue;
    if (std::optional<TSetError> error = AddPiece(property, trimmed, list)) return error;
  }
  if (list.Values.empty()) return PieceError(TSetFault::EmptySet, values);
  read = std::move(list.Values);
  return std::nullopt;
}

}  // namespace

TSetReading ReadTableSet(const TCommand& command, std::string_view text) {
  TSetReading reading;
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    reading.Error = PieceError(TSetFault::NotParamEqualsValues, text);
    return reading;
  }
  const std::string_view name = TrimBlanksAndTabs(text.substr(0, equals));
  const std::optional<std::int32_t> parameter = FindParameter(command, name, reading.ByPosition);
  if (!parameter) {
    reading.Error = PieceError(TSetFault::UnknownParameter, name);
    return reading;
  }
  reading.Parameter = *parameter;
  const TProperty& property = *command.Properties[static_cast<std::size_t>(*parameter)];
  reading.Error = ReadValues(property, text.substr(equals + 1), reading.Values);
  return reading;
}
