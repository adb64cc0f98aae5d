/*
 * Turns paper codes and sheets into twips, checks each page set-up setting, and keeps the one
 * current printer. Every setter checks its value, raising invalid property when it is unknown. It
 * then applies a changed copy of the set-up through ApplySetup and stores that copy only after
 * ApplySetup returns. So a set-up the printer refuses leaves setup_ as it was. The current printer
 * is made on first use by a maker that must be registered first.
 */
#include "platform/drawing/printersurface.h"

#include <array>
#include <cmath>

#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/units.h"

namespace plat {
namespace {

struct PaperEntry {
  int16_t code;
  double widthMm;
  double heightMm;
};

// The paper sizes that have a code, upright.
constexpr std::array<PaperEntry, 13> kPapers{{
    {vbPRPSLetter, 215.9, 279.4},
    {vbPRPSTabloid, 279.4, 431.8},
    {vbPRPSLedger, 431.8, 279.4},
    {vbPRPSLegal, 215.9, 355.6},
    {vbPRPSStatement, 139.7, 215.9},
    {vbPRPSExecutive, 184.15, 266.7},
    {vbPRPSA3, 297, 420},
    {vbPRPSA4, 210, 297},
    {vbPRPSA5, 148, 210},
    {vbPRPSB4, 257, 364},
    {vbPRPSB5, 182, 257},
    {vbPRPSA2, 420, 594},
    {vbPRPSA6, 105, 148},
}};

// A linear search of the table; a code not in it gives nullptr.
const PaperEntry* PaperByCode(int16_t code) {
  for (const PaperEntry& p : kPapers) {
    if (p.code == code) return &p;
  }
  return nullptr;
}

bool KnownBin(int16_t code) {
  // Codes 1 to 11, 14 and 15 are taken; 12, 13 and all others are refused.
  return (code >= vbPRBNUpper && code <= vbPRBNLargeCapacity) || code == vbPRBNCassette || code == vbPRBNFormSource;
}

}  // namespace

PaperTwips PaperSizeTwips(int16_t code) {
  const PaperEntry* p = PaperByCode(code);
  if (!p) return {};
  // Rounded to whole twips at 1440/25.4 per millimetre: A4's 210 by 297 mm becomes 11906 by 16838.
  return {static_cast<float>(std::round(p->widthMm * kTwipsPerMillimetre)),
          static_cast<float>(std::round(p->heightMm * kTwipsPerMillimetre))};
}

bool PaperSheet::HasSize() const {
  // The unit is checked because the int16_t field can hold values outside the enum.
  const bool knownUnit = Units == Millimetre || Units == Point || Units == Inch;
  // NaN, infinities, zero and negative sizes all count as no size.
  return knownUnit && std::isfinite(Width) && std::isfinite(Height) && Width > 0 && Height > 0;
}

PaperTwips SheetTwips(const PaperSheet& sheet) {
  if (!sheet.HasSize()) return {};
  const double perUnit = sheet.Units == PaperSheet::Millimetre ? kTwipsPerMillimetre
                         : sheet.Units == PaperSheet::Inch     ? kTwipsPerInch
                                                               : kTwipsPerPoint;
  return {static_cast<float>(std::round(sheet.Width * perUnit)), static_cast<float>(std::round(sheet.Height * perUnit))};
}

PrinterSurface::PrinterSurface(std::unique_ptr<SurfaceBackend> backend, const PrinterSetup& setup)
    : DrawingSurface(std::move(backend)), setup_(setup) {}

void PrinterSurface::Set(int16_t PrinterSetup::*setting, int16_t value, bool known) {
  if (!known) Raise(errInvalidProperty);
  PrinterSetup next = setup_;
  next.*setting = value;
  ApplySetup(next);
  setup_ = next;
}

void PrinterSurface::SetOrientation(int16_t value) {
  Set(&PrinterSetup::Orientation, value, value == vbPRORPortrait || value == vbPRORLandscape);
}
void PrinterSurface::SetPaperSize(int16_t value, const PaperSheet& sheet) {
  const bool bySize = value == vbPRPSUser;
  // A vbPRPSUser size needs a sheet with a size, and any other code must be in the table.
  if (!(bySize ? sheet.HasSize() : PaperByCode(value) != nullptr)) Raise(errInvalidProperty);
  PrinterSetup next = setup_;
  next.PaperSize = value;
  // The sheet is cleared for a coded size, so an old sheet cannot make two set-ups with the same
  // code differ in PaperChanged.
  next.Sheet = bySize ? sheet : PaperSheet{};
  ApplySetup(next);
  setup_ = next;
}
void PrinterSurface::SetCopies(int16_t value) { Set(&PrinterSetup::Copies, value, value >= 1); }
void PrinterSurface::SetDuplex(int16_t value) {
  Set(&PrinterSetup::Duplex, value, value >= kDuplexSimplex && value <= kDuplexShortEdge);
}
void PrinterSurface::SetPrintQuality(int16_t value) {
  // Takes the four named qualities (-1 to -4) or any positive resolution; zero and anything below
  // -4 are refused.
  Set(&PrinterSetup::PrintQuality, value, value != 0 && value >= vbPRPQHigh);
}
void PrinterSurface::SetColorMode(int16_t value) {
  Set(&PrinterSetup::ColorMode, value, value == vbPRCMMonochrome || value == vbPRCMColor);
}
void PrinterSurface::SetPaperBin(int16_t value) { Set(&PrinterSetup::PaperBin, value, KnownBin(value)); }

// ---- the current printer -----------------------------------------------------------------------

namespace {
// Never destroyed at exit: a printer must not outlive the application object it was made with,
// and the program's end drops an unfinished document anyway.
PrinterSurface* current = nullptr;
std::unique_ptr<PrinterSurface> (*systemPrinter)() = nullptr;
}  // namespace

PrinterSurface& Printer() {
  // The printer is made on the first call; with no maker registered, a printer error is raised.
  if (!current) {
    if (!systemPrinter) Raise(errPrinterError);
    current = systemPrinter().release();
  }
  return *current;
}

void SetPrinter(std::unique_ptr<PrinterSurface> printer) {
  // The old printer is deleted. Passing null leaves none, so the next Printer() asks the maker
  // again.
  delete current;
  current = printer.release();
}

// A null maker makes Printer() raise whenever no printer is current.
void SetSystemPrinterMaker(std::unique_ptr<PrinterSurface> (*maker)()) { systemPrinter = maker; }

}  // namespace plat
