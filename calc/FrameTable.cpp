/*
 * Builds tables of encoded frames. CalcTable first has CheckTable vet every value set and the
 * total row count, then runs AppendRows per command, which steps an odometer over the sets and
 * encodes each combination with CalcFrame. DefaultValueSet supplies sets from list options, from
 * allowed channels, or from one bounded start value. Row counts saturate at the uint64 limit, so
 * an oversized request reports a count instead of wrapping. Any failure leaves the table with no
 * rows and the error.
 */
#include "calc/FrameTable.h"

#include <algorithm>
#include <limits>

#include "catalog/BuiltInCommands.h"
#include "catalog/OptionList.h"
#include "catalog/ParamValues.h"

namespace {

constexpr std::uint64_t kRowCountLimit = std::numeric_limits<std::uint64_t>::max();

// "a" times "b", held at the uint64 limit.
std::uint64_t SaturatingProduct(std::uint64_t a, std::uint64_t b) {
  // Testing b against limit / a finds overflow before multiplying. For example, a = 2^33 and b =
  // 2^32 returns the limit, and a = 0 gives 0.
  if (a != 0 && b > kRowCountLimit / a) return kRowCountLimit;
  return a * b;
}

std::optional<TTableError> CheckSets(const TTableCommand& entry) {
  const TCommand& command = *entry.Command;
  for (std::size_t i = 0; i < command.Properties.size(); ++i) {
    // Fault keeps its default, EmptySet, unless a value is refused below.
    TTableError error;
    error.Command = &command;
    error.Parameter = static_cast<std::int32_t>(i);
    // A parameter with no set in Sets is reported like one with an empty set.
    if (i >= entry.Sets.size() || entry.Sets[i].empty()) return error;
    for (std::int32_t value : entry.Sets[i]) {
      if (!IsAllowedValue(*command.Properties[i], value)) {
        error.Fault = TTableFault::NotAllowed;
        error.Value = value;
        return error;
      }
    }
  }
  return std::nullopt;
}

// Why the table of "commands" is refused before any row is calculated, if it is.
std::optional<TTableError> CheckTable(std::span<const TTableCommand> commands) {
  for (const TTableCommand& entry : commands) {
    // Null commands are skipped here, in TableRowCount and in CalcTable alike.
    if (entry.Command == nullptr) continue;
    if (std::optional<TTableError> error = CheckSets(entry)) return error;
  }
  // Every set is known to be non-empty here, so a count of 0 means no commands rather than an
  // empty set.
  const std::uint64_t rowCount = TableRowCount(commands);
  if (rowCount <= kMaxTableRows) return std::nullopt;
  TTableError error;
  error.Fault = TTableFault::TooManyRows;
  error.RowCount = rowCount;
  return error;
}

// Appends the rows of "entry" to "rows", one per combination of its sets' values, the last
// parameter varying fastest; the error of the first row that CalcFrame cannot encode.
std::optional<TTableError> AppendRows(const TTableCommand& entry, std::string_view host,
                                      std::string_view slave, std::vector<TTableRow>& rows) {
  const std::size_t count = entry.Command->Properties.size();
  // An odometer over the sets: the last parameter turns fastest.
  std::vector<std::size_t> at(count, 0);
  std::vector<TParamValue> values(count);
  while (true) {
    // The first row uses index 0 of every set; a command with no parameters yields exactly one row
    // with no values.
    TTableRow row{entry.Command, std::vector<std::int32_t>(count), {}, {}};
    for (std::size_t i = 0; i < count; ++i) {
      row.Values[i] = entry.Sets[i][at[i]];
      values[i] = row.Values[i];
    }
    TCalcResult result = CalcFrame(entry.Command, host, slave, values);
    if (result.Outcome != TCalcOutcome::Success) {
      TTableError error;
      error.Fault = TTableFault::Calc;
      error.Command = entry.Command;
      error.Parameter = result.Error.Parameter;
      error.Calc = std::move(result.Error);
      return error;
    }
    row.Frame = std::move(result.Frame);
    row.Bytes = std::move(result.Bytes);
    rows.push_back(std::move(row));

    // Advances the odometer from the last parameter, resetting each wheel that rolls over. With
    // set sizes {2,3}, at runs (0,0),(0,1),(0,2),(1,0),(1,1),(1,2), and then both wheels roll to 0
    // and turning reaches 0 after 6 rows.
    std::size_t turning = count;
    while (turning > 0 && ++at[turning - 1] == entry.Sets[turning - 1].size()) {
      at[--turning] = 0;
    }
    if (turning == 0) return std::nullopt;
  }
}

}  // namespace

TValueSet DefaultValueSet(const TProperty& property) {
  TValueSet set;
  if (property.Type == kTypeList) {
    for (const TOptionItem& item : ReadOptionItems(property.Options)) {
      // Keeps the first occurrence of a repeated option value, in option order.
      if (std::ranges::find(set, item.Value) == set.end()) set.push_back(item.Value);
    }
    return set;
  }
  if (property.Type != kTypeInteger) return set;
  if (IsChannelParameter(property)) {
    for (std::int32_t channel = kChannelParameter.First; channel <= kChannelParameter.Last;
         ++channel) {
      // If no channel in the range is allowed, the set stays empty and the bounded start value is
      // used instead.
      if (IsAllowedValue(property, channel)) set.push_back(channel);
    }
    if (!set.empty()) return set;
  }
  // Types other than list and integer return the empty set above.
  set.push_back(BringWithinBounds(property.Default, property.Min, property.Max));
  return set;
}

TTableCommand DefaultTableCommand(const TCommand& command) {
  TTableCommand entry{&command, {}};
  entry.Sets.reserve(command.Properties.size());
  for (const auto& property : command.Properties) entry.Sets.push_back(DefaultValueSet(*property));
  return entry;
}

std::vector<TTableCommand> DefaultTableCommands(const TListCommands& commands,
                                                const TCommand* command) {
  if (command != nullptr) return {DefaultTableCommand(*command)};
  std::vector<TTableCommand> entries;
  entries.reserve(static_cast<std::size_t>(commands.Count()));
  for (std::int32_t i = 0; i < commands.Count(); ++i) {
    entries.push_back(DefaultTableCommand(commands.Items(i)));
  }
  return entries;
}

std::optional<std::int32_t> RowChannel(const TTableRow& row) {
  const auto& properties = row.Command->Properties;
  // Bounded by both sizes, so a row with fewer values than parameters is read only as far as it
  // goes.
  for (std::size_t i = 0; i < properties.size() && i < row.Values.size(); ++i) {
    if (IsChannelParameter(*properties[i])) return row.Values[i];
  }
  return std::nullopt;
}

std::uint64_t TableRowCount(std::span<const TTableCommand> commands) {
  std::uint64_t total = 0;
  for (const TTableCommand& entry : commands) {
    if (entry.Command == nullptr) continue;
    std::uint64_t rows = 1;
    const std::size_t count = entry.Command->Properties.size();
    for (std::size_t i = 0; i < count; ++i) {
      // A parameter with no set contributes a factor of 0, making the whole command 0 rows.
      rows = SaturatingProduct(rows, i < entry.Sets.size() ? entry.Sets[i].size() : 0);
    }
    // Saturating addition: once the total would pass the limit it stays there.
    total = rows > kRowCountLimit - total ? kRowCountLimit : total + rows;
  }
  return total;
}

TTable CalcTable(std::span<const TTableCommand> commands, std::string_view host,
                 std::string_view slave) {
  TTable table;
  table.Error = CheckTable(commands);
  if (table.Error) return table;
  // Reserving is bounded here, since CheckTable has already refused counts above kMaxTableRows.
  table.Rows.reserve(static_cast<std::size_t>(TableRowCount(commands)));
  for (const TTableCommand& entry : commands) {
    if (entry.Command == nullptr) continue;
    table.Error = AppendRows(entry, host, slave, table.Rows);
    if (table.Error) {
      // Rows from earlier commands are dropped, so a table with an error always holds no rows.
      table.Rows.clear();
      return table;
    }
  }
  return table;
}
