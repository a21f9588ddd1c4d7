#include <gtest/gtest.h>

#include "ui/TApplication.h"

// The window tests need one application object for the whole run, made before any widget.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  TApplication app(argc, argv);
  // The tests work the file dialog's widgets, which Qt's own dialog has and the native one of
  // Windows has not.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  return RUN_ALL_TESTS();
}
