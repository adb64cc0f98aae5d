#include "output/showprintersetup.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "core/errorhandler.h"
#include "platform/commondialog.h"
#include "platform/printers.h"
#include "platform/drawing/screen.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/events.h"

namespace bym {
namespace {

// Printer names are told apart by their first 30 characters, whatever their case, as the
// platform's printer settings record holds them.
constexpr int kNameLength = 30;
// The device name as the printer settings record carries it: at most 32 characters, up to the
// first NUL.
constexpr int kDeviceNameField = 32;

QString Key(const std::string& deviceName) {
  QString name = QString::fromStdString(deviceName);
  const qsizetype nul = name.indexOf(QChar(0));
  if (nul >= 0) name.truncate(nul);
  return name.left(kDeviceNameField).toUpper().left(kNameLength);
}

}  // namespace

bool ShowPrinterSetup(QWidget* /*owner*/, int16_t orientation, int32_t flags, const std::string& proposedFile) {
  plat::PrinterDialogRequest request;
  // 1. The dialog starts from the current printer's name and paper with the caller's
  // orientation; what cannot be read (no printer at all) stays empty.
  IgnoreErrors([&] { request.deviceName = plat::Printer().DeviceName(); });
  IgnoreErrors([&] { request.setup = plat::Printer().Setup(); });
  request.setup.Orientation = orientation;
  // 3. The names of the current printer; a failure here is the caller's to report.
  {
    plat::PrinterSurface& printer = plat::Printer();
    request.driverName = printer.DriverName();
    request.deviceName = printer.DeviceName();
    request.port = printer.Port();
    if (printer.DeviceName() == plat::kPdfFilePrinterName && printer.OutputFile().empty() && !proposedFile.empty())
      request.port = proposedFile;
  }
  request.flags = flags;

  // 4, 5. The dialog; cancelled or failed, nothing changes.
  std::optional<plat::PrinterChoice> choice;
  if (!IgnoreErrors([&] { choice = plat::CurrentCommonDialogBackend().printerDialog(request); })) return false;
  if (!choice) return false;
  plat::DoEvents();
  if (!choice->outputFile.empty() && !choice->replaceConfirmed && std::filesystem::exists(choice->outputFile) &&
      !plat::ReplaceFileConfirmed(choice->outputFile)) {
    return false;
  }

  // 7. Another printer chosen: the last installed printer of that name becomes current; with
  // none of that name the current printer stays.
  const QString chosen = Key(choice->deviceName);
  if (Key(plat::Printer().DeviceName()) != chosen) {
    std::optional<plat::PrinterInfo> match;
    for (const plat::PrinterInfo& printer : plat::Printers()) {
      if (Key(printer.DeviceName) == chosen) match = printer;
    }
    if (match) plat::SetPrinter(plat::MakePrinter(*match));
  }

  // 8. The choice onto the current printer, each setting on its own. Its unit is already twips
  // and text is always drawn over the page without a background.
  plat::PrinterSurface& printer = plat::Printer();
  const plat::PrinterSetup& setup = choice->setup;
  IgnoreErrors([&] { printer.SetCopies(setup.Copies); });
  IgnoreErrors([&] { printer.SetDuplex(setup.Duplex); });
  IgnoreErrors([&] { printer.SetOrientation(setup.Orientation); });
  IgnoreErrors([&] { printer.SetPaperSize(setup.PaperSize, setup.Sheet); });
  IgnoreErrors([&] { printer.SetPrintQuality(setup.PrintQuality); });
  IgnoreErrors([&] { printer.SetColorMode(setup.ColorMode); });
  IgnoreErrors([&] { printer.SetPaperBin(setup.PaperBin); });
  IgnoreErrors([&] {
    if (!choice->outputFile.empty()) printer.SetOutputFile(choice->outputFile);
  });
  return true;
}

}  // namespace bym
