#pragma once
// The test backend of the installed printers: recording printers with the names, paper,
// margins and refused settings a test gives them, in the order it adds them.
#include <string>
#include <vector>

#include "platform/printers.h"

namespace plat {

class ScriptedPrinters : public PrinterSystem {
public:
  struct Entry {
    PrinterInfo info;
    int16_t paperSize = vbPRPSLetter;
    int16_t orientation = vbPRORPortrait;
    float margin = 360;  // twips on every side
    std::vector<std::string> refused;  // settings the printer refuses (RecordingPrinter::Refuse)
  };

  void Add(Entry entry) { entries_.push_back(std::move(entry)); }
  // A printer with the driver "Test" and the port "TEST:", letter paper upright.
  void Add(const std::string& deviceName) { Add(Entry{{deviceName, "Test", "TEST:"}, vbPRPSLetter, vbPRORPortrait, 360, {}}); }
  void Clear() { entries_.clear(); }
  std::string defaultName;
  // How many printer objects were made.
  int made = 0;

  std::vector<PrinterInfo> installedPrinters() override;
  std::string defaultPrinterName() override { return defaultName; }
  std::unique_ptr<PrinterSurface> makePrinter(const PrinterInfo& printer) override;

private:
  std::vector<Entry> entries_;
};

}  // namespace plat
