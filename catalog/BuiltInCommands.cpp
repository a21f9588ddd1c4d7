/*
 * Fills a command list with the transmitter's built-in commands, each built from one row of texts
 * and codes followed by its parameters in frame order. AddCommand creates the command in the list
 * and copies the row into it. AddChannel appends the channel parameter, so it has to be called
 * before a command's other parameters to come first. The references kept in "c" stay valid while
 * more commands are added, because the list holds each command through a unique_ptr.
 */
#include "catalog/BuiltInCommands.h"

namespace {

// One command's fixed texts. Each pointer must point at a terminated string, as the literals below
// do, because AddCommand assigns them to std::string.
struct TCommandRow {
  std::string_view Category;
  const char* MessageName;
  const char* Msg;
  const char* Len;
  const char* Description;
};

// Category is a view, so it is copied into an owned string for the command.
TCommand& AddCommand(TListCommands& commands, const TCommandRow& row) {
  TCommand& command = commands.Add(std::string(row.Category));
  command.Description = row.Description;
  command.MessageName = row.MessageName;
  command.Msg = row.Msg;
  command.Len = row.Len;
  return command;
}

// Appends the channel parameter, starting on the first channel.
void AddChannel(TCommand& command) {
  // The channel parameter ranges over 0..15 and starts on channel 0.
  command.AddInteger(std::string(kChannelParameter.Name), kChannelParameter.First,
                     kChannelParameter.Last, kChannelParameter.First);
}

}  // namespace

// The defaults of "US mode", "CE mode", "Range", "Tilting value" and "Dimming value" lie below
// their minimum on purpose: the editors start at 0 until the user picks a value. ST_DCT_LOCK's
// length code "0C" is one less than its two parameters would suggest; the device expects it so.
void AddBuiltInCommands(TListCommands& commands) {
  // Every length code in this table is 0B plus the command's parameter count. Here the channel and
  // three lists make four, so 0B + 4 = 0F; GET_DCT_LOCK, with no parameters, has 0B.
  TCommand* c = &AddCommand(commands, {kSettingCategory, "SET_CHANNEL_MODE", "90", "0F",
                                       "Configure application modes:\n\n- CE/US ergonomics\n"
                                       "- Rolling/Tilting mode\n- MODULIS mode"});
  AddChannel(*c);
  // A LIST default is an item number, not a value: 1 picks the second item, "1=US Mode (Default)".
  c->AddList("Mode", "0=CE Mode;1=US Mode (Default)", 1);
  c->AddList("Rolling/Tilting mode", "0=Rolling Mode (Default);1=Tilting Mode", 0);
  c->AddList("MODULIS mode", "0=Normal Mode;1=Modulis Mode (Default)", 1);

  c = &AddCommand(commands, {kSettingCategory, "SET_TILT_FRAMECOUNT", "91", "0E",
                             "Set number of RTS frames to send on a CTRL_TILT order"});
  AddChannel(*c);
  c->AddInteger("US mode", 4, 255, 0);
  c->AddInteger("CE mode", 2, 13, 0);

  c = &AddCommand(commands, {kSettingCategory, "SET_DIM_FRAMECOUNT", "92", "0D",
                             "Set number of RTS frames to send on a CTRL_DIM order"});
  AddChannel(*c);
  c->AddInteger("Range", 4, 255, 0);

  c = &AddCommand(commands, {kSettingCategory, "SET_SUN_AUTO", "93", "0D", "Sun Auto ON/OFF"});
  AddChannel(*c);
  c->AddList("Status", "0=ON;1=OFF", 0);

  c = &AddCommand(
      commands, {kSettingCategory, "ST_DCT_LOCK", "94", "0C", "Lock / Unlock dry contacts inputs"});
  // The dry-contact commands take no channel parameter, so Inputs comes first in the frame.
  c->AddList("Inputs",
             "0=All dry contact inputs;1=dry contact #1;2=dry contact #2;3=dry contact #3;"
             "4=dry contact #4;5=dry contact #5",
             0);
  c->AddList("Status", "0=Unlock;1=Lock", 0);

  c = &AddCommand(commands, {kSettingCategory, "SET_CHANNEL", "97", "0C", "Send PROG command"});
  AddChannel(*c);

  c = &AddCommand(commands,
                  {kSettingCategory, "SET_OPEN_PROG", "98", "0C", "Open the programmation mode"});
  AddChannel(*c);

  c = &AddCommand(commands, {kSettingCategory, "SET_IP", "9A", "0C",
                             "Save favorite position as Intermediate Position"});
  AddChannel(*c);

  c = &AddCommand(commands, {kControlCategory, "CTRL_POSITION", "80", "0D",
                             "Move UP / Light ON\nMove DOWN / Light OFF\nSTOP movement\n"
                             "Move to favorite position / Switch light ON with favorite light "
                             "level"});
  AddChannel(*c);
  // Default 0 picks the first item, whose value is 1 (UP/ON); no item has the value 0.
  c->AddList("Action", "1=UP/ON;2=DOWN/OFF;3=STOP;4=Favorite position/light level", 0);

  c = &AddCommand(commands, {kControlCategory, "CTRL_TILT", "81", "0E", "Tilt +/-"});
  AddChannel(*c);
  c->AddList("Action", "0=Tilt +;1=Tilt -", 0);
  c->AddInteger("Tilting value", 1, 127, 0);

  c = &AddCommand(commands, {kControlCategory, "CTRL_DIM", "82", "0E", "Dim +/-"});
  AddChannel(*c);
  c->AddList("Action", "0=Dim +;1=Dim -", 0);
  c->AddInteger("Dimming value", 1, 127, 0);

  c = &AddCommand(commands, {kStatusCategory, "GET_CHANNEL_MODE", "A0", "0C",
                             "Read application modes configuration"});
  AddChannel(*c);

  c = &AddCommand(commands, {kStatusCategory, "GET_TILT_FRAMECOUNT", "A1", "0C",
                             "Read RTS frame count for CTRL_TILT order"});
  AddChannel(*c);

  c = &AddCommand(commands, {kStatusCategory, "GET_DIM_FRAMECOUNT", "A2", "0C",
                             "Read RTS frame count for CTRL_DIM order"});
  AddChannel(*c);

  // The returned reference is not kept, since this command takes no parameters.
  AddCommand(commands,
             {kStatusCategory, "GET_DCT_LOCK", "A4", "0B", "Read dry contacts lock configuration"});
}
