#include <gtest/gtest.h>

#include <QByteArray>
#include <QSettings>
#include <QTemporaryDir>
#include <filesystem>

#include "ui/TApplication.h"

// The window tests need one application object for the whole run, made before any widget.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
#ifdef BRELVIK_OFFSCREEN_SCREEN
  // The screen the tests are written for, 1280 by 1024 at 96 dpi on Qt's offscreen platform, run
  // from ctest or by hand alike; QT_QPA_PLATFORM, where set, picks another (tests/CMakeLists.txt).
  // Its file is given relative to this program's folder.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    const std::filesystem::path screen =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / BRELVIK_OFFSCREEN_SCREEN;
    qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=") + screen.lexically_normal().string().c_str());
  }
#endif
  TApplication app(argc, argv);
  // What the windows keep between runs goes to a folder of the run's own, never the user's.
  const QTemporaryDir settings;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  // The tests work the file dialog's widgets, which Qt's own dialog has and the native one of
  // Windows has not.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  return RUN_ALL_TESTS();
}
