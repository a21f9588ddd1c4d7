#pragma once

// The items of a command chooser: each holds the command it stands for, or none (e.g. "All
// commands").

#include <QComboBox>
#include <QVariant>

#include "catalog/TCommand.h"

// The data of the item that stands for "command"; of none for nullptr.
inline QVariant CommandItemData(const TCommand* command) { return QVariant::fromValue(command); }

// The command that item "index" of "chooser" stands for; nullptr for none or no such item.
inline const TCommand* CommandOfItem(const QComboBox& chooser, int index) {
  if (index < 0 || index >= chooser.count()) return nullptr;
  return chooser.itemData(index).value<const TCommand*>();
}

// The item of "chooser" that stands for "command", or -1.
inline int ItemOfCommand(const QComboBox& chooser, const TCommand* command) {
  return chooser.findData(CommandItemData(command));
}
