#pragma once
// The About box: the program's title, description and version, the program file with the time
// it was built, the program's folder, and a button that starts the desktop's system
// information tool. A bordered box without a title bar; Enter and Escape close it.
#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace bym {

class frmAbout_Common : public QDialog {
  Q_OBJECT
public:
  explicit frmAbout_Common(QWidget* owner = nullptr);

  // Fills the labels; a label that cannot be filled keeps its text and the others still are.
  void Form_Load();

  QLabel* picIcon = nullptr;
  QLabel* lblTitle = nullptr;
  QLabel* lblDescription = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* lblProgram = nullptr;
  QLabel* lblPath = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdSysInfo = nullptr;
};

// The program line of the box for the program file at `path`: the path, four blanks,
// "Compiled " and the file's time ("Mar, 03 2020 09:05"), or "ERROR - <path> does not exist".
std::string ProgramLine(const std::string& path);

// The text of the path label: the program's folder, then the database line.
std::string PathText(const std::string& folder);

// Shows the About box modally over `owner`, and unloads it when it has closed.
void ShowAboutBox(QWidget* owner);

}  // namespace bym
