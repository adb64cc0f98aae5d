#pragma once
// The main window of the program.
#include <QMainWindow>

#include "core/mainwindowapi.h"

namespace bym {

class frmMain : public QMainWindow, public MainWindowApi {
  Q_OBJECT
public:
  explicit frmMain(QWidget* parent = nullptr);

  QWidget* Window() override { return this; }
  void SetFileName(const std::string& fileName) override { fileName_ = fileName; }
  std::string FileName() const override { return fileName_; }
  bool ViewOptionChecked(ViewOption option) const override;
  void SetStatusPanel(int, const std::string&) override {}
  void SetWhatIsIt(const std::string&) override {}
  void SetCoordinates(const std::string&) override {}
  void mnuFileSave_Click() override {}

private:
  std::string fileName_;
};

}  // namespace bym
