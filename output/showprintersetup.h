#pragma once
// The printer set-up before a drawing is printed: the user chooses the printer, its paper and
// its orientation in the platform's printer set-up dialog, and the choice is carried over to the
// current printer (plat::Printer()), on which the views draw their printout.
//
//   if (!ShowPrinterSetup(MainWindow->Window(), orientation, PD_PRINTSETUP)) return;  // cancelled
//   ... redraw the view with the print flag: the print output set-up follows ...
#include <cstdint>
#include <string>

class QWidget;

namespace bym {

// The dialog flag that asks for the set-up form of the print dialog.
inline constexpr int32_t PD_PRINTSETUP = 64;

// Shows the printer set-up dialog over `owner`, preset to the current printer with
// `orientation` (1 portrait, 2 landscape) and its paper size; `flags` go to the dialog as they
// are. True when the user confirmed: the chosen printer is the current printer (the same object
// when the user kept the printer), with the dialog's orientation, paper size, copies, duplex,
// print quality, colour mode and paper bin, and for the PDF file printer its file; a setting
// the printer refuses is skipped. A paper size without a code (A0, a plotter's roll) comes over
// as the size the dialog chose. False when the user cancelled: the current printer and its
// settings stay as they were. A failure to read the current printer's names reaches the caller.
//
// The PDF file printer is offered `proposedFile` as its file (each printout is a new file, never
// the last one's); a chosen file that exists is written over only after the user said Yes to
// "... already exists. Do you want to replace it?" (asked here unless the dialog asked itself);
// No is a cancel.
bool ShowPrinterSetup(QWidget* owner, int16_t orientation, int32_t flags, const std::string& proposedFile = {});

}  // namespace bym
