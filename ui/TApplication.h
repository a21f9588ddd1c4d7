#pragma once

#include <QApplication>

// The application object. An exception that escapes an event handler is shown in the standard
// error box and the run goes on, to end with exit code 1; none is ever let through Qt's event
// loop. With the environment variable BRELVIK_PALETTE set to "dark", every window takes the
// Fusion style and a dark palette.
class TApplication : public QApplication {
  Q_OBJECT

 public:
  // The environment variable that chooses the palette.
  static constexpr char kPaletteVariable[] = "BRELVIK_PALETTE";

  TApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // Shows "message" in an error box with the application's title, an error icon and OK.
  static void ShowException(const QString& message);

  // The exit code of a run whose event loop ended with "loopCode": that code, or 1 when it is 0
  // but an exception escaped an event handler.
  int ExitCode(int loopCode) const;

 private:
  bool failed_ = false;
};
