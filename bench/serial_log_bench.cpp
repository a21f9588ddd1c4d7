// Times the serial port window's log with a burst of frames: 100 000 lines handed to a shown
// TfrmSerial as its worker hands them over, one line at a time as a busy bus delivers them and in
// batches of 100, each followed by a return to the event loop, which lays out and paints the view.
// Prints the whole time and the time per line; the log keeps kLogCapacity lines and drops the rest.
// Usage: serial_log_bench [lines]   (default 100000; QT_QPA_PLATFORM picks the platform,
// offscreen when unset)

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <cstdio>
#include <cstdlib>

#include "catalog/BuiltInCommands.h"
#include "ui/TSerialLog.h"
#include "ui/TfrmSerial.h"

namespace {

TLogLine Line(int i) {
  TLogLine line;
  line.Kind = i % 3 == 0 ? TLogKind::Unframed : TLogKind::Valid;
  line.Time = 1700000000000 + i;
  line.Bytes = {0x6F, 0xF0, 0xFA, 0xFF, 0x00, 0x00, 0xFD, 0xFF,
                0xFA, 0xFF, 0xFE, 0xFF, 0xFE, 0x0A, 0x48};
  line.Verdict = QStringLiteral("valid");
  line.What = QStringLiteral(
      "SET_CHANNEL_MODE channel 0 US Mode (Default) Rolling Mode (Default) Modulis Mode "
      "(Default)");
  line.Addresses = QStringLiteral("host FF FF 00, slave 05 00 02");
  line.Slave = QStringLiteral("05 00 02");
  return line;
}

double Run(int lines, int batch) {
  TListCommands commands;
  AddBuiltInCommands(commands);
  TfrmSerial window(commands);
  window.show();
  QCoreApplication::processEvents();
  QElapsedTimer clock;
  clock.start();
  for (int done = 0; done < lines; done += batch) {
    QList<TLogLine> part;
    for (int i = done; i < std::min(lines, done + batch); ++i) part.append(Line(i));
    window.AddLogLines(part);
    QCoreApplication::processEvents();
  }
  window.FlushLog();
  QCoreApplication::processEvents();
  return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
  for (const int batch : {1, 100}) {
    const double ms = Run(lines, batch);
    std::printf("%d lines in batches of %d: %.0f ms, %.1f us per line\n", lines, batch, ms,
                ms * 1000.0 / lines);
  }
  return 0;
}
