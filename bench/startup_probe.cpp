// Starts a window and writes one line to stdout as soon as the window has been painted for the
// first time, then quits. Built three times: with the calculator's main window, as the application
// starts it, in the language its command line or the system chooses (--language de|en); with an
// empty window of the same size, the least any Qt Widgets program does; and with a window of that
// size showing one label, the least a program that shows a text does. ui_bench times each from
// process start to that line.

#include <QEvent>
#include <QTimer>
#include <cstdio>

#ifdef BRELVIK_PROBE_CALCULATOR
#include <QLocale>

#include "ui/Language.h"
#include "ui/StartOptions.h"
#include "ui/TApplication.h"
#include "ui/TfrmMain.h"
#else
#include <QApplication>
#include <QLabel>
#include <QWidget>
#endif

namespace {

// Once the window or a widget in it gets its first paint event, reports as soon as the event loop
// is back, that is after every widget of that first paint has been drawn. A window that its
// children cover whole gets no paint event of its own.
class FirstPaintReporter : public QObject {
 public:
  explicit FirstPaintReporter(const QWidget& window) : window_(window) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    const bool inWindow = widget != nullptr && (widget == &window_ || window_.isAncestorOf(widget));
    if (event->type() == QEvent::Paint && inWindow && !painted_) {
      painted_ = true;
      QTimer::singleShot(0, this, [] {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        QCoreApplication::quit();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  const QWidget& window_;
  bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
#ifdef BRELVIK_PROBE_CALCULATOR
  TApplication app(argc, argv);
  const TStartOptions options =
      ReadStartOptions(QCoreApplication::arguments(), QLocale::system().uiLanguages());
  if (options.ExitCode) return *options.ExitCode;
  InstallLanguage(options.Language);
  TfrmMain window;
#else
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(915, 479);
#ifdef BRELVIK_PROBE_LABEL
  const QLabel label(QStringLiteral("Brelvik"), &window);
#endif
#endif
  FirstPaintReporter reporter(window);
  app.installEventFilter(&reporter);
  window.show();
  return app.exec();
}
