/*
 * Serves a test's printer entries: the installed printers in the order added, and a recording
 * printer made from the entry whose device name matches, carrying that entry's driver, port and
 * refusals.
 */
#include "platform/scriptedprinters.h"

#include "platform/drawing/recordingsurface.h"
#include "platform/runtime/runtimeerror.h"

namespace plat {

std::vector<PrinterInfo> ScriptedPrinters::installedPrinters() {
  std::vector<PrinterInfo> out;
  for (const Entry& entry : entries_) out.push_back(entry.info);
  return out;
}

std::unique_ptr<PrinterSurface> ScriptedPrinters::makePrinter(const PrinterInfo& printer) {
  for (const Entry& entry : entries_) {
    if (entry.info.DeviceName != printer.DeviceName) continue;
    auto made = std::make_unique<RecordingPrinter>(entry.info.DeviceName, entry.paperSize, entry.orientation,
                                                   entry.margin);
    made->SetDriverAndPort(entry.info.DriverName, entry.info.Port);
    for (const std::string& setting : entry.refused) made->Refuse(setting);
    ++this->made;
    return made;
  }
  // A device name matching no entry goes to Raise(errPrinterInfo), and nothing is counted in made.
  Raise(errPrinterInfo);
}

}  // namespace plat
