/*
 * Builds a command's parameters one by one into Properties. Each is held through a unique_ptr, so
 * a TProperty reference from GetProperty survives later appends.
 */
#include "catalog/TCommand.h"

#include <stdexcept>
#include <utility>

TCommand::TCommand(std::string category) : Category(std::move(category)) {}

void TCommand::AddInteger(std::string name, std::int32_t min, std::int32_t max,
                          std::int32_t defaultValue) {
  auto property = std::make_unique<TProperty>();
  property->Type = kTypeInteger;
  property->Name = std::move(name);
  property->Min = min;
  property->Max = max;
  property->Default = defaultValue;
  Properties.push_back(std::move(property));
}

void TCommand::AddList(std::string name, std::string options, std::int32_t defaultIndex) {
  auto property = std::make_unique<TProperty>();
  property->Type = kTypeList;
  property->Name = std::move(name);
  property->Options = std::move(options);
  // For a LIST parameter, Default holds the item number that StartValue reads, not an option
  // value.
  property->Default = defaultIndex;
  Properties.push_back(std::move(property));
}

std::int32_t TCommand::PropertyCount() const {
  return static_cast<std::int32_t>(Properties.size());
}

const TProperty& TCommand::GetProperty(std::int32_t index) const {
  // On a command with no parameters, the message reads "out of range 0..-1".
  if (index < 0 || index >= PropertyCount()) {
    throw std::out_of_range("parameter index " + std::to_string(index) + " out of range 0.." +
                            std::to_string(PropertyCount() - 1));
  }
  return *Properties[static_cast<std::size_t>(index)];
}
