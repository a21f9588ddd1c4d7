// Times the desktop application under the offscreen platform and prints medians:
//  - start-up: from process start until the event loop runs with the main window shown, for the
//    calculator in English and in German, for a minimal Qt Widgets program with an empty window
//    of the same size and for the same window showing one label;
//  - one keystroke in the slave address field until the result area shows the new frame;
//  - the check window: a paste of 10 MB on one line until its verdict shows, and one keystroke,
//    painted, at the end of a line of 1 MB and of 100 000 characters, beside a plain text field
//    that wraps the same 100 000 characters as one line.
// Usage: ui_bench [runs]   (default 51)

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/BuiltInCommands.h"
#include "catalog/TListCommands.h"
#include "ui/Fonts.h"
#include "ui/TApplication.h"
#include "ui/TInputMemo.h"
#include "ui/TfrmDecode.h"
#include "ui/TfrmMain.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Milliseconds from spawning "program" with the argument "argument", if any, until it writes its
// first line.
double TimeStartup(const std::string& program, const char* argument = nullptr,
                   const char* value = nullptr) {
  int fds[2];
  if (pipe(fds) != 0) std::exit(1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument),
                  const_cast<char*>(value), nullptr};

  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", program.c_str());
    std::exit(1);
  }
  close(fds[1]);
  char line[16];
  const ssize_t got = read(fds[0], line, sizeof line);
  const Clock::time_point shown = Clock::now();
  close(fds[0]);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
  if (got <= 0) {
    std::fprintf(stderr, "%s reported nothing\n", program.c_str());
    std::exit(1);
  }
  return std::chrono::duration<double, std::milli>(shown - start).count();
}

// Microseconds per keystroke typed over the slave address, with CTRL_POSITION chosen.
std::vector<double> TimeKeystrokes(int argc, char** argv, int count) {
  TApplication app(argc, argv);
  TfrmMain form;
  form.show();
  form.cbCommand->setCurrentIndex(form.cbCommand->findText(QStringLiteral("CTRL_POSITION")));
  form.editSlave->setFocus();
  std::vector<double> times;
  for (int i = 0; i < count; ++i) {
    form.editSlave->setCursorPosition(0);
    const Qt::Key key = i % 2 == 0 ? Qt::Key_1 : Qt::Key_0;
    const Clock::time_point start = Clock::now();
    QTest::keyClick(form.editSlave, key);
    times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    const QString expected = i % 2 == 0 ? QStringLiteral("15") : QStringLiteral("05");
    if (!form.memoResult->toPlainText().contains(QStringLiteral("02 00 ") + expected)) {
      std::fprintf(stderr, "the result area did not follow the keystroke\n");
      std::exit(1);
    }
  }
  return times;
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs the event loop until "done" holds; fails the benchmark after a minute.
template <typename Done>
void WaitFor(Done done) {
  const Clock::time_point start = Clock::now();
  while (!done()) {
    if (MillisecondsSince(start) > 60000) {
      std::fprintf(stderr, "the check window did not answer within a minute\n");
      std::exit(1);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

// A Loxone string repeated on one line of "characters" characters.
QString OneLine(qsizetype characters) {
  const QString string = QStringLiteral(R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFE\x08\x5D)");
  return string.repeated(characters / string.size() + 1).left(characters);
}

// Milliseconds from Ctrl+V of 10 MB on one line until the check window shows its verdict.
double TimeHugePaste(TfrmDecode& window) {
  QGuiApplication::clipboard()->setText(OneLine(10 * 1024 * 1024));
  window.memoInput->SetText(QString());
  window.DecodeInput();
  const Clock::time_point start = Clock::now();
  QTest::keyClick(window.memoInput, Qt::Key_V, Qt::ControlModifier);
  WaitFor([&window] { return !window.Inputs().empty(); });
  window.repaint();
  return MillisecondsSince(start);
}

// Milliseconds per keystroke typed at the end of one line of "characters" characters in "edit",
// until it has been painted, with the decode a pause in typing brings left out.
std::vector<double> TimeKeysAtTheEnd(QPlainTextEdit* edit, int keys) {
  edit->moveCursor(QTextCursor::End);
  QCoreApplication::processEvents();
  std::vector<double> times;
  for (int i = 0; i < keys; ++i) {
    const Clock::time_point start = Clock::now();
    QTest::keyClick(edit, i % 2 == 0 ? Qt::Key_A : Qt::Key_Backspace);
    edit->viewport()->repaint();
    times.push_back(MillisecondsSince(start));
  }
  return times;
}

void ReportCheckWindow(int argc, char** argv) {
  TApplication app(argc, argv);
  TListCommands commands;
  AddBuiltInCommands(commands);
  TfrmDecode window(commands);
  window.show();
  QCoreApplication::processEvents();

  std::vector<double> pastes;
  for (int i = 0; i < 3; ++i) pastes.push_back(TimeHugePaste(window));
  std::printf("check window, 10 MB pasted on one line until its verdict shows, median of 3:\n");
  std::printf("  %8.1f ms   (goal: under 2000 ms)\n", Median(pastes));

  for (const qsizetype characters : {qsizetype{1024 * 1024}, qsizetype{100000}}) {
    window.memoInput->SetText(OneLine(characters));
    const Clock::time_point start = Clock::now();
    window.DecodeInput();
    const double reading = MillisecondsSince(start);
    const std::vector<double> keys = TimeKeysAtTheEnd(window.memoInput, 101);
    std::printf("check window, a key at the end of a line of %lld characters, median of %zu:\n",
                static_cast<long long>(characters), keys.size());
    std::printf("  %8.2f ms, slowest %.2f ms   (goal: under 50 ms); read again in %.1f ms\n",
                Median(keys), *std::max_element(keys.begin(), keys.end()), reading);
  }

  // The same 100 000 characters in a plain text field that wraps them as one line.
  QPlainTextEdit plain;
  plain.setFont(ResultFont());
  plain.resize(window.memoInput->size());
  plain.show();
  plain.setPlainText(OneLine(100000));
  QCoreApplication::processEvents();
  const std::vector<double> keys = TimeKeysAtTheEnd(&plain, 5);
  std::printf("plain text field, a key at the end of the same line, median of %zu:\n", keys.size());
  std::printf("  %8.2f ms\n", Median(keys));
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 51;
  // The probes are built beside this program.
  const std::string dir = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();

  // The programs take turns, and each turn gives one ratio per language: a slow moment of the
  // machine weighs on both sides of the ratio alike.
  const std::string minimalProbe = dir + "/startup_probe_minimal";
  const std::string labelProbe = dir + "/startup_probe_label";
  const std::string calculatorProbe = dir + "/startup_probe_calculator";
  std::vector<double> minimal, label, english, german, englishRatios, germanRatios;
  TimeStartup(minimalProbe);  // Warms the file cache for all.
  TimeStartup(labelProbe);
  TimeStartup(calculatorProbe, "--language", "en");
  TimeStartup(calculatorProbe, "--language", "de");
  for (int i = 0; i < runs; ++i) {
    minimal.push_back(TimeStartup(minimalProbe));
    label.push_back(TimeStartup(labelProbe));
    english.push_back(TimeStartup(calculatorProbe, "--language", "en"));
    german.push_back(TimeStartup(calculatorProbe, "--language", "de"));
    englishRatios.push_back(english.back() / label.back());
    germanRatios.push_back(german.back() / label.back());
  }
  const double minimalMs = Median(minimal);
  std::printf("start-up, median of %d runs:\n", runs);
  std::printf("  minimal Qt Widgets window        %8.2f ms\n", minimalMs);
  std::printf("  the same with one label          %8.2f ms\n", Median(label));
  std::printf("  Brelvik calculator in English    %8.2f ms\n", Median(english));
  std::printf("  Brelvik calculator in German     %8.2f ms\n", Median(german));
  std::printf(
      "  English to the one-label window, median ratio of the pairs %5.2f   (goal: at most "
      "1.15)\n",
      Median(englishRatios));
  std::printf(
      "  German to the one-label window, median ratio of the pairs  %5.2f   (goal: at most "
      "1.15)\n",
      Median(germanRatios));

  const std::vector<double> keystrokes = TimeKeystrokes(argc, argv, 1000);
  std::printf("keystroke in the slave address to the result area updated, median of %zu:\n",
              keystrokes.size());
  std::printf("  %8.1f us   (goal: under 1000 us)\n", Median(keystrokes));

  ReportCheckWindow(argc, argv);
  return 0;
}
