#include "ui/TfrmHelp.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <string_view>

#include "calc/FrameCalc.h"
#include "calc/ResultBlock.h"
#include "ui/AppInfo.h"
#include "ui/QtText.h"
#include "ui/TAddressEdit.h"

namespace {

// The size the window opens with, for about sixty characters a line.
constexpr QSize kHelpSize(600, 560);
// The size of the program's icon in the About box.
constexpr int kAboutIconSize = 64;

// The rows of a two-column table, "left" in bold.
QString TableRow(const QString& left, const QString& right) {
  return QStringLiteral("<tr><td style='padding-right:12px'><b>%1</b></td><td>%2</td></tr>")
      .arg(left, right);
}

// A label of the result area as the help names it, without its colon. The result area shows its
// labels as they are, in every language, so the help names them so too.
QString LabelName(std::string_view label) {
  if (label.ends_with(':')) label.remove_suffix(1);
  return ToQString(label);
}

// The licence as paragraphs of running text: its lines joined, its blank lines parting them.
QString LicenseParagraphs() {
  QString html;
  for (const QString& paragraph : LicenseText().trimmed().split(QStringLiteral("\n\n"))) {
    html +=
        QStringLiteral("<p>%1</p>").arg(QString(paragraph).replace(u'\n', u' ').toHtmlEscaped());
  }
  return html;
}

// Where the manual of the command line is, as the system has it.
QString CommandLineManual() {
#ifdef Q_OS_WIN
  return TfrmHelp::tr(
      "in a Command Prompt, <code>brelvik-frame --help</code> lists its commands "
      "and <code>brelvik-frame COMMAND --help</code> describes each.");
#else
  return TfrmHelp::tr(
      "its manual is <code>man brelvik-frame</code>, and "
      "<code>brelvik-frame --help</code> lists its commands.");
#endif
}

}  // namespace

QString LicenseText() {
  QFile file(QStringLiteral(":/brelvik/LICENSE"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

TfrmHelp::TfrmHelp(const QList<THelpShortcut>& shortcuts, QWidget* parent) : QDialog(parent) {
  memoHelp = new QTextBrowser(this);
  memoHelp->setOpenLinks(false);

  QString keys;
  for (const THelpShortcut& shortcut : shortcuts) {
    keys += TableRow(shortcut.Keys.toString(QKeySequence::NativeText), shortcut.What);
  }
  const QStringList parts = {
      tr("<h3>%1</h3><p>It composes the frame of one command for the Veltram Brelvik RS485 radio "
         "transmitter and shows it as the Loxone string to paste into the Loxone Config.</p>")
          .arg(tr(kApplicationTitle)),
      tr("<h4>The fields</h4><table>") +
          TableRow(tr("Host"),
                   tr("The host address that the frame carries: three bytes as pairs of "
                      "hexadecimal digits, %1 at the start.")
                       .arg(ToQString(kDefaultHost))) +
          TableRow(tr("Slave"), tr("The address of the transmitter that is to carry out the "
                                   "command, %1 at the start.")
                                    .arg(ToQString(kDefaultSlave))) +
          TableRow(tr("Command"), tr("Type its first letters in the list, or choose it with "
                                     "\"...\" from the commands grouped by category. Its "
                                     "parameters are set on the right.")) +
          QStringLiteral("</table>"),
      QStringLiteral("<p>") + TAddressEdit::PasteRule().toHtmlEscaped() + u' ' +
          tr("A field that cannot be encoded is marked and the reason stands beside it; the result "
             "area then "
             "shows \"Invalid settings...\" and there is nothing to copy. An address of other than "
             "three bytes is encoded as typed, with a warning beside its field.</p>"),
      tr("<h4>The result area</h4><table>") +
          TableRow(tr("Cmd"), tr("Over the raw data: the message code and the length code of "
                                 "the command.")) +
          TableRow(tr("Re"), tr("The fixed byte 05.")) +
          TableRow(tr("Host, Slave"), tr("The two addresses, last byte first.")) +
          TableRow(tr("Param"), tr("One byte for every parameter, in their order.")) +
          TableRow(LabelName(kRawLabel), tr("The bytes of the frame as composed.")) +
          TableRow(LabelName(kActualLabel),
                   tr("Every raw byte inverted (FF minus the byte): what goes on the line.")) +
          TableRow(LabelName(kChecksumLabel),
                   tr("The sum of the actual bytes, most significant byte first.")) +
          TableRow(LabelName(kDataToSendLabel), tr("The actual data, then the checksum.")) +
          TableRow(LabelName(kLoxoneLabel),
                   tr("The data to send as the Loxone Config writes it, \\x and "
                      "two hexadecimal digits for every byte.")) +
          QStringLiteral("</table>"),
      tr("<h4>In the Loxone Config</h4><p>Paste the Loxone string as the command of the RS485 "
         "actuator. It already ends with its checksum, so the RS485 extension's own checksum "
         "option stays off.</p>"),
      tr("<h4>Shortcuts</h4><table>") + keys + QStringLiteral("</table>") +
          tr("<p>A right click in the result area copies the Loxone string or the data to send. "
             "The mouse wheel changes a list or a number only while it has the focus.</p>"),
      tr("<h4>The manual</h4><p>The README of the program's source describes the windows "
         "(\"Using the calculator\"). The command line <code>brelvik-frame</code>, installed "
         "with the calculator, computes the same frames and reads strings back; %1</p>")
          .arg(CommandLineManual()),
  };
  memoHelp->setHtml(parts.join(QString()));

  btnAbout = new QPushButton(tr("About..."), this);
  btnClose = new QPushButton(tr("Close"), this);
  btnClose->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnAbout);
  buttons->addStretch();
  buttons->addWidget(btnClose);
  auto* mainLayout = new QVBoxLayout(this);
  mainLayout->addWidget(memoHelp);
  mainLayout->addLayout(buttons);

  connect(btnAbout, &QPushButton::clicked, this, &TfrmHelp::btnAboutClick);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

  resize(kHelpSize);
  setWindowTitle(tr("Help"));
}

void TfrmHelp::btnAboutClick() {
  QMessageBox box(QMessageBox::NoIcon, tr("About %1").arg(tr(kApplicationTitle)),
                  tr("<b>%1</b><br>Version %2")
                      .arg(tr(kApplicationTitle).toHtmlEscaped(), QStringLiteral(BRELVIK_VERSION)),
                  QMessageBox::Ok, this);
  box.setIconPixmap(QApplication::windowIcon().pixmap(kAboutIconSize));
  box.setInformativeText(LicenseParagraphs());
  box.exec();
}
