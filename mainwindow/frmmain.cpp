#include "mainwindow/frmmain.h"

#include <QMenuBar>

#include "core/modulestate.h"

namespace bym {

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName("frmMain");
  setWindowTitle(QString::fromStdString("Baymora Version " + GetVersionString()));
  QMenu* file = menuBar()->addMenu("&File");
  file->setObjectName("mnuFile");
  QAction* exit = file->addAction("E&xit");
  exit->setObjectName("mnuFileExit");
  connect(exit, &QAction::triggered, this, &QWidget::close);
  resize(900, 650);
}

bool frmMain::ViewOptionChecked(ViewOption option) const {
  return option != ViewOption::Grid && option != ViewOption::CompanyLogo && option != ViewOption::ThreeDMode;
}

}  // namespace bym
