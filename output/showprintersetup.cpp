#include "output/showprintersetup.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "platform/commondialog.h"
#include "platform/printers.h"
#include "platform/drawing/screen.h"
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

// A step whose failure is skipped.
void Try(const std::function<void()>& step) {
  try {
    step();
  } catch (...) {
  }
}

}  // namespace

bool ShowPrinterSetup(QWidget* /*owner*/, int16_t orientation, int32_t flags) {
  plat::PrinterDialogRequest request;
  // 1. The dialog starts from the current printer's name and paper with the caller's
  // orientation; what cannot be read (no printer at all) stays empty.
  Try([&] { request.deviceName = plat::Printer().DeviceName(); });
  Try([&] { request.setup = plat::Printer().Setup(); });
  request.setup.Orientation = orientation;
  // 3. The names of the current printer; a failure here is the caller's to report.
  {
    plat::PrinterSurface& printer = plat::Printer();
    request.driverName = printer.DriverName();
    request.deviceName = printer.DeviceName();
    request.port = printer.Port();
  }
  request.flags = flags;

  // 4, 5. The dialog; cancelled or failed, nothing changes.
  std::optional<plat::PrinterChoice> choice;
  try {
    choice = plat::CurrentCommonDialogBackend().printerDialog(request);
  } catch (...) {
    return false;
  }
  if (!choice) return false;
  plat::DoEvents();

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
  Try([&] { printer.SetCopies(setup.Copies); });
  Try([&] { printer.SetDuplex(setup.Duplex); });
  Try([&] { printer.SetOrientation(setup.Orientation); });
  Try([&] { printer.SetPaperSize(setup.PaperSize); });
  Try([&] { printer.SetPrintQuality(setup.PrintQuality); });
  Try([&] { printer.SetColorMode(setup.ColorMode); });
  Try([&] { printer.SetPaperBin(setup.PaperBin); });
  Try([&] {
    if (!choice->outputFile.empty()) printer.SetOutputFile(choice->outputFile);
  });
  return true;
}

}  // namespace bym
