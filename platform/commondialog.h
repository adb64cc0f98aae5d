#pragma once
// The common dialogs: open, save, colour, font, printer and folder. Callers fill the properties
// of a `CommonDialog` (file name, filter, flags, colour, font, copies ...), call one of its Show
// functions and read the results back; a cancelled dialog raises error 32755 when `CancelError`
// is set.
// Everything goes through one backend: Qt's dialogs on screen, a scripted one in tests.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/drawing/printersetup.h"

class QFileDialog;
class QPrinter;

namespace plat {

// Flags of the file dialogs, with the values of the Windows common dialog flags.
enum FileDialogFlags : long {
  cdlOFNReadOnly = 0x1,
  cdlOFNOverwritePrompt = 0x2,
  cdlOFNHideReadOnly = 0x4,
  cdlOFNNoChangeDir = 0x8,
  cdlOFNPathMustExist = 0x800,
  cdlOFNFileMustExist = 0x1000,
  cdlOFNExplorer = 0x80000,
  cdlOFNLongNames = 0x200000,
};

// Flags of the font dialog.
enum FontDialogFlags : long {
  cdlCFScreenFonts = 0x1,
  cdlCFPrinterFonts = 0x2,
  cdlCFBoth = 0x3,
};

// Flags of the printer dialog.
enum PrinterDialogFlags : long {
  cdlPDAllPages = 0x0,
  cdlPDSelection = 0x1,    // the selection is chosen as what to print
  cdlPDNoPageNums = 0x8,   // no page range can be given
  cdlPDPrintSetup = 0x40,  // the set-up form: printer, paper and orientation
  cdlPDReturnDC = 0x100,
};

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
  FileDialogKind kind = FileDialogKind::Open;
  std::string title;
  std::string initDir;
  std::string fileName;    // the proposed name (may carry a folder)
  std::string filter;      // "Description|*.ext|Description|*.*": pairs separated by bars
  std::string defaultExt;  // without the point; added to a chosen name that has no extension, in
                           // the case the filter shows it (DefaultExtensionAsShown)
  long flags = 0;
};

struct ColorDialogRequest {
  int32_t color = 0;  // &HBBGGRR
  long flags = 0;
};

struct FontChoice {
  std::string name;
  double size = 0;
  bool bold = false;
  bool italic = false;
};

struct FontDialogRequest {
  FontChoice font;
  long flags = 0;
};

// The printer set-up dialog starts from a printer and its set-up (the orientation among them is
// the caller's preset) and gives back the printer chosen, its set-up and, for a printer that
// prints into a file, the file.
struct PrinterDialogRequest {
  QPrinter* printer = nullptr;  // a printer of the caller's own that the dialog sets up, or none
  std::string deviceName;
  std::string driverName;
  std::string port;
  PrinterSetup setup;
  long flags = 0;
};

struct PrinterChoice {
  std::string deviceName;
  PrinterSetup setup;
  std::string outputFile;
  // The dialog itself asked before it let an existing output file be chosen (Qt's does).
  bool replaceConfirmed = false;
};

struct FolderDialogRequest {
  std::string title;
};

class CommonDialogBackend {
public:
  virtual ~CommonDialogBackend() = default;
  // Each returns nullopt (or false) when the user cancelled.
  virtual std::optional<std::string> fileDialog(const FileDialogRequest& request) = 0;
  virtual std::optional<int32_t> colorDialog(const ColorDialogRequest& request) = 0;
  virtual std::optional<FontChoice> fontDialog(const FontDialogRequest& request) = 0;
  virtual std::optional<PrinterChoice> printerDialog(const PrinterDialogRequest& request) = 0;
  virtual std::optional<std::string> folderDialog(const FolderDialogRequest& request) = 0;
};

// Replaces the backend (nullptr restores the Qt one). The caller keeps ownership.
void SetCommonDialogBackend(CommonDialogBackend* backend);
CommonDialogBackend& CurrentCommonDialogBackend();

// The common dialog control.
class CommonDialog {
public:
  std::string DialogTitle;
  std::string InitDir;
  std::string FileName;
  std::string Filter;
  std::string DefaultExt;
  long Flags = 0;
  bool CancelError = false;
  int32_t Color = 0;
  std::string FontName;
  double FontSize = 0;
  bool FontBold = false;
  bool FontItalic = false;
  int Orientation = 1;
  // A printer of the caller's own for the printer dialog; none for the current printer.
  QPrinter* Printer = nullptr;

  // A cancelled file dialog empties FileName; with CancelError set every cancelled dialog
  // raises run-time error 32755 "Cancel was selected." after that. ShowSave gives the name with
  // DefaultExt added (WithDefaultExtension), in the case the Filter shows it
  // (DefaultExtensionAsShown: "BYM" is added as ".bym" where the filter lists "*.bym").
  void ShowOpen();
  void ShowSave();
  void ShowColor();
  void ShowFont();
  // The printer dialog on the current printer, preset to Orientation; Orientation comes back.
  void ShowPrinter();

private:
  void ShowFile(FileDialogKind kind);
  void Cancelled();
};

// A folder picked by the user (file-system folders only), or "" when cancelled.
std::string BrowseFolder(std::string_view title);

// The name with the default extension added when the name itself has none. The file a save
// dialog's name leads to so is the one asked about before it is taken, once, when the dialog's
// flags ask before an existing file is replaced (cdlOFNOverwritePrompt): Qt's file dialog asks
// nothing itself.
std::string WithDefaultExtension(const std::string& fileName, const std::string& defaultExt);

// Qt's file dialog set up for `request`, as the Qt backend shows it.
void SetUpFileDialog(QFileDialog& dialog, const FileDialogRequest& request);

// The question asked before an existing file is replaced: by a save dialog's name, by a printout
// into a file.
std::string ReplaceFileQuestion(const std::string& path);
// Asks it about `path` in a box of title `title` (the application's where empty): whether the
// user said Yes. No is its default, and Escape (or the window's close button) answers No too: a
// key pressed at once keeps the file, and a save dialog comes back.
bool ReplaceFileConfirmed(const std::string& path, std::string_view title = {});

// A filter text of bar-separated pairs ("Text|*.txt|All Files (*.*)|*.*") as Qt's name filters.
std::string QtNameFilters(std::string_view filter);

}  // namespace plat
