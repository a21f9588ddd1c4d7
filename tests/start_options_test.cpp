#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <QTest>
#include <memory>
#include <optional>
#include <vector>

#include "tests/CaseName.h"
#include "tests/UiTestSupport.h"
#include "ui/Language.h"
#include "ui/StartOptions.h"
#include "ui/TfrmMain.h"

// brelvik-calc's command line: its options, and the files a desktop hands over (dropped on the
// program, "Open with"), which the window says in its language it did not open.
namespace {

struct TStartCase {
  const char* Name;
  QStringList Arguments;  // After the program's name.
  std::optional<int> ExitCode;
  QStringList Files;
  TLanguage Language = TLanguage::English;
};

const TStartCase kStartCases[] = {
    {"NoArguments", {}, std::nullopt, {}},
    {"FileDroppedOnTheProgram",
     {"C:\\Users\\Public\\names.txt"},
     std::nullopt,
     {"C:\\Users\\Public\\names.txt"}},
    {"TwoFilesWithALanguage",
     {"--language", "de", "/home/anna/strings.txt", "/home/anna/b c.csv"},
     std::nullopt,
     {"/home/anna/strings.txt", "/home/anna/b c.csv"},
     TLanguage::German},
    {"AnUnknownOptionIsRefused", {"--colour", "red"}, 2, {}},
    {"ALanguageNotOffered", {"--language", "fr"}, 2, {}},
    {"Version", {"--version"}, 0, {}},
};

class StartOptionsTest : public testing::TestWithParam<TStartCase> {};

TEST_P(StartOptionsTest, ReadsTheOptionsAndTakesTheOtherArgumentsAsFiles) {
  const TStartCase& test = GetParam();
  const TStartOptions options =
      ReadStartOptions(QStringList{"brelvik-calc"} + test.Arguments, {"en-US"});
  EXPECT_EQ(options.ExitCode, test.ExitCode);
  EXPECT_EQ(options.Files, test.Files);
  if (!test.ExitCode) {
    EXPECT_EQ(options.Language, test.Language);
  }
  // A refused option in the command line's words, English; a file is no fault.
  EXPECT_EQ(!options.Error.isEmpty(), test.ExitCode == 2) << options.Error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Arguments, StartOptionsTest, testing::ValuesIn(kStartCases), kCaseName);

struct TNotOpenedCase {
  const char* Name;
  TLanguage Language;
  const char* Text;
  const char* Hint;
};

const TNotOpenedCase kNotOpenedCases[] = {
    {"English", TLanguage::English, "The calculator opens no files: ", "Channel names..."},
    {"German", TLanguage::German, "Der Rechner öffnet keine Dateien: ", "Kanalnamen..."},
};

class FilesNotOpenedTest : public testing::TestWithParam<TNotOpenedCase> {
 protected:
  void TearDown() override { InstallLanguage(TLanguage::English); }
};

// The message says it in the window's language, names the file as the system writes its path and
// where such files go.
TEST_P(FilesNotOpenedTest, TheWindowSaysInItsLanguageThatItOpensNoFiles) {
  ASSERT_TRUE(InstallLanguage(GetParam().Language));
  TfrmMain form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const std::shared_ptr<SeenBox> box = CloseNextMessageBox();
  form.ShowFilesNotOpened({"/home/anna/strings.txt"});
  ASSERT_TRUE(box->Shown);
  EXPECT_TRUE(box->Text.startsWith(GetParam().Text)) << box->Text.toStdString();
  EXPECT_TRUE(box->Text.contains(QDir::toNativeSeparators("/home/anna/strings.txt")));
  EXPECT_TRUE(box->InformativeText.contains(GetParam().Hint)) << box->InformativeText.toStdString();
  EXPECT_EQ(box->Title, form.windowTitle());
}

INSTANTIATE_TEST_SUITE_P(Languages, FilesNotOpenedTest, testing::ValuesIn(kNotOpenedCases),
                         kCaseName);

}  // namespace
