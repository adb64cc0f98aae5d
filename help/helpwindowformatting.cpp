// The help page window's toolbar buttons and its font, size and colour boxes: they format the
// selection, and show its formatting as the selection moves.
#include "help/frmcommonhelpscreen.h"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>

#include <cmath>

#include "core/errorhandler.h"
#include "platform/controls/richtextbox.h"
#include "platform/drawing/colors.h"
#include "platform/runtime/numbers.h"

namespace bym {
namespace {

constexpr int kSizeProbeLimit = 60;  // sizes 1 to 59 points are probed

struct ColourEntry {
  const char* name;
  int red, green, blue;
};
constexpr ColourEntry kColours[] = {{"Yellow", 255, 255, 0}, {"Green", 0, 255, 0}, {"Magenta", 255, 0, 255},
                                    {"Cyan", 0, 255, 255},   {"Red", 255, 0, 0},   {"Blue", 0, 0, 255},
                                    {"Black", 0, 0, 0}};

// A size as the size box lists it: the number's text with its leading blank (" 9.75").
std::string SizeText(double size) { return plat::Str(static_cast<float>(size)); }

}  // namespace

void frmCommonHelpScreen::tbToolBar_ButtonClick(const QString& key) {
  // A toolbar action that fails changes nothing more.
  IgnoreErrors([&] {
    if (key == "Open") return mnuFileOpen_Click();
    if (key == "Save") return mnuFileSave_Click();
    if (key == "Print") return mnuFilePrint_Click();
    if (key == "Cut") return mnuEditCut_Click();
    if (key == "Copy") return mnuEditCopy_Click();
    if (key == "Paste") return mnuEditPaste_Click();
    if (rtfText->Locked()) return;  // formatting would change a read-only page
    if (key == "Bold") {
      rtfText->SetSelBold(!rtfText->SelBold().value_or(false));
      Button(key)->setChecked(rtfText->SelBold().value_or(false));
    } else if (key == "Italic") {
      rtfText->SetSelItalic(!rtfText->SelItalic().value_or(false));
      Button(key)->setChecked(rtfText->SelItalic().value_or(false));
    } else if (key == "Underline") {
      rtfText->SetSelUnderline(!rtfText->SelUnderline().value_or(false));
      Button(key)->setChecked(rtfText->SelUnderline().value_or(false));
    } else if (key == "Align Left") {
      rtfText->SetSelAlignment(plat::rtfLeft);
    } else if (key == "Center") {
      rtfText->SetSelAlignment(plat::rtfCenter);
    } else if (key == "Align Right") {
      rtfText->SetSelAlignment(plat::rtfRight);
    } else if (key == "Indent" || key == "UnIndent") {
      // One step is a twentieth of the box's width now; paragraphs of different indents
      // (no common indent) are left alone.
      const int width = rtfText->WidthTwips();
      const int step = static_cast<int>(std::lround(width / 20.0));
      const std::optional<int> indent = rtfText->SelIndent();
      if (!indent) return;
      if (key == "UnIndent") rtfText->SetSelIndent(*indent - step);  // refused below 0
      else if (*indent + step < width) rtfText->SetSelIndent(*indent + step);
    }
  });
}

void frmCommonHelpScreen::SelectEntry(int box, int entry, bool apply) {
  QComboBox* combo = cmbFont[static_cast<size_t>(box)];
  {
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(entry);
  }
  if (apply) cmbFont_Click(box);
}

void frmCommonHelpScreen::cmbFont_Click(int index) {
  QComboBox* combo = cmbFont[static_cast<size_t>(index)];
  if (!rtfText->Locked() && combo->currentIndex() >= 0) {
    IgnoreErrors([&] {
      if (index == 0) {
        rtfText->SetSelFontName(combo->currentText().toStdString());
        FillFontSizes(true);
      } else if (index == 1) {
        rtfText->SetSelFontSize(combo->currentData().toDouble());
      } else {
        rtfText->SetSelColor(combo->currentData().toInt());
      }
    });
  }
  if (rtfText->isVisible()) rtfText->setFocus();
}

void frmCommonHelpScreen::FillFontSizes(bool apply) {
  const std::optional<std::string> name = rtfText->SelFontName();
  QComboBox* sizes = cmbFont[1];
  {
    const QSignalBlocker quiet(sizes);
    sizes->clear();
  }
  if (!name) return;
  // Each size the font really provides, once, in the order found: ask the hidden box for each
  // size and list what it reports. The next size asked is always a larger one, so the probe
  // ends within the limit whatever the font engine reports.
  QFont probe = rtfFontResize->font();
  probe.setFamily(QString::fromStdString(*name));
  // A scalable font provides every size; the screen would only report each rounded to its
  // pixels (9.75 for 10 points at 96 dots per inch), and no size would read 10.
  const bool scalable = QFontDatabase::isSmoothlyScalable(probe.family());
  std::string last;
  double requested = 1;
  while (requested < kSizeProbeLimit) {
    probe.setPointSizeF(requested);
    rtfFontResize->setFont(probe);
    const double reported = scalable ? requested : QFontInfo(rtfFontResize->font()).pointSizeF();
    const std::string text = SizeText(reported);
    if (text == last || !(reported > 0)) {
      requested += 1;
      continue;
    }
    {
      const QSignalBlocker quiet(sizes);
      sizes->addItem(QString::fromStdString(text), plat::Val(text));
    }
    last = text;
    requested = std::max(requested + 1, std::floor(reported) + 1);
  }
  // No entry is selected unless one matches (a filled box would show its first entry).
  SelectEntry(1, -1, false);
  const std::optional<double> size = rtfText->SelFontSize();
  if (!size) return;
  for (int k = 0; k < sizes->count(); ++k) {
    const double entry = sizes->itemData(k).toDouble();
    if (std::floor(entry) == std::floor(*size)) {
      if (apply && !rtfText->Locked()) rtfText->SetSelFontSize(entry);
      SelectEntry(1, k, false);
      return;
    }
  }
}

// Shows the selection's formatting in the boxes and buttons; changes nothing in the text.
void frmCommonHelpScreen::SyncFormatControls() {
  if (const std::optional<std::string> name = rtfText->SelFontName();
      name && cmbFont[0]->currentText().toStdString() != *name) {
    const int entry = cmbFont[0]->findText(QString::fromStdString(*name), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (entry >= 0) {
      SelectEntry(0, entry, false);
      FillFontSizes(false);
    }
  }
  if (const std::optional<double> size = rtfText->SelFontSize()) {
    QComboBox* sizes = cmbFont[1];
    if (sizes->currentIndex() < 0 || std::floor(sizes->currentData().toDouble()) != std::floor(*size)) {
      for (int k = 0; k < sizes->count(); ++k) {
        if (std::floor(sizes->itemData(k).toDouble()) == std::floor(*size)) {
          SelectEntry(1, k, false);
          break;
        }
      }
    }
  }
  if (const std::optional<int32_t> colour = rtfText->SelColor()) {
    QComboBox* colours = cmbFont[2];
    if (colours->currentIndex() < 0 || colours->currentData().toInt() != *colour) {
      const int entry = colours->findData(*colour);
      if (entry >= 0) SelectEntry(2, entry, false);
    }
  }
  Button("Bold")->setChecked(rtfText->SelBold().value_or(false));
  Button("Italic")->setChecked(rtfText->SelItalic().value_or(false));
  Button("Underline")->setChecked(rtfText->SelUnderline().value_or(false));
}


void frmCommonHelpScreen::FillBoxes() {
  for (QComboBox* box : cmbFont) box->clear();
  const std::optional<std::string> current = rtfText->SelFontName();
  int selected = -1;
  for (const QString& family : QFontDatabase::families()) {
    cmbFont[0]->addItem(family);
    if (current && family.toStdString() == *current) selected = cmbFont[0]->count() - 1;
  }
  if (selected >= 0) {
    SelectEntry(0, selected, false);
    rtfText->SetSelFontName(cmbFont[0]->currentText().toStdString());
  }
  FillFontSizes(true);
  int black = 0;
  for (const ColourEntry& c : kColours) {
    cmbFont[2]->addItem(c.name, static_cast<int>(plat::RGB(c.red, c.green, c.blue)));
    if (std::string(c.name) == "Black") black = cmbFont[2]->count() - 1;
  }
  SelectEntry(2, black, true);
}

}  // namespace bym
