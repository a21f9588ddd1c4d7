/*
 * Builds the help window's text as HTML, one part per window of the program, from translated
 * strings, from the captions and keys that the other windows expose, and from the shortcuts the
 * caller passes in. The constructor joins the parts into a read-only browser; its Manual button
 * calls OpenManual with ManualLanguage, and OpenManual tries the places that ManualPlaces lists in
 * order, opening the first one that exists with the system's HTML viewer. The About box shows the
 * licence read from the program's resources by LicenseText, then a paragraph on the Qt libraries
 * and where their licences are.
 */
#include "ui/TfrmHelp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>

#include "calc/FrameCalc.h"
#include "calc/ResultBlock.h"
#include "ui/AppInfo.h"
#include "ui/QtText.h"
#include "ui/TAddressEdit.h"
#include "ui/TSerialLog.h"
#include "ui/TfrmDecode.h"
#include "ui/TfrmSerial.h"
#include "ui/TfrmTable.h"
#include "ui/WindowPlacement.h"

namespace {

// The size the window opens with, for about sixty characters a line.
constexpr QSize kHelpSize(600, 560);
// The size of the program's icon in the About box, and the size the box opens with, for the
// licence whole beside about sixty characters a line.
constexpr int kAboutIconSize = 64;
constexpr QSize kAboutSize(520, 460);

// The rows of a two-column table, "left" in bold.
QString TableRow(const QString& left, const QString& right) {
  // Not translated: the markup of the row, around the texts.
  return QStringLiteral("<tr><td style='padding-right:12px'><b>%1</b></td><td>%2</td></tr>")
      .arg(left, right);
}

// A label of the result area as the help names it, without its colon. The result area shows its
// labels as they are, in every language, so the help names them so too.
QString LabelName(std::string_view label) {
  // Only one colon at the end is removed, so a label "A::" would be named "A:"; a label without
  // one is named as it is.
  if (label.ends_with(':')) label.remove_suffix(1);
  return ToQString(label);
}

// The licence as paragraphs of running text: its lines joined, its blank lines parting them.
QString LicenseParagraphs() {
  QString html;
  // Trimmed first, so blank lines at the start or end give no empty paragraphs; parted only at two
  // newlines in a row, so a blank line that holds spaces does not part two paragraphs.
  for (const QString& paragraph : LicenseText().trimmed().split(QStringLiteral("\n\n"))) {
    // The paragraph is copied because the loop variable is const; it is escaped after its lines
    // are joined, so any "<" or "&" in the licence shows as text. An empty licence still gives one
    // empty paragraph, as splitting an empty string yields one empty part.
    html +=
        QStringLiteral("<p>%1</p>").arg(QString(paragraph).replace(u'\n', u' ').toHtmlEscaped());
  }
  return html;
}

// Where the command line is and where its manual, as the system has it.
QString CommandLineManual() {
#ifdef Q_OS_WIN
  // On Windows the command-line program is looked for beside the calculator; both paths are shown
  // with native separators and HTML-escaped, as they go into markup.
  const QDir folder(QCoreApplication::applicationDirPath());
  // %1 is the folder and %2 the full path of the executable, which the user can quote to run it
  // from outside PATH.
  return TfrmHelp::tr(
             "it is <code>brelvik-frame.exe</code> in the program's folder, <code>%1</code>, "
             "which the installer adds to <code>PATH</code> unless its \"Add to PATH\" is "
             "unticked. In a new Command Prompt, <code>brelvik-frame --help</code> then lists its "
             "commands and <code>brelvik-frame COMMAND --help</code> describes each; with the "
             "folder not on <code>PATH</code>, <code>\"%2\" --help</code> does.")
      .arg(QDir::toNativeSeparators(folder.path()).toHtmlEscaped(),
           QDir::toNativeSeparators(folder.filePath(QStringLiteral("brelvik-frame.exe")))
               .toHtmlEscaped());
#else
  // On other systems only the man page and --help are named; no folder is shown.
  return TfrmHelp::tr(
      "its manual is <code>man brelvik-frame</code>, and "
      "<code>brelvik-frame --help</code> lists its commands.");
#endif
}

// The Qt libraries that the program uses, their licence and where its text is.
QString QtLicenseParagraph() {
#ifdef Q_OS_WIN
  // The licences folder is taken to be "licenses" inside the program's folder.
  const QString texts = TfrmHelp::tr("Their licence texts are in the folder <code>%1</code>.")
                            .arg(QDir::toNativeSeparators(QCoreApplication::applicationDirPath() +
                                                          QStringLiteral("/licenses"))
                                     .toHtmlEscaped());
#else
  const QString texts = TfrmHelp::tr(
      "Their licence texts come with the system's Qt packages, on Debian in "
      "<code>/usr/share/doc/libqt6core6/copyright</code>.");
#endif
  // qVersion() gives the version of the Qt library loaded at run time, which may differ from the
  // one the program was built against.
  return QStringLiteral("<p>%1 %2</p>")
      .arg(TfrmHelp::tr("The program uses the Qt %1 libraries under the GNU Lesser General "
                        "Public License, version 3 (LGPL-3.0).")
               .arg(QString::fromLatin1(qVersion())),
           texts);
}

QString IntroPart() {
  return TfrmHelp::tr(
             "<h3>%1</h3><p>It composes the frame of one command for the Veltram Brelvik RS485 "
             "radio transmitter and shows it as the Loxone string to paste into the Loxone "
             "Config.</p>")
      .arg(ApplicationTitle());
}

QString FieldsPart() {
  // The table opened here is closed after its third row, before the paste rule and the notes on
  // marked fields. The default host and slave are taken from the calculator's own constants, so
  // the help follows them. PasteRule is escaped because it is plain text.
  return TfrmHelp::tr("<h4>The fields</h4><table>") +
         TableRow(TfrmHelp::tr("Host"),
                  TfrmHelp::tr("The host address that the frame carries: three bytes as pairs of "
                               "hexadecimal digits, %1 at the start.")
                      .arg(ToQString(kDefaultHost))) +
         TableRow(TfrmHelp::tr("Slave"),
                  TfrmHelp::tr("The address of the transmitter that is to carry out the "
                               "command, %1 at the start.")
                      .arg(ToQString(kDefaultSlave))) +
         TableRow(TfrmHelp::tr("Command"),
                  TfrmHelp::tr("Type its first letters in the list, or choose it with \"...\" "
                               "from the commands grouped by category. Its parameters are set on "
                               "the right.")) +
         QStringLiteral("</table><p>") + TAddressEdit::PasteRule().toHtmlEscaped() + u' ' +
         TfrmHelp::tr(
             "A paste that is no address, or holds more than three bytes, is not taken, and the "
             "reason stands beside the field. A field that cannot be encoded is marked and the "
             "reason stands beside it; the result area then shows \"Invalid settings...\" and "
             "there is nothing to copy. An address of other than three bytes is encoded as "
             "typed, with a warning beside its field. A number that lies outside its parameter's "
             "range is sent as shown and marked in the warning colour; a number typed beyond the "
             "range is brought within it at once, and the value used stands beside the "
             "field.</p>");
}

QString ResultPart() {
  // The first four row names are translated; the last five come from the result block's own label
  // constants through LabelName, so they read exactly as the result area shows them.
  return TfrmHelp::tr("<h4>The result area</h4><table>") +
         TableRow(TfrmHelp::tr("Cmd"), TfrmHelp::tr("Over the raw data: the message code and "
                                                    "the length code of the command.")) +
         TableRow(TfrmHelp::tr("Re"), TfrmHelp::tr("The fixed byte 05.")) +
         TableRow(TfrmHelp::tr("Host, Slave"),
                  TfrmHelp::tr("The two addresses, last byte first.")) +
         TableRow(TfrmHelp::tr("Param"),
                  TfrmHelp::tr("One byte for every parameter, in their order.")) +
         TableRow(LabelName(kRawLabel), TfrmHelp::tr("The bytes of the frame as composed.")) +
         TableRow(LabelName(kActualLabel),
                  TfrmHelp::tr("Every raw byte inverted (FF minus the byte): what goes on the "
                               "line.")) +
         TableRow(LabelName(kChecksumLabel),
                  TfrmHelp::tr("The sum of the actual bytes, most significant byte first.")) +
         TableRow(LabelName(kDataToSendLabel),
                  TfrmHelp::tr("The actual data, then the checksum.")) +
         TableRow(LabelName(kLoxoneLabel),
                  TfrmHelp::tr("The data to send as the Loxone Config writes it, \\x and two "
                               "hexadecimal digits for every byte.")) +
         QStringLiteral("</table>");
}

QString BrowserPart() {
  return TfrmHelp::tr(
      "<h4>Commands</h4><p>\"...\" beside the command list opens the commands grouped by "
      "category, with their descriptions, the chosen command selected. A double click or OK "
      "chooses the selected command; Cancel keeps the one chosen before. A right click on a "
      "command shows its message name and length code.</p>");
}

// "caption" quoted as the help quotes a control, with the key that presses it: "\"Copy\" (Ctrl+C)".
QString Named(const QString& caption, const QString& keys) {
  // The quoting pattern is translatable, with its context, so a language with other quote marks or
  // order can change it.
  return TfrmHelp::tr("\"%1\" (%2)", "a control quoted in the help, with its key")
      .arg(ControlName(caption), keys);
}

QString CheckPart(const THelpKeys& keys) {
  // The captions and access keys are taken from TfrmDecode itself, and the shortcut from "keys",
  // so the help stays in step with the buttons whenever their captions change.
  return TfrmHelp::tr(
             "<h4>Check a Loxone string</h4><p>The magnifier in the black band (%1) opens a window "
             "to paste strings into: Loxone strings, hexadecimal pairs or the lines of the result "
             "area, several one per line. Each is checked as <code>brelvik-frame decode</code> "
             "checks it: the verdict in its colour, the decoded lines, and the string \"As it "
             "should be\" when it is valid, or \"Re-encoded from its bytes\" when it is not: its "
             "command, addresses and values as its bytes give them, encoded afresh, with %2 "
             "beside it. %3 sets the main window's fields to the string at the cursor.</p>")
      .arg(ShortcutName(keys.Check),
           Named(TfrmDecode::CopyCaption(), AccessKeyName(TfrmDecode::CopyCaption())),
           Named(TfrmDecode::UseCaption(), AccessKeyName(TfrmDecode::UseCaption())));
}

QString TablePart(const THelpKeys& keys) {
  // Two translated paragraphs, joined, so each can be translated apart. Copy and Save are named by
  // their shortcuts, Names, Template and Send rows by the access keys of their captions.
  return TfrmHelp::tr(
             "<h4>Strings for all channels</h4><p>The table button in the black band (%1) opens "
             "the Loxone strings of every channel for the main window's command and addresses, or "
             "of all commands, and follows the main window while it is open. Its own chooser "
             "picks another command; the values of a number parameter, one value or a range such "
             "as 1-127, are set beside it. A click on a column header sorts; %2 puts the Loxone "
             "strings of the selected rows on the clipboard.</p>")
             .arg(ShortcutName(keys.Table),
                  Named(TfrmTable::CopyCaption(), ShortcutName(TfrmTable::CopyKeys()))) +
         TfrmHelp::tr(
             "<p>%1 writes the whole table as <code>brelvik-frame table --format csv</code> does, "
             "or as CSV for Excel. %2 opens a field for the name of each channel, shown in the "
             "table and its files; Alt and a channel's last digit go to its field, \"Open...\" "
             "and \"Save...\" read and write a channel-names file, OK and Apply show the names. %3 "
             "writes a template of the Loxone Config, one command per row titled with the channel "
             "names, after a dialog for its kind and the device's title: a device of the RS485 "
             "Extension, with the Baud rate, parity and stop bits, which must be the "
             "transmitter's, or a Virtual Output, which sends the same strings to a gateway from "
             "RS485 to the network at the address typed, /dev/tcp/HOST/PORT or "
             "/dev/udp/HOST/PORT.</p>")
             .arg(Named(TfrmTable::SaveCaption(), ShortcutName(TfrmTable::SaveKeys())),
                  Named(TfrmTable::NamesCaption(), AccessKeyName(TfrmTable::NamesCaption())),
                  Named(TfrmTable::TemplateCaption(), AccessKeyName(TfrmTable::TemplateCaption())));
}

QString SerialPart(const THelpKeys& keys) {
  // The names and keys of the window's buttons, as the window has them.
  const auto name = [](const QString& text) { return ControlName(text); };
  // The lambdas only shorten the calls below.
  const auto key = [](const QString& text) { return AccessKeyName(text); };
  // QString::arg fills the lowest-numbered placeholder still left, so the first call with four
  // texts fills %1 to %4 and the next call fills %5 with the band's key. In the second paragraph
  // six texts fill %1 to %6, then the log capacity fills %7 and the table's caption %8.
  return TfrmHelp::tr(
             "<h4>Serial port</h4><p>The plug in the black band (%5) opens a window that "
             "sends to the transmitter through a USB-RS485 adapter or a gateway from RS485 to the "
             "network and listens to the bus. Choose the port (USB adapters first, with their "
             "names; the port last opened is offered again), or type its name or the gateway's "
             "address: rfc2217://HOST:PORT for RFC 2217, as ser2net and most gateways serve it, "
             "socket://HOST:PORT or Loxone's /dev/tcp/HOST/PORT for raw TCP, where the gateway "
             "keeps the settings of its line. Then the rate, parity and stop bits of the "
             "transmitter, and \"Open\" or Enter; \"Close port\" also stops an opening that "
             "waits. \"%1\" (%2) writes the main window's data to send, the repeat "
             "count times with the gap between; while it sends, it is \"%3\" (%4), which drops "
             "the frames not sent yet, and the window says how many have gone. It waits while "
             "the result area shows no frame or no port is open, and says why.</p>")
             .arg(name(TfrmSerial::SendText()), key(TfrmSerial::SendText()),
                  name(TfrmSerial::StopText()), key(TfrmSerial::StopText()))
             .arg(ShortcutName(keys.Serial)) +
         TfrmHelp::tr(
             "<p>While \"Listen\" is on, every frame received is logged on one line: the time, "
             "the direction, the verdict in its colour, the command and its values, the "
             "addresses, then the bytes; bytes that start no frame in the warning colour, and what "
             "the port did on lines of its own. Scrolled up, the log stays where it is while new "
             "lines come; \"%1\" (%2) holds new lines back until it is pressed again, \"Show\" "
             "shows one kind of line or one slave, and \"Write to file\" writes every line to a "
             "file as it comes. \"%3\" (%4) takes a whole received frame into the main window; "
             "\"Copy\" (%5) and \"Save log...\" (%6) keep the log, which holds the newest %7 "
             "lines. A port that cannot be opened, or goes away (an adapter unplugged, a gateway "
             "that closed the connection), says why; open it again once it is back. The table's "
             "%8 sends through the open port, after a send in progress.</p>")
             .arg(name(TfrmSerial::PauseText()), key(TfrmSerial::PauseText()),
                  name(TfrmSerial::UseInCalculatorText()), key(TfrmSerial::UseInCalculatorText()),
                  ShortcutName(QKeySequence::Copy), ShortcutName(QKeySequence::Save))
             .arg(static_cast<qulonglong>(kLogCapacity))
             .arg(Named(TfrmTable::SendRowsCaption(), AccessKeyName(TfrmTable::SendRowsCaption())));
}
}  // namespace

// Read from the program's resources; an empty string when the resource cannot be opened, and then
// the About box shows only an empty paragraph and the Qt one.
QString LicenseText() {
  QFile file(QStringLiteral(":/brelvik/LICENSE"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// "shortcuts" gives the rows of the shortcut table in the order given; "keys" gives the keys of
// the black band's buttons named in the later parts.
TfrmHelp::TfrmHelp(const QList<THelpShortcut>& shortcuts, const THelpKeys& keys, QWidget* parent)
    : QDialog(parent) {
  memoHelp = new QTextBrowser(this);
  memoHelp->setAccessibleName(tr("Help"));
  // Links are not followed inside the browser; a click on one leaves the help where it is.
  memoHelp->setOpenLinks(false);

  QString keyRows;
  for (const THelpShortcut& shortcut : shortcuts) {
    // The description is put into the HTML as given, so it may carry markup and is not escaped
    // here.
    keyRows += TableRow(ShortcutName(shortcut.Keys), shortcut.What);
  }
  // One part for each window, in the order a user meets them; a window added later gets a part
  // of its own before the manual's.
  const QStringList parts = {
      IntroPart(),
      FieldsPart(),
      ResultPart(),
      tr("<h4>In the Loxone Config</h4><p>Paste the Loxone string as the command of the RS485 "
         "actuator. It already ends with its checksum, so the RS485 extension's own checksum "
         "option stays off.</p>"),
      tr("<h4>Shortcuts</h4><table>") + keyRows + QStringLiteral("</table>") +
          tr("<p>A right click in the result area copies the Loxone string or the data to send. "
             "The mouse wheel changes a list or a number only while it has the focus.</p>") +
          tr("<p>Tab reaches every control, the buttons of the black band last; Space or Enter "
             "presses the one with the focus. Underlined letters work with Alt.</p>"),
      BrowserPart(),
      CheckPart(keys),
      TablePart(keys),
      SerialPart(keys),
      tr("<h4>The manual</h4><p>\"Manual\" below opens the manual, installed with the program, "
         "which describes every window in full. The command line <code>brelvik-frame</code>, "
         "installed with the calculator, computes the same frames, tables and templates and "
         "reads strings back; %1</p>")
          .arg(CommandLineManual()),
  };
  // Joined with nothing between, as each part begins with its own heading.
  memoHelp->setHtml(parts.join(QString()));

  btnManual = new QPushButton(tr("&Manual"), this);
  btnManual->setToolTip(tr("Open the manual of every window, installed with the program"));
  btnAbout = new QPushButton(tr("About..."), this);
  btnClose = new QPushButton(tr("Close"), this);
  // Close is the default button, so Enter closes the help.
  btnClose->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnManual);
  buttons->addWidget(btnAbout);
  buttons->addStretch();
  buttons->addWidget(btnClose);
  auto* mainLayout = new QVBoxLayout(this);
  mainLayout->addWidget(memoHelp);
  mainLayout->addLayout(buttons);

  connect(btnManual, &QPushButton::clicked, this, &TfrmHelp::btnManualClick);
  connect(btnAbout, &QPushButton::clicked, this, &TfrmHelp::btnAboutClick);
  // Close rejects the dialog; nothing is read back from the help window.
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

  // As large as the screen allows; QDialog centres it over the main window, within the screen.
  resize(FittedSize(this, kHelpSize, minimumSizeHint()));
  setWindowTitle(tr("Help"));
}

QString TfrmHelp::ManualLanguage() {
  // The translation of "en" is itself the language code, so each translation names its own manual
  // file; ManualPlaces falls back to English when that file is not installed.
  return tr("en", "the language code of the manual that Manual opens: manual.CODE.html");
}

void TfrmHelp::btnManualClick() {
  OpenManual(this, QCoreApplication::applicationDirPath(), ManualLanguage());
}

void TfrmHelp::btnAboutClick() {
  // Shown modally over the help; the box lives on the stack and is gone once exec returns.
  TfrmAbout about(this);
  about.exec();
}

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
  auto* icon = new QLabel(this);
  // The icon is the application's window icon drawn at kAboutIconSize.
  icon->setPixmap(QApplication::windowIcon().pixmap(kAboutIconSize));
  icon->setAlignment(Qt::AlignTop);
  lblTitle =
      new QLabel(tr("<b>%1</b><br>Version %2")
                     .arg(ApplicationTitle().toHtmlEscaped(), QStringLiteral(BRELVIK_VERSION)),
                 this);
  lblTitle->setWordWrap(true);
  // Selectable by mouse, so the version can be copied.
  lblTitle->setTextInteractionFlags(Qt::TextSelectableByMouse);
  memoLicence = new QTextBrowser(this);
  memoLicence->setAccessibleName(tr("Licence"));
  memoLicence->setOpenLinks(false);
  memoLicence->setHtml(LicenseParagraphs() + QtLicenseParagraph());
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  btnOk = buttons->button(QDialogButtonBox::Ok);

  auto* top = new QHBoxLayout;
  top->addWidget(icon);
  top->addWidget(lblTitle, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(memoLicence, 1);
  layout->addWidget(buttons);
  // Only accepted is connected, as the box holds nothing but OK; the close box still rejects
  // through QDialog.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  // As large as the screen allows, but never smaller than the layout needs.
  resize(FittedSize(this, kAboutSize, minimumSizeHint()));
  setWindowTitle(tr("About %1").arg(ApplicationTitle()));
}

// The places, in the order tried: the manual in "language" under doc/ beside the program, then
// under ../share/doc/brelvik-calc/, then the English one in the same two places.
QStringList ManualPlaces(const QString& programFolder, const QString& language) {
  QStringList places;
  const QDir program(programFolder);
  for (const QString& code : {language, QStringLiteral("en")}) {
    const QString name = QStringLiteral("manual.%1.html").arg(code);
    for (const QString& place :
         {program.filePath(QStringLiteral("doc/") + name),
          program.filePath(QStringLiteral("../share/doc/brelvik-calc/") + name)}) {
      // cleanPath resolves "..", so "/usr/bin/../share/doc/brelvik-calc/manual.de.html" becomes
      // "/usr/share/doc/brelvik-calc/manual.de.html", and equal places compare equal.
      const QString clean = QDir::cleanPath(place);
      // When "language" is "en" the second pair repeats the first, so four places become two and
      // each is tried and listed once.
      if (!places.contains(clean)) places.append(clean);
    }
  }
  return places;
}

bool OpenManual(QWidget* parent, const QString& programFolder, const QString& language) {
  const QStringList places = ManualPlaces(programFolder, language);
  // The first place that exists as a file wins; later ones are not checked.
  const auto found = std::find_if(places.cbegin(), places.cend(),
                                  [](const QString& place) { return QFileInfo(place).isFile(); });
  QString failure;
  if (found == places.cend()) {
    QStringList looked;
    for (const QString& place : places) looked.append(QDir::toNativeSeparators(place));
    failure =
        TfrmHelp::tr("The manual was not found. It was looked for in:\n%1").arg(looked.join(u'\n'));
  } else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(*found))) {
    failure = TfrmHelp::tr(
                  "The manual \"%1\" could not be opened: the system has no program "
                  "for HTML files.")
                  .arg(QDir::toNativeSeparators(*found));
  }
  // On success no message is shown; on either failure a modal warning over "parent" says what went
  // wrong, and false is returned.
  if (failure.isEmpty()) return true;
  QMessageBox box(QMessageBox::Warning, TfrmHelp::tr("Manual"), failure, QMessageBox::Ok, parent);
  box.exec();
  return false;
}
