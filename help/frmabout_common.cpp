/*
 * Builds the About box from fixed twip positions that Pixels turns into screen pixels, and fills
 * it in two steps. The constructor lays out the picture, the labels and the two buttons. Form_Load
 * then writes the version, the program file line and the path text, each in its own step.
 * ShowAboutBox runs both steps in that order before showing the box modally. ProgramLine and
 * PathText build their label texts without any widget.
 */
#include "help/frmabout_common.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/errorhandler.h"
#include "core/mainwindowapi.h"
#include "core/modulestate.h"
#include "core/toolsbinding.h"
#include "core/ui/frmsplash.h"
#include "help/systeminfotool.h"
#include "platform/dialogs.h"
#include "platform/drawing/screen.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/paths.h"
#include "platform/windowhandle.h"

namespace bym {
namespace {

using plat::Pixels;

QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setGeometry(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int left, int top, int width,
                        int height) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  // The button with the focus shows it in yellow, the other in the desktop's button colour.
  button->setStyleSheet(
      "QPushButton { background-color: palette(button); border: 1px solid palette(dark); padding: 0px "
      "6px; }"
      "QPushButton:focus { background-color: rgb(255, 255, 0); }");
  // A caption keeps a margin to its button's edges: where the desktop's font is wider than the
  // button, the button grows to the left, its right edge staying in line with the other's.
  const int needed = button->sizeHint().width();
  // Say width 1260 gives 84 pixels and the caption needs 100: the button is 100 wide and starts 16
  // pixels left of its given place, so its right edge stays at left plus 84.
  const int shown = std::max(Pixels(width), needed);
  button->setGeometry(Pixels(left) + Pixels(width) - shown, Pixels(top), shown, Pixels(height));
  return button;
}

}  // namespace

std::string ProgramLine(const std::string& path) {
  // A missing file gives the error text instead of a time, so the box still opens.
  if (EXIST(path) == 0) return "ERROR - " + path + " does not exist";
  const QDateTime built = QFileInfo(QString::fromStdString(path)).lastModified();
  const QDate d = built.date();
  const QTime t = built.time();
  // The file's local modification time becomes one date serial, whole days from DateSerial plus
  // the day's fraction from TimeSerial, which is what FormatDate takes.
  const double serial = plat::DateSerial(d.year(), d.month(), d.day()) + plat::TimeSerial(t.hour(), t.minute(), t.second());
  return path + "    Compiled " + plat::FormatDate(serial, "mmm, dd yyyy hh:nn");
}

std::string PathText(const std::string& folder) { return "Path " + folder + "\nPervasive Client  Server "; }

frmAbout_Common::frmAbout_Common(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("frmAbout_Common");
  // There is no title bar; the title only names the box to the window system.
  setWindowTitle(QString("About ") + plat::kAppTitle);
  setFixedSize(Pixels(11655), Pixels(5130));

  picIcon = new QLabel(this);
  picIcon->setObjectName("picIcon");
  picIcon->setPixmap(SplashLogo(Pixels(4230), Pixels(4380)));
  picIcon->move(Pixels(120), Pixels(240));
  picIcon->adjustSize();  // sized to its picture

  lblTitle = MakeLabel(this, "lblTitle", 4680, 240, 2805, 480);
  QFont title("MS Sans Serif");
  title.setPointSize(24);
  title.setBold(true);
  title.setItalic(true);
  lblTitle->setFont(title);
  lblTitle->setText("YLT 32");
  lblDescription = MakeLabel(this, "lblDescription", 4680, 840, 4005, 210);
  // The pointer size in bits names the build: 8-byte pointers show "64 bit".
  lblDescription->setText(QString("YLT for Linux (%1 bit)").arg(sizeof(void*) * 8));
  lblVersion = MakeLabel(this, "lblVersion", 4680, 1080, 3885, 225);
  lblProgram = MakeLabel(this, "lblProgram", 4680, 2640, 6735, 495);
  lblPath = MakeLabel(this, "lblPath", 4680, 3240, 5415, 615);
  for (QLabel* boxed : {lblProgram, lblPath}) {
    boxed->setFrameShape(QFrame::Box);
    boxed->setWordWrap(true);
    boxed->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }

  cmdOK = MakeButton(this, "cmdOK", "&OK", 10200, 3960, 1260, 345);
  // OK is the default button, so Enter accepts the box; Escape rejects it as any QDialog does.
  cmdOK->setDefault(true);
  cmdOK->setAutoDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  cmdSysInfo = MakeButton(this, "cmdSysInfo", "&System Info...", 10200, 4440, 1245, 345);
  // Without auto-default, giving this button the focus does not take the default from OK.
  cmdSysInfo->setAutoDefault(false);
  connect(cmdSysInfo, &QPushButton::clicked, this, [] { LaunchSystemInfo(); });
  setTabOrder(cmdOK, cmdSysInfo);
  cmdOK->setFocus();
}

void frmAbout_Common::Form_Load() {
  // Disables the window's close button through its platform handle.
  IgnoreErrors([this] { DISABLECLOSEBUTTON(plat::HandleOf(this)); });
  IgnoreErrors([this] {
    // The main window may be absent or not built yet; then the box keeps its default icon.
    if (MainWindow && MainWindow->Window()) setWindowIcon(MainWindow->Window()->windowIcon());
  });
  IgnoreErrors([this] {
    lblProgram->setText(QString::fromStdString(ProgramLine(plat::JoinPath(plat::ProgramFolder(), plat::ProgramName()))));
  });
  IgnoreErrors([this] { lblVersion->setText(QString::fromStdString("Version " + GetVersionString())); });
  IgnoreErrors([this] { lblPath->setText(QString::fromStdString(PathText(plat::ProgramFolder()))); });
  // Centres the box on its owner: an owner centre at global (500,400), less the centre (389,169)
  // of a 780 by 340 box, puts its top left at (111,231).
  if (QWidget* owner = parentWidget()) {
    move(owner->mapToGlobal(owner->rect().center()) - rect().center());
  }
}

void ShowAboutBox(QWidget* owner) {
  // The box lives on the stack: Form_Load fills it before ShowModal, and it is destroyed once
  // ShowModal returns.
  frmAbout_Common about(owner);
  about.Form_Load();
  plat::ShowModal(about);
}

}  // namespace bym
