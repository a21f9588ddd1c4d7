#pragma once

// Every window of the program, and both languages, as rows of the tests that ask something of
// each window in each language: its access keys, the names a screen reader says, its fit.

#include <QWidget>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/BuiltInCatalog.h"
#include "ui/Language.h"
#include "ui/TfrmChannelNames.h"
#include "ui/TfrmCommandCatalog.h"
#include "ui/TfrmDecode.h"
#include "ui/TfrmHelp.h"
#include "ui/TfrmMain.h"
#include "ui/TfrmSerial.h"
#include "ui/TfrmTable.h"
#include "ui/TfrmTemplate.h"

struct TLanguageCase {
  const char* Name;
  TLanguage Language;
};

inline void PrintTo(const TLanguageCase& language, std::ostream* os) { *os << language.Name; }

inline const TLanguageCase kBothLanguages[] = {{"English", TLanguage::English},
                                               {"German", TLanguage::German}};

// A window to look at, made in the language installed now; a window opened from "main" belongs
// to it, any other to "kept".
struct TWindowCase {
  const char* Name;
  std::function<QWidget*(TfrmMain& main, std::vector<std::unique_ptr<QWidget>>& kept)> Open;
  // Access keys that two controls share by design: the names editor's Alt and a channel's last
  // digit goes to channel 3, pressed again to channel 13.
  const char* SharedKeys = "";
};

inline void PrintTo(const TWindowCase& window, std::ostream* os) { *os << window.Name; }

// Shows "window", kept by "kept", and returns it.
inline QWidget* Shown(std::vector<std::unique_ptr<QWidget>>& kept, QWidget* window) {
  kept.emplace_back(window);
  window->show();
  return window;
}

inline const TWindowCase kEveryWindow[] = {
    {"Main", [](TfrmMain& main, auto&) -> QWidget* { return &main; }},
    {"CommandBrowser",
     [](TfrmMain& main, auto&) -> QWidget* {
       auto* browser = new TfrmCommandCatalog(&main);
       browser->show();
       return browser;
     }},
    {"CheckWindow", [](TfrmMain&, auto& kept) { return Shown(kept, new TfrmDecode(BuiltIn())); }},
    {"Table",
     [](TfrmMain& main, auto&) -> QWidget* {
       main.btnTableClick();
       return main.TableWindow();
     }},
    {"SerialPort",
     [](TfrmMain& main, auto&) -> QWidget* {
       main.btnSerialClick();
       return main.SerialWindow();
     }},
    {"ChannelNames", [](TfrmMain&, auto& kept) { return Shown(kept, new TfrmChannelNames); },
     "012345"},
    {"TemplateDialog",
     [](TfrmMain&, auto& kept) {
       return Shown(kept, new TfrmTemplate(64, "FF FF 00", "05 00 02"));
     }},
    {"Help",
     [](TfrmMain& main, auto&) -> QWidget* {
       main.btnHelpClick();
       return main.findChild<TfrmHelp*>();
     }},
    {"About", [](TfrmMain&, auto& kept) { return Shown(kept, new TfrmAbout); }},
};

// Names each case of a window in a language after both: "TableGerman".
inline constexpr auto kWindowAndLanguage = [](const auto& test) {
  return std::string(std::get<0>(test.param).Name) + std::get<1>(test.param).Name;
};
