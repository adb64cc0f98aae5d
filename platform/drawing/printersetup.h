#pragma once
// A printer's page set-up (orientation, paper, copies, duplex, quality, colour, paper bin) with
// the codes of the platform's printer settings record, the form in which the printer set-up
// dialog hands them over.
#include <cstdint>
#include <string>

namespace plat {

// Paper sizes, by the codes of the printer settings record.
enum PaperSizeCode : int16_t {
  vbPRPSLetter = 1,
  vbPRPSTabloid = 3,
  vbPRPSLedger = 4,
  vbPRPSLegal = 5,
  vbPRPSStatement = 6,
  vbPRPSExecutive = 7,
  vbPRPSA3 = 8,
  vbPRPSA4 = 9,
  vbPRPSA5 = 11,
  vbPRPSB4 = 12,
  vbPRPSB5 = 13,
  vbPRPSA2 = 66,
  vbPRPSA6 = 70,
  vbPRPSUser = 256,  // a size that has no code: the set-up's Sheet says which
};

enum PrinterOrientation : int16_t { vbPRORPortrait = 1, vbPRORLandscape = 2 };
enum PrinterDuplex : int16_t { kDuplexSimplex = 1, kDuplexLongEdge = 2, kDuplexShortEdge = 3 };
enum PrinterColorMode : int16_t { vbPRCMMonochrome = 1, vbPRCMColor = 2 };
// Print quality: one of these, or a resolution in dots per inch.
enum PrinterQuality : int16_t { vbPRPQDraft = -1, vbPRPQLow = -2, vbPRPQMedium = -3, vbPRPQHigh = -4 };
// Paper bins, by the codes of the printer settings record.
enum PrinterBin : int16_t {
  vbPRBNUpper = 1,
  vbPRBNLower = 2,
  vbPRBNMiddle = 3,
  vbPRBNManual = 4,
  vbPRBNEnvelope = 5,
  vbPRBNEnvManual = 6,
  vbPRBNAuto = 7,
  vbPRBNTractor = 8,
  vbPRBNSmallFormat = 9,
  vbPRBNLargeFormat = 10,
  vbPRBNLargeCapacity = 11,
  vbPRBNCassette = 14,
  vbPRBNFormSource = 15,
};

// The width and height of a paper size in portrait, in twips; {0, 0} for a code without a
// fixed size.
struct PaperTwips {
  float width = 0;
  float height = 0;
};
PaperTwips PaperSizeTwips(int16_t code);

// A paper size by its size, for the sizes that have no code: A0 and A1, the ARCH and ANSI C to E
// sheets, a plotter's rolls, whatever a printer's driver offers. The size is kept in the unit
// the printer gave it in, so that asking a printer for it again gives that very sheet, and
// before the orientation turns it; the name is the printer's own.
struct PaperSheet {
  enum Unit : int16_t { Millimetre, Point, Inch };
  double Width = 0;
  double Height = 0;
  Unit Units = Point;
  std::string Name;

  // Whether the sheet has a size a printer can be given.
  bool HasSize() const;
  bool operator==(const PaperSheet&) const = default;
};
// The sheet's width and height in twips, rounded to whole twips as PaperSizeTwips rounds them;
// {0, 0} for a sheet without a size.
PaperTwips SheetTwips(const PaperSheet& sheet);

// A printer's page set-up.
struct PrinterSetup {
  int16_t Orientation = vbPRORPortrait;
  int16_t PaperSize = vbPRPSLetter;
  // The paper's size itself when PaperSize is vbPRPSUser; empty for a size that has a code.
  PaperSheet Sheet;
  int16_t Copies = 1;
  int16_t Duplex = kDuplexSimplex;
  int16_t PrintQuality = vbPRPQHigh;
  int16_t ColorMode = vbPRCMColor;
  int16_t PaperBin = vbPRBNAuto;
};

// Whether `next` asks for another sheet than `now` has: another code, or another size.
inline bool PaperChanged(const PrinterSetup& now, const PrinterSetup& next) {
  return next.PaperSize != now.PaperSize || !(next.Sheet == now.Sheet);
}

}  // namespace plat
