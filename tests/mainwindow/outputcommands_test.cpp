// File > Export, File > Print and Edit > Copy of the main window, driven through the menu items
// with the file dialog and the boxes answered by the test. The DXF files are read back by an
// independent reader (ezdxf, with its audit).
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <regex>
#include <utility>

#include <sys/resource.h>
#include <sys/stat.h>

#include "core/drawing/drawingstate.h"
#include "core/drawing/exportrecord.h"
#include "output/frmplottersetup.h"
#include "output/showprintersetup.h"
#include "platform/clipboard.h"
#include "platform/commondialog.h"
#include "platform/printer.h"
#include "platform/scriptedprinters.h"
#include "platform/dialogs.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/process.h"
#include "platform/runtime/runtimeerror.h"
#include "tests/mainwindow/mainwindowfixture.h"
#include "tests/output/dxf/dxfreader.h"
#include "tests/output/pdf/pdftestsupport.h"

namespace bym::test {
namespace {

namespace fs = std::filesystem;

class OutputCommandsTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    SeedSecondRun();
    folder = MakeTempFolder("export");
    plat::SaveSetting("Settings", "Project File Path", folder);
    plat::SetProcessBackend(&processes);
    // No printer installed: the PDF file printer is the current one.
    plat::SetPrinterSystem(&printers);
  }
  void TearDown() override {
    frmProject::SetViewDrawer(nullptr);
    plat::SetPrinter(nullptr);
    plat::SetPrinterSystem(nullptr);
    plat::SetProcessBackend(nullptr);
    plat::SetClipboardWriter(nullptr);
    MainWindowTest::TearDown();
  }
  // The main window with one new project, the title block shown.
  frmMain& WithProject() {
    frmMain& w = Open();
    w.resize(1000, 800);
    w.show();
    NewProject(w);
    // The project window fills the frame, as a user works with it.
    Active(w).parentWidget()->showMaximized();
    if (!w.ViewOptionChecked(ViewOption::TitleBlock)) w.ToggleViewOption(ViewOption::TitleBlock);
    return w;
  }
  frmProject& Active(frmMain& w) { return *dynamic_cast<frmProject*>(w.ActiveForm()); }
  // The print output set-up, when it shows, confirmed as offered.
  static void ExpectPrintConfirmed() {
    Dialogs().ExpectModal(
        [](QWidget& shown) {
          auto& setup = static_cast<frmPlotterSetup&>(shown);
          setup.Form_Activate();
          setup.cmdPrint->click();
          return setup.result();
        },
        "frmPlotterSetup");
  }
  QAction* ExportItem(frmMain& w, int index) { return w.MenuItem("mnuExportSub", index); }

  std::string folder;
  plat::ScriptedProcesses processes;
  plat::ScriptedPrinters printers;
};

std::vector<std::string> Texts(const DxfReading& dxf) {
  std::vector<std::string> texts;
  for (const QJsonValue& e : dxf.Entities())
    if (e["type"].toString() == "TEXT") texts.push_back(e["text"].toString().toStdString());
  return texts;
}

TEST_F(OutputCommandsTest, ExportWritesEachViewAsADxfDrawingAtZoomOne) {
  frmMain& w = WithProject();
  for (int view = 1; view <= 4; ++view) {
    SCOPED_TRACE(view);
    w.MenuItem("mnuViewType", view - 1)->trigger();
    Active(w).State().ZoomFactor = 3;
    const std::string target = folder + "/view" + std::to_string(view) + ".dxf";
    Dialogs().ExpectFileDialog(target, "Save");
    Dialogs().ExpectMessageBox(plat::vbOK, "DXF file was saved to:");
    ExportItem(w, 0)->trigger();

    const plat::FileDialogRequest& asked = Dialogs().fileDialogs().back();
    EXPECT_EQ(asked.initDir, folder);
    EXPECT_EQ(asked.fileName, folder + "/Project 1.dxf");
    EXPECT_EQ(asked.defaultExt, "DXF");
    EXPECT_EQ(asked.filter, "Drawing Exchange Format Files (*.dxf)|*.dxf|All Files (*.*)|*.*");
    EXPECT_EQ(Active(w).State().ZoomFactor, 1.0f) << "the window stays at zoom 1";
    EXPECT_EQ(Active(w).State().CurrentView, view);
    EXPECT_FALSE(OutputBusy);
    EXPECT_FALSE(DrawRecordFile) << "recording is off";

    const DxfReading dxf = ReadDxf(target);
    ASSERT_TRUE(dxf.ok) << dxf.error;
    EXPECT_TRUE(dxf.AuditErrors().isEmpty());
    EXPECT_TRUE(dxf.HasLayer("RACKING"));
    EXPECT_GT(dxf.Counts()["LINE"], 4);
    const std::vector<std::string> texts = Texts(dxf);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Project 1"), texts.end()) << "the title block";
  }
  // The record of the last export stays.
  const std::string record = ReadFile(ExportRecordFile::DefaultPath());
  EXPECT_EQ(record.rfind("SF\t", 0), 0u);
}

TEST_F(OutputCommandsTest, ExportWritesEachViewAsAPdfDocumentAndShowsIt) {
  plat::SaveSetting("Settings", "User Name", "Pat Jones");
  frmMain& w = WithProject();
  for (int view = 1; view <= 4; ++view) {
    SCOPED_TRACE(view);
    w.MenuItem("mnuViewType", view - 1)->trigger();
    const std::string target = folder + "/view" + std::to_string(view) + ".pdf";
    Dialogs().ExpectFileDialog(target, "Save");
    Dialogs().ExpectMessageBox(plat::vbOK, "PDF file was saved to:\r\n" + target);
    ExportItem(w, 1)->trigger();
    EXPECT_EQ(Dialogs().fileDialogs().back().fileName, folder + "/Project 1.pdf");
    EXPECT_EQ(Dialogs().fileDialogs().back().defaultExt, "PDF");
    EXPECT_FALSE(OutputBusy);
    EXPECT_FALSE(DrawRecordFile);

    const test::ToolRun check = test::RunTool({"qpdf", "--check", target});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    const std::string text = test::RunTool({"pdftotext", target, "-"}).output;
    for (const char* expected : {"Project 1", "My Company Name Here", "Drawn By: Pat Jones"})
      EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    const std::string info = test::RunTool({"pdfinfo", target}).output;
    EXPECT_NE(info.find("Subject:         Project 1"), std::string::npos) << info;
    EXPECT_NE(info.find("Author:          Pat Jones"), std::string::npos) << info;
    // The reader shows it.
    ASSERT_EQ(processes.calls().size(), static_cast<size_t>(view));
    EXPECT_EQ(processes.calls().back().arguments.back(), target);
  }
}

TEST_F(OutputCommandsTest, TheProposedNameIsTheProjectFileOrTheCaption) {
  frmMain& w = WithProject();
  WriteFile(folder + "/Hall A.bym", "x");
  WriteFile(folder + "/Hall B.BYM", "x");
  struct Case {
    std::string caption;
    int index;
    std::string proposed;
  } cases[] = {
      {folder + "/Hall A.bym", 0, "Hall A.dxf"},
      {folder + "/Hall B.BYM", 1, "Hall B.pdf"},
      {"Project 3", 0, "Project 3.dxf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    Active(w).SetCaption(c.caption);
    Active(w).State().ZoomFactor = 2;
    Dialogs().ExpectFileDialog(std::nullopt, "Save");
    ExportItem(w, c.index)->trigger();
    EXPECT_EQ(Dialogs().fileDialogs().back().fileName, plat::JoinPath(folder, c.proposed));
    // Cancelled: nothing was recorded or redrawn.
    EXPECT_EQ(Active(w).State().ZoomFactor, 2.0f);
    EXPECT_FALSE(OutputBusy);
    EXPECT_FALSE(DrawRecordFile);
  }
  EXPECT_EQ(Dialogs().fileDialogs()[1].defaultExt, "PDF");
  EXPECT_EQ(Dialogs().fileDialogs()[1].filter, "PDF Format Files (*.PDF)|*.pdf|All Files (*.*)|*.*");
}

TEST_F(OutputCommandsTest, AFailedDxfWriteIsReportedAndEndsTheRecording) {
  frmMain& w = WithProject();
  WriteFile(folder + "/a file", "x");
  // A folder that is a file: the drawing cannot be written.
  Dialogs().ExpectFileDialog(folder + "/a file/plan.dxf", "Save");
  Dialogs().ExpectMessageBox(plat::vbIgnore, "Trapped Error");
  ExportItem(w, 0)->trigger();
  EXPECT_FALSE(OutputBusy);
  EXPECT_FALSE(DrawRecordFile);
  EXPECT_EQ(ReadFile(folder + "/a file"), "x");
}

// A folder on a read-only disk (the file there has no write bit): after the question before the
// file is replaced, either export says so in the standard handler's box alone (the script fails at
// any other box), naming the file and the cause, and the file there stays as it was.
TEST_F(OutputCommandsTest, AnExportIntoAReadOnlyFolderSaysPermissionDenied) {
  frmMain& w = WithProject();
  const std::string locked = MakeTempFolder("locked");
  for (const int index : {0, 1}) {
    const std::string target = locked + (index == 0 ? "/plan.dxf" : "/plan.pdf");
    SCOPED_TRACE(target);
    WriteFile(target, "the drawing saved before");
    const size_t boxesBefore = Dialogs().messageBoxes().size();
    Dialogs().ExpectFileDialog(target, "Save");
    Dialogs().ExpectMessageBox(plat::vbYes, plat::ReplaceFileQuestion(target));
    Dialogs().ExpectMessageBox(plat::vbIgnore, "Trapped Error  70 Permission denied");
    WithReadOnlyDisk(locked, [&] { ExportItem(w, index)->trigger(); });
    ASSERT_EQ(Dialogs().messageBoxes().size(), boxesBefore + 2);
    EXPECT_EQ(Dialogs().messageBoxes().back().prompt,
              "Trapped Error  70 Permission denied: \"" + target + "\" may not be written");
    EXPECT_EQ(ReadFile(target), "the drawing saved before");
    EXPECT_FALSE(OutputBusy);
    EXPECT_FALSE(DrawRecordFile);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(locked), fs::directory_iterator()), 2);
  EXPECT_TRUE(processes.calls().empty());
}

// Every save dialog of the main window (File > Save of a new project, File > Save As, both
// exports) and a printout into a PDF file ask before an existing file is replaced, and a key
// pressed at once keeps it: Enter (No is the default) and Escape answer No. The save dialogs then
// come back (cancelled here); the printout ends unprinted. The project keeps its name, and
// nothing is written.
TEST_F(OutputCommandsTest, EnterOrEscapeAtTheReplaceQuestionKeepsTheFile) {
  frmMain& w = WithProject();
  const std::string caption = Active(w).Caption();
  struct Case {
    const char* what;
    const char* file;
    std::function<void(const std::string& file, int key)> run;
    bool comesBack;  // the dialog, after No
  };
  const auto inTheDialog = [&](const char* title, std::function<void()> command) {
    return [=](const std::string& file, int key) {
      Dialogs().ExpectFileDialog(file, title);
      Dialogs().ExpectMessageBox(key, plat::ReplaceFileQuestion(file));
      Dialogs().ExpectFileDialog(std::nullopt, title);
      command();
    };
  };
  const Case cases[] = {
      {"File > Save", "/saved.bym", inTheDialog("Save", [&] { w.mnuFileSave_Click(); }), true},
      {"File > Save As", "/saved.bym", inTheDialog("Save As", [&] { w.mnuFileSaveAs_Click(); }), true},
      {"Export DXF", "/plan.dxf", inTheDialog("Save", [&] { ExportItem(w, 0)->trigger(); }), true},
      {"Export PDF", "/plan.pdf", inTheDialog("Save", [&] { ExportItem(w, 1)->trigger(); }), true},
      {"File > Print into a PDF file", "/printed.pdf",
       [&](const std::string& file, int key) {
         Dialogs().ExpectPrinterDialog(plat::PrinterChoice{"PDF File", plat::Printer().Setup(), file});
         Dialogs().ExpectMessageBox(key, plat::ReplaceFileQuestion(file));
         w.MenuItem("mnuFilePrint")->trigger();
       },
       false},
  };
  for (const int key : {plat::ScriptedUi::kPressEnter, plat::ScriptedUi::kPressEscape}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (key == plat::ScriptedUi::kPressEnter ? ", Enter" : ", Escape"));
      const std::string file = folder + c.file;
      WriteFile(file, "the user's file");
      Dialogs().Clear();
      c.run(file, key);
      ASSERT_EQ(Dialogs().messageBoxes().size(), 1u);
      EXPECT_EQ(Dialogs().messageBoxes()[0].style & 0xF00, plat::vbDefaultButton2);
      EXPECT_EQ(Dialogs().pending(), 0u);
      EXPECT_EQ(Dialogs().fileDialogs().size(), c.comesBack ? 2u : 0u);
      EXPECT_TRUE(ReadFile(file) == "the user's file") << "replaced";
      EXPECT_EQ(Active(w).State().FileName, "");
      EXPECT_EQ(Active(w).Caption(), caption);
      EXPECT_FALSE(OutputBusy);
    }
  }
}

// The scripted dialogs, with what the user does while the next message box is up, before the
// answer the script gives it.
class ActingDialogs : public plat::UiBackend {
public:
  std::function<void()> whileBoxIsUp;
  int messageBox(const plat::MessageBoxCall& call) override {
    if (whileBoxIsUp) std::exchange(whileBoxIsUp, nullptr)();
    return Dialogs().messageBox(call);
  }
  std::optional<std::string> inputBox(const plat::InputBoxCall& call) override { return Dialogs().inputBox(call); }
  int showModal(const plat::ModalCall& call) override { return Dialogs().showModal(call); }
  int runDialog(const plat::DialogForm& form, const plat::DialogHandler& handler) override {
    return Dialogs().runDialog(form, handler);
  }
  QAction* popupMenu(const plat::PopupMenuCall& call) override { return Dialogs().popupMenu(call); }
};

// The drawing file could not be written; while the box says so the user makes room (the folder
// writable again, the disk freed) and answers Retry: the export runs again and writes the file.
TEST_F(OutputCommandsTest, RetryAfterAFailedExportWritesTheFile) {
  frmMain& w = WithProject();
  rlimit current{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &current), 0);
  struct Case {
    const char* what;
    const char* error;
    // The DXF drawing's body fills its temporary file before the drawing file is written.
    bool dxfBodyFirst;
    // Runs the export in the failing condition, with what lifts it.
    std::function<void(const std::string& folder, ActingDialogs& dialogs, const std::function<void()>& exportIt)> play;
  };
  const Case cases[] = {
      {"a read-only folder", "Trapped Error  70 Permission denied", false,
       [](const std::string& folder, ActingDialogs& dialogs, const std::function<void()>& exportIt) {
         dialogs.whileBoxIsUp = [folder] { ::chmod(folder.c_str(), 0755); };
         WithReadOnlyFolder(folder, exportIt);
       }},
      // The plan's record (about 65 000 bytes) fits, its drawing file does not.
      {"a full disk", "Trapped Error  61 Disk full", true,
       [current](const std::string&, ActingDialogs& dialogs, const std::function<void()>& exportIt) {
         dialogs.whileBoxIsUp = [current] { ::setrlimit(RLIMIT_FSIZE, &current); };
         WithFileSizeLimit(90000, exportIt);
       }},
  };
  ActingDialogs dialogs;
  plat::SetUiBackend(&dialogs);
  for (const Case& c : cases) {
    for (const int index : {0, 1}) {
      const std::string folder = MakeTempFolder("retry");
      const std::string target = folder + (index == 0 ? "/plan.dxf" : "/plan.pdf");
      SCOPED_TRACE(std::string(c.what) + ", " + target);
      Dialogs().ExpectFileDialog(target, "Save");
      Dialogs().ExpectMessageBox(plat::vbRetry, index == 0 && c.dxfBodyFirst
                                                    ? "Trapped Error  61 the drawing's temporary file in " +
                                                          plat::UserTempFolder() + " could not be written: Disk full"
                                                    : std::string(c.error));
      Dialogs().ExpectMessageBox(plat::vbOK, (index == 0 ? "DXF file was saved to:" : "PDF file was saved to:\r\n" + target));
      c.play(folder, dialogs, [&] { ExportItem(w, index)->trigger(); });
      EXPECT_FALSE(OutputBusy);
      EXPECT_FALSE(DrawRecordFile);
      if (index == 0) {
        const DxfReading dxf = ReadDxf(target);
        ASSERT_TRUE(dxf.ok) << dxf.error;
        EXPECT_TRUE(dxf.AuditErrors().isEmpty());
        EXPECT_GT(dxf.Counts()["LINE"], 4);
      } else {
        const test::ToolRun check = test::RunTool({"qpdf", "--check", target});
        EXPECT_EQ(check.exitCode, 0) << check.output;
        EXPECT_NE(test::RunTool({"pdftotext", target, "-"}).output.find("Project 1"), std::string::npos);
      }
      // The drawing file alone: no temporary file is left beside it.
      EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    }
  }
  plat::SetUiBackend(&Dialogs());
}

// A disk that fills up while the view is recorded: one failure, one message (the script fails
// at any second box) that names the temporary folder the record is in, no drawing file, and the
// record of the last export as it was.
TEST_F(OutputCommandsTest, ARecordThatFillsTheDiskGivesOneMessage) {
  frmMain& w = WithProject();
  const std::string target = folder + "/plan.dxf";
  const std::string temporary = plat::UserTempFolder();
  WriteFile(temporary + "/EXPORT.TMP", "the record of the export before");
  const size_t boxesBefore = Dialogs().messageBoxes().size();
  Dialogs().ExpectFileDialog(target, "Save");
  Dialogs().ExpectMessageBox(plat::vbIgnore,
                             "Trapped Error  61 the export record in " + temporary + " could not be written: Disk full");
  WithFileSizeLimit(2000, [&] { ExportItem(w, 0)->trigger(); });
  EXPECT_EQ(Dialogs().messageBoxes().size(), boxesBefore + 1);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_FALSE(OutputBusy);
  EXPECT_FALSE(DrawRecordFile);
  EXPECT_EQ(ReadFile(temporary + "/EXPORT.TMP"), "the record of the export before");
  for (const auto& entry : fs::directory_iterator(temporary))
    EXPECT_FALSE(entry.path().filename().string().starts_with("EXPORT-")) << entry.path();
}

// The plan of the default project (60.96 m wide, 30.48 m deep) printed to the PDF file printer
// through the printer set-up and the print output set-up, as a user would. The view is drawn on
// the printer's page itself: shapes, no picture of the screen, at the scale its title block
// states (the area's green outline measured on the page rendered at 300 dots per inch).
TEST_F(OutputCommandsTest, PrintSendsThePlanWithItsTitleBlockToThePrinter) {
  frmMain& w = WithProject();
  Active(w).State().ZoomFactor = 2;
  const std::string pdf = folder + "/plan.pdf";
  plat::PrinterChoice choice{"PDF File", plat::Printer().Setup(), pdf};
  choice.setup.Orientation = 2;
  // Letter chosen, whatever paper the locale starts the printer on: on it the outline's bottom
  // edge lies clear of the red unused depth, which on A4 covers it.
  choice.setup.PaperSize = plat::vbPRPSLetter;
  Dialogs().ExpectPrinterDialog(choice);
  Dialogs().ExpectModal(
      [](QWidget& shown) {
        auto& setup = static_cast<frmPlotterSetup&>(shown);
        setup.Form_Activate();
        EXPECT_FALSE(OutputBusy) << "the set-up clears the flag while it is shown";
        setup.lvScale_Click(2);
        setup.cmdPrint->click();
        return setup.result();
      },
      "frmPlotterSetup");
  const QString caption = w.windowTitle();
  w.MenuItem("mnuFilePrint")->trigger();
  ASSERT_EQ(Dialogs().printerDialogs().size(), 1u);
  EXPECT_EQ(Dialogs().printerDialogs()[0].setup.Orientation, 2) << "wider than deep: landscape";
  EXPECT_EQ(Active(w).State().ZoomFactor, 1.0f);
  EXPECT_FALSE(OutputBusy);
  EXPECT_EQ(w.windowTitle(), caption);

  ASSERT_TRUE(fs::exists(pdf));
  const test::ToolRun check = test::RunTool({"qpdf", "--check", pdf});
  EXPECT_EQ(check.exitCode, 0) << check.output;
  const std::string text = test::RunTool({"pdftotext", pdf, "-"}).output;
  for (const char* expected : {"Project 1", "My Company Name Here", "Scale:"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;

  const std::string images = test::RunTool({"pdfimages", "-list", pdf}).output;
  EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2) << "only the heading of an empty list:\n" << images;
  std::smatch stated;
  ASSERT_TRUE(std::regex_search(text, stated, std::regex(R"(\(1 : (\d+)\))"))) << text;
  const double expected = 200.0 * 12 * 72 / std::stod(stated[1]);  // 200 ft, in points
  ASSERT_EQ(test::RunTool({"pdftoppm", "-r", "300", "-png", "-singlefile", pdf, folder + "/page"}).exitCode, 0);
  const QImage page = QImage(QString::fromStdString(folder + "/page.png")).convertToFormat(QImage::Format_RGB32);
  int left = page.width(), right = -1;
  for (int y = 0; y < page.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(page.constScanLine(y));
    for (int x = 0; x < page.width(); ++x) {
      if (qGreen(row[x]) > 150 && qRed(row[x]) < 120 && qBlue(row[x]) < 120) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  ASSERT_GT(right, left) << "the green outline";
  EXPECT_NEAR((right - left) / 300.0 * 72, expected, expected * 0.005);
}

// The drawn-by and project names the print output set-up stores into the project are the
// project's own: changed there, the project is changed, and File > Exit asks whether to save it;
// printed with the names it had, the project stays as saved and nothing is asked.
TEST_F(OutputCommandsTest, NamesChangedForAPrintChangeTheProject) {
  struct Case {
    const char* drawnBy;  // typed into "Drawn By:"; nullptr leaves the box as offered
    const char* projectName;
    bool changed;
  };
  const Case cases[] = {
      {nullptr, nullptr, false},
      {"Tester", nullptr, true},
      {nullptr, "Hall B", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.drawnBy ? c.drawnBy : "-") + " " + (c.projectName ? c.projectName : "-"));
    frmMain& w = WithProject();
    Active(w).State().SaveChangesRequired = false;  // as just saved
    const std::string pdf = plat::FreeFileName(folder, "names", ".pdf");
    Dialogs().ExpectPrinterDialog(plat::PrinterChoice{"PDF File", plat::Printer().Setup(), pdf});
    Dialogs().ExpectModal(
        [&](QWidget& shown) {
          auto& setup = static_cast<frmPlotterSetup&>(shown);
          setup.Form_Activate();
          if (c.drawnBy) setup.txtInfo[0]->setText(c.drawnBy);
          if (c.projectName) setup.txtInfo[1]->setText(c.projectName);
          setup.cmdPrint->click();
          return setup.result();
        },
        "frmPlotterSetup");
    w.MenuItem("mnuFilePrint")->trigger();
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(Active(w).State().SaveChangesRequired, c.changed);
    if (c.drawnBy) {
      const std::string text = test::RunTool({"pdftotext", pdf, "-"}).output;
      EXPECT_NE(text.find(std::string("Drawn By: ") + c.drawnBy), std::string::npos) << text;
    }

    const size_t asked = Dialogs().messageBoxes().size();
    const std::string question = "Do you want to save the changes you made to " + Active(w).Caption();
    if (c.changed) Dialogs().ExpectMessageBox(plat::vbNo, question);
    w.MenuItem("mnuFileExit")->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Dialogs().messageBoxes().size(), asked + (c.changed ? 1 : 0));
    main.reset();
    MainWindow = nullptr;
  }
}

// Printed into a PDF file, each printout is offered a new file named after the drawing in the
// project folder, never the last printout's; a file that exists is written over only after the
// user said so.
TEST_F(OutputCommandsTest, APdfPrintOffersANewFileAndAsksBeforeReplacingOne) {
  frmMain& w = WithProject();
  // `replace`: the answer to the question before an existing file is written over (0: none).
  auto print = [&](std::optional<plat::PrinterChoice> choice, int replace, bool printed) {
    if (choice) Dialogs().ExpectPrinterDialog(*choice);
    else Dialogs().ExpectPrinterDialog(true);  // as offered
    if (replace) Dialogs().ExpectMessageBox(replace, plat::ReplaceFileQuestion(choice->outputFile));
    if (printed) ExpectPrintConfirmed();
    w.MenuItem("mnuFilePrint")->trigger();
    EXPECT_EQ(Dialogs().pending(), 0u);
  };
  const std::string first = folder + "/Project 1.pdf", second = folder + "/Project 1_2.pdf";
  print({}, 0, true);
  EXPECT_EQ(Dialogs().printerDialogs().back().port, first);
  ASSERT_TRUE(fs::exists(first));
  print({}, 0, true);
  EXPECT_EQ(Dialogs().printerDialogs().back().port, second) << "a new file, not the last one";
  ASSERT_TRUE(fs::exists(second));

  const std::string before = ReadFile(first);
  plat::PrinterChoice existing{"PDF File", plat::Printer().Setup(), first};
  print(existing, plat::vbNo, false);
  EXPECT_EQ(ReadFile(first), before) << "No: nothing is printed";
  print(existing, plat::vbYes, true);
  EXPECT_EQ(test::RunTool({"qpdf", "--check", first}).exitCode, 0);
  EXPECT_FALSE(fs::exists(folder + "/Project 1_3.pdf"));
}

// Print and export draw at zoom 1. A drawing zoomed and scrolled before comes back to the
// window's top-left corner, fitted to the window, without scroll bars; after a print (also one
// whose output set-up was cancelled) the window no longer shows the page-sized picture the print
// drew: it shows what the same view drawn on its own at zoom 1 shows.
TEST_F(OutputCommandsTest, AfterPrintOrExportTheWindowShowsItsDrawingAtHome) {
  frmMain& w = WithProject();
  frmProject& p = Active(w);
  p.State().GoHome = true;
  p.RedrawProjectView(0, false);
  const QImage alone = p.PictureImage();
  const QRect place = p.picWhse->geometry();
  const auto print = [&](bool confirmed) {
    plat::PrinterChoice choice{"PDF File", plat::Printer().Setup(), folder + "/plan.pdf"};
    Dialogs().ExpectPrinterDialog(choice);
    Dialogs().ExpectModal(
        [confirmed](QWidget& shown) {
          auto& setup = static_cast<frmPlotterSetup&>(shown);
          setup.Form_Activate();
          (confirmed ? setup.cmdPrint : setup.cmdCancel)->click();
          return setup.result();
        },
        "frmPlotterSetup");
    w.MenuItem("mnuFilePrint")->trigger();
  };
  struct Case {
    const char* what;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"export", [&] {
         Dialogs().ExpectFileDialog(folder + "/plan.dxf", "Save");
         Dialogs().ExpectMessageBox(plat::vbOK, "DXF file was saved to:");
         ExportItem(w, 0)->trigger();
       }},
      {"print cancelled in its set-up", [&] { print(false); }},
      {"print", [&] { print(true); }},
  };
  for (const Case& c : cases) {
    p.State().ZoomFactor = 3;
    p.RedrawProjectView(0, false);
    // The bars keep their values through a redraw at home: moved from 0, they move the picture.
    for (QScrollBar* bar : {p.HScroll1, p.VScroll1}) {
      bar->setValue(0);
      bar->setValue(250);
    }
    ASSERT_LT(p.Picture().Left(), 0) << c.what;
    c.run();
    EXPECT_EQ(p.State().ZoomFactor, 1.0f) << c.what;
    EXPECT_EQ(p.picWhse->geometry(), place) << c.what;
    EXPECT_TRUE(p.HScroll1->isHidden() && p.VScroll1->isHidden()) << c.what;
    EXPECT_TRUE(p.PictureImage() == alone) << c.what;
  }
}

// While the print output set-up is open, the window behind it shows its drawing whole, as it
// was before File > Print, also where the printer's page is smaller than the window's picture
// (an A6 page lying on its side, 5.83 by 4.13 inches, is 559 by 397 pixels here).
TEST_F(OutputCommandsTest, TheDrawingBehindThePrintOutputSetUpStaysWhole) {
  frmMain& w = WithProject();
  frmProject& p = Active(w);
  p.State().GoHome = true;
  p.RedrawProjectView(0, false);
  const QRect place = p.picWhse->geometry();
  ASSERT_GT(place.width(), 600);
  ASSERT_GT(place.height(), 420);
  const QImage before = p.grab().toImage();
  for (const bool confirmed : {false, true}) {
    plat::PrinterChoice choice{"PDF File", plat::Printer().Setup(), folder + "/plan.pdf"};
    choice.setup.PaperSize = plat::vbPRPSA6;
    choice.setup.Orientation = plat::vbPRORLandscape;
    Dialogs().ExpectPrinterDialog(choice);
    Dialogs().ExpectModal(
        [&](QWidget& shown) {
          auto& setup = static_cast<frmPlotterSetup&>(shown);
          setup.Form_Activate();
          EXPECT_EQ(p.picWhse->geometry(), place) << "confirmed " << confirmed;
          EXPECT_TRUE(p.grab().toImage() == before) << "confirmed " << confirmed;
          (confirmed ? setup.cmdPrint : setup.cmdCancel)->click();
          return setup.result();
        },
        "frmPlotterSetup");
    w.MenuItem("mnuFilePrint")->trigger();
    EXPECT_EQ(Dialogs().pending(), 0u);
  }
}

// A square area is preset upright; a cancelled set-up prints nothing and leaves the main
// window's caption as it was.
TEST_F(OutputCommandsTest, ACancelledPrinterSetUpChangesNothing) {
  frmMain& w = WithProject();
  const QString caption = w.windowTitle();
  const size_t editorsShown = Dialogs().modalWindows().size();  // the new project's parameters editor
  struct Case {
    double width, depth;
    int orientation;
  } cases[] = {{60, 30, 2}, {30, 30, 1}, {30, 60, 1}};
  for (const Case& c : cases) {
    ProjectRecords[1].Params[ParamIndex::AreaWidth] = c.width;
    ProjectRecords[1].Params[ParamIndex::AreaDepth] = c.depth;
    Active(w).State().ZoomFactor = 2;
    Dialogs().ExpectPrinterDialog(false);
    w.MenuItem("mnuFilePrint")->trigger();
    EXPECT_EQ(Dialogs().printerDialogs().back().setup.Orientation, c.orientation) << c.width << " by " << c.depth;
    EXPECT_EQ(Active(w).State().ZoomFactor, 2.0f);
    EXPECT_EQ(w.windowTitle(), caption);
    EXPECT_FALSE(OutputBusy);
  }
  EXPECT_EQ(Dialogs().modalWindows().size(), editorsShown);
}

// The drawing traps its own failures; Ignore ends the print with the flag cleared.
TEST_F(OutputCommandsTest, APrintFailureIsShownAndClearsTheBusyFlag) {
  frmMain& w = WithProject();
  frmProject::SetViewDrawer([](frmProject&, int32_t, bool& printit) {
    if (printit) throw plat::RuntimeError(482, "Printer error");
  });
  Dialogs().ExpectPrinterDialog(true);
  Dialogs().ExpectMessageBox(plat::vbIgnore, "482 Printer error");
  w.MenuItem("mnuFilePrint")->trigger();
  EXPECT_FALSE(OutputBusy);
}

// A printed PDF that cannot be written (a disk that fills up, a read-only disk)
// is told in the standard box with its cause; the old file stays as it was, nothing is left
// beside it, and the program goes on.
TEST_F(OutputCommandsTest, APrintedPdfThatCannotBeWrittenIsToldAndTheOldFileStays) {
  frmMain& w = WithProject();
  struct Condition {
    const char* what;
    std::function<void(const std::function<void()>& body)> play;
    const char* trapped;
  };
  const std::string printFolder = MakeTempFolder("prints");
  const Condition conditions[] = {
      {"a full disk", [](const auto& body) { WithFileSizeLimit(10000, body); }, "Trapped Error  61 Disk full"},
      {"a read-only disk", [&](const auto& body) { WithReadOnlyDisk(printFolder, body); },
       "Trapped Error  70 Permission denied"},
  };
  const std::string pdf = printFolder + "/plan.pdf";
  WriteFile(pdf, "the drawing printed before");
  for (const Condition& c : conditions) {
    SCOPED_TRACE(c.what);
    Dialogs().ExpectPrinterDialog(plat::PrinterChoice{"PDF File", plat::Printer().Setup(), pdf, true});
    ExpectPrintConfirmed();
    Dialogs().ExpectMessageBox(plat::vbIgnore, c.trapped);
    c.play([&] { w.MenuItem("mnuFilePrint")->trigger(); });
    EXPECT_EQ(Dialogs().pending(), 0u);
    EXPECT_EQ(ReadFile(pdf), "the drawing printed before");
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(printFolder)) entries.push_back(entry.path().filename().string());
    EXPECT_EQ(entries, std::vector<std::string>{"plan.pdf"}) << "no part file is left";
    EXPECT_FALSE(OutputBusy);
    EXPECT_EQ(Active(w).State().ZoomFactor, 1.0f);
  }
}

TEST_F(OutputCommandsTest, NothingRunsWhileOutputIsBusyOrWithoutAProject) {
  frmMain& w = Open();
  ExportItem(w, 0)->trigger();
  w.MenuItem("mnuFilePrint")->trigger();
  w.MenuItem("mnuEditCopy")->trigger();  // no box: the script fails on any
  NewProject(w);
  OutputBusy = true;
  ExportItem(w, 0)->trigger();
  w.MenuItem("mnuFilePrint")->trigger();
  OutputBusy = false;
  EXPECT_TRUE(Dialogs().fileDialogs().empty());
  EXPECT_TRUE(Dialogs().printerDialogs().empty());
}

TEST_F(OutputCommandsTest, CopyPutsTheDrawingOnTheClipboard) {
  frmMain& w = WithProject();
  QGuiApplication::clipboard()->clear();
  w.MenuItem("mnuEditCopy")->trigger();
  const QImage copied = QGuiApplication::clipboard()->image();
  const QImage drawn = Active(w).PictureImage();
  ASSERT_FALSE(copied.isNull());
  EXPECT_EQ(copied.size(), drawn.size());
  EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), drawn.convertToFormat(QImage::Format_RGB32));

  plat::SetClipboardWriter([](const QImage&) { throw plat::RuntimeError(521, "Can't open Clipboard"); });
  Dialogs().ExpectMessageBox(plat::vbOK, "Error accessing the clipboard - Error 521  Can't open Clipboard");
  w.MenuItem("mnuEditCopy")->trigger();
}

}  // namespace
}  // namespace bym::test
