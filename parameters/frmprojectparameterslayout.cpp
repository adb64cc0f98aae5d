// Building the parameters editor's window: its menus, the five tabs with their frames, boxes,
// choices and the preview, and the command buttons below them.
#include <QAction>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/ui/menutable.h"
#include "parameters/editorsupport.h"
#include "parameters/frmprojectparameters.h"
#include "platform/controls/optiongroup.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/tabcontrol.h"

namespace bym {

using namespace editor;

namespace {

// The preview picture's control, in twips.
constexpr double kPreviewWidth = 2775;
constexpr double kPreviewHeight = 2535;
// Kept whole-pixel so the inside of the border can be worked out from the frame alone; with a
// Panel frame of line width 2, contentsRect() starts 2 pixels in and is 4 pixels narrower and
// shorter than the frame.
constexpr int kPreviewBorder = 2;  // pixels of its sunken border
constexpr double kBoxWidth = 1300;  // twips of a parameter box

// Indexed in the order the Build*Tab methods add their pages, so the tab number saved on closing
// matches these captions.
const char* const kTabCaptions[] = {"Project Information", "Layout Information", "Racking Information",
                                    "Load Information", "Colours, Grids and Fonts"};
// A group of option buttons on `parent`, one exclusive group.
template <size_t N>
void MakeOptions(std::array<QRadioButton*, N>& group, const char* name, QWidget* parent,
                 const std::array<const char*, N>& captions, const std::array<const char*, N>& tips) {
  // The QButtonGroup makes the buttons mutually exclusive even when they share a parent with other
  // option groups, as in the project frame, where the unit options sit in the same grid as the
  // boxes.
  auto* exclusive = new QButtonGroup(parent);
  for (size_t i = 0; i < N; ++i) {
    auto* button = new QRadioButton(QString::fromUtf8(captions[i]), parent);
    // Every button of the group gets the same object name and is told apart only by its Index
    // property, so code that finds controls by name must read Index too.
    button->setObjectName(name);
    button->setProperty("Index", static_cast<int>(i));
    button->setToolTip(QString::fromUtf8(tips[i]));
    exclusive->addButton(button);
    group[i] = button;
  }
  // The group is passed on in caption order, so a button's position here is the same as its Index.
  plat::MakeOptionGroup(std::vector<QAbstractButton*>(group.begin(), group.end()));
}

// No button of the editor is a default button: Qt would make the first of them (Select Vehicle)
// the dialog's default when it is shown and press it for Enter anywhere in the window. Enter on
// a focused button presses that button (frmprojectparametersboxes.cpp).
QPushButton* MakeButton(const char* name, int index, const char* caption, const char* tip, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  // A negative index leaves the Index property unset, for a button that stands alone rather than
  // in a numbered set.
  if (index >= 0) button->setProperty("Index", index);
  button->setToolTip(QString::fromUtf8(tip));
  return button;
}

using W = frmProjectParameters;
constexpr Mark None = Mark::None;

// level, name, caption, shortcut, mark, handler, index
const MenuRow<MenuCommand<W>> kMenuRows[] = {
    {0, "mnuFile", "&File"},
    {1, "mnuFileSub", "Save These Settings As Defaults", "", None, &W::mnuFileSub_Click, 0},
    {1, "mnuFileSub", "-", "", None, {}, 1},
    {1, "mnuFileSub", "&Close", "", None, &W::mnuFileSub_Click, 2},
    {0, "mnuEdit", "&Edit"},
    {1, "mnuEditUndo", "&Undo", "", None, &W::mnuEditUndo_Click},
    {0, "mnuHelp", "&Help"},
    {1, "mnuHelpSub", "Contents", "F1", None, &W::mnuHelpSub_Click, 0},
    {1, "mnuHelpSub", "Glossary", "", None, &W::mnuHelpSub_Click, 1},
};

}  // namespace

// Precondition: the window's layout is already a QVBoxLayout, because the bar is installed through
// setMenuBar on it and the command buttons are later appended to the same layout.
void frmProjectParameters::BuildMenus() {
  auto* bar = new QMenuBar(this);
  bar->setObjectName("menuBar");
  static_cast<QVBoxLayout*>(layout())->setMenuBar(bar);

  const MenuActions menus = bym::BuildMenus(*bar, *this, kMenuRows);
  mnuFile = menus.Menu("mnuFile");
  mnuEdit = menus.Menu("mnuEdit");
  mnuHelp = menus.Menu("mnuHelp");
  // Index 1 is the separator row, fetched as well so mnuFileSub keeps its index positions;
  // mnuFileSub_Click ignores every index but 0 and 2.
  for (int i = 0; i < 3; ++i) mnuFileSub[static_cast<size_t>(i)] = menus.Item("mnuFileSub", i);
  mnuEditUndo = menus.Item("mnuEditUndo");
  for (int i = 0; i < 2; ++i) mnuHelpSub[static_cast<size_t>(i)] = menus.Item("mnuHelpSub", i);
  // F1 is bound to the window as a whole, so Contents opens while the focus is in any box of any
  // tab.
  mnuHelpSub[0]->setShortcutContext(Qt::WindowShortcut);
  // The menus' shortcuts work while the focus is anywhere in the window.
  addActions({mnuFileSub[0], mnuFileSub[2], mnuEditUndo, mnuHelpSub[0], mnuHelpSub[1]});
}

// Creates the box and its buddy label together and stores both in txtData and lblData under the
// same index. Only the box is returned, so callers place the label themselves, reading it back
// from lblData. Boxes from kFirstNumberBox on hold numbers: they are right-aligned and given one
// fixed width so their columns line up.
QLineEdit* frmProjectParameters::MakeBox(int index, QWidget* parent) {
  const ParameterField& field = FieldOf(index);
  auto* box = new QLineEdit(parent);
  box->setObjectName("txtData");
  box->setProperty("Index", index);
  box->setToolTip(QString::fromUtf8(field.tooltip));
  if (index >= kFirstNumberBox) {
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(Pixels(kBoxWidth));
  }
  auto* label = new QLabel(QString::fromUtf8(field.label), parent);
  label->setObjectName("lblData");
  label->setProperty("Index", index);
  // As the buddy, the label hands the focus to its box when its mnemonic is used.
  label->setBuddy(box);
  label->setToolTip(QString::fromUtf8(field.labelTooltip));
  txtData[static_cast<size_t>(index)] = box;
  lblData[static_cast<size_t>(index)] = label;
  return box;
}

namespace {

// A frame whose rows are a label and a box (and whatever else the row holds).
struct FrameGrid {
  // A grid row counter that callers advance after filling each row, so rows are added from the top
  // without counting by hand.
  QGroupBox* frame;
  QGridLayout* grid;
  int row = 0;
};

// The grid becomes the frame's own layout, and the counter starts at row 0.
FrameGrid MakeFrame(const char* caption, QWidget* parent) {
  auto* frame = new QGroupBox(QString::fromUtf8(caption), parent);
  auto* grid = new QGridLayout(frame);
  return {frame, grid};
}

}  // namespace

void frmProjectParameters::BuildProjectTab() {
  QWidget* page = SSTab1->AddTab(kTabCaptions[0]);
  auto* layout = new QVBoxLayout(page);

  FrameGrid info = MakeFrame("Project Information", page);
  for (int i : {0, 1}) {
    // Boxes 0 and 1 span columns 1 and 2, the two columns the unit options take on the row below,
    // so the name boxes are as wide as both options together.
    info.grid->addWidget(MakeBox(i, info.frame), info.row, 1, 1, 2);
    info.grid->addWidget(lblData[static_cast<size_t>(i)], info.row++, 0);
  }
  MakeOptions<2>(optMetric, "optMetric", info.frame,
                 {"Imperial Dimensions (12 '4\")", "Metric Dimensions ( 3.442)"},
                 {"Dimensions in feet and inches", "Dimensions in meters"});
  info.grid->addWidget(optMetric[0], info.row, 1);
  info.grid->addWidget(optMetric[1], info.row++, 2);
  optMetric[0]->setChecked(true);
  // clicked fires only when the user clicks, not when setChecked is called, so showing a record's
  // unit system from code does not run optMetric_Click.
  for (int i = 0; i < 2; ++i) connect(optMetric[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] { optMetric_Click(i); });
  layout->addWidget(info.frame);

  // Adds boxes first to last inclusive, one per row; for example, 2 to 4 gives three rows.
  // Stretching the label column pushes the boxes to the right edge.
  auto boxFrame = [&](const char* caption, int first, int last) {
    FrameGrid f = MakeFrame(caption, page);
    for (int i = first; i <= last; ++i) {
      f.grid->addWidget(MakeBox(i, f.frame), f.row, 1);
      f.grid->addWidget(lblData[static_cast<size_t>(i)], f.row++, 0);
    }
    f.grid->setColumnStretch(0, 1);
    layout->addWidget(f.frame);
  };
  boxFrame("Design Area Information", 2, 4);
  boxFrame("Building Column Information", 5, 10);
  layout->addStretch(1);
}

void frmProjectParameters::BuildLayoutTab() {
  QWidget* page = SSTab1->AddTab(kTabCaptions[1]);
  auto* layout = new QVBoxLayout(page);
  FrameGrid f = MakeFrame("Layout Information", page);
  // The button is stored at kChooseVehicle and given 0 as its Index; BuildButtons later connects
  // array slot i to cmdChoose_Click(i).
  cmdChoose[kChooseVehicle] = MakeButton("cmdChoose", 0, "Select Vehicle", "Select an equipment type", f.frame);
  lblEquipment = new QLabel(f.frame);
  lblEquipment->setObjectName("lblEquipment");
  lblEquipment->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  f.grid->addWidget(cmdChoose[kChooseVehicle], f.row, 0);
  f.grid->addWidget(lblEquipment, f.row++, 1, 1, 2);
  // The rows appear in this order, box 29 first, not in index order. Each label spans columns 0
  // and 1 so that its box lines up under the wide equipment label.
  for (int i : {29, 25, 26, 27, 28}) {
    f.grid->addWidget(MakeBox(i, f.frame), f.row, 2);
    f.grid->addWidget(lblData[static_cast<size_t>(i)], f.row++, 0, 1, 2);
  }

  auto* segment = new QGroupBox("First Warehouse Segment", f.frame);
  auto* segmentLayout = new QVBoxLayout(segment);
  MakeOptions<2>(optFirstSegment, "optFirstSegment", segment, {"First segment is an Aisle", "First segment is a  Rack"},
                 {"First segment drawn is an aisle", "First segment drawn is a row of racking"});
  for (QRadioButton* b : optFirstSegment) segmentLayout->addWidget(b);
  optFirstSegment[1]->setChecked(true);

  auto* guidance = new QGroupBox("Vehicle Guidance Type", f.frame);
  auto* guidanceLayout = new QVBoxLayout(guidance);
  MakeOptions<3>(optGuidance, "optGuidance", guidance, {"Unguided Aisles", "Rail Guided", "Wire Guided"},
                 {"No quidance required", "Floor rails on both sides of the aisle to steer the vehicle",
                  "Signal wire embedded in the floor to steer the vehicle"});
  for (QRadioButton* b : optGuidance) guidanceLayout->addWidget(b);
  optGuidance[0]->setChecked(true);

  auto* columns = new QWidget(f.frame);
  auto* columnsLayout = new QVBoxLayout(columns);
  columnsLayout->setContentsMargins(0, 0, 0, 0);
  MakeOptions<3>(optColumns, "optColumns", columns,
                 {"Bury columns in flue space", "Bury columns in racking", "Allow columns in aisles"}, {"", "", ""});
  for (QRadioButton* b : optColumns) columnsLayout->addWidget(b);
  // Only the third column option, columns in aisles, can be chosen from here. None of the three is
  // checked when the window is built.
  optColumns[0]->setEnabled(false);
  optColumns[1]->setEnabled(false);

  f.grid->addWidget(segment, f.row, 0);
  f.grid->addWidget(guidance, f.row++, 1, 1, 2);
  // Uses its own row under the segment and guidance groups and spans all three columns.
  f.grid->addWidget(columns, f.row++, 0, 1, 3);
  f.grid->setColumnStretch(1, 1);
  layout->addWidget(f.frame);
  layout->addStretch(1);
}

void frmProjectParameters::BuildRackingTab() {
  QWidget* page = SSTab1->AddTab(kTabCaptions[2]);
  auto* layout = new QVBoxLayout(page);
  FrameGrid f = MakeFrame("Racking Information", page);
  MakeOptions<2>(optDoubleDeep, "optDoubleDeep", f.frame, {"Single Deep Racking", "Double Deep Racking"},
                 {"One row of racking on each side of the aisle", "Two rows of racking on each side of the aisle"});
  f.grid->addWidget(optDoubleDeep[0], f.row, 0);
  f.grid->addWidget(optDoubleDeep[1], f.row++, 1, 1, 2);
  optDoubleDeep[0]->setChecked(true);
  auto row = [&](int i, QPushButton* select = nullptr) {
    f.grid->addWidget(lblData[static_cast<size_t>(i)], f.row, 0);
    f.grid->addWidget(txtData[static_cast<size_t>(i)], f.row, 1);
    if (select) f.grid->addWidget(select, f.row, 2);
    ++f.row;
  };
  // Each load beam box i gets a Select button at cmdChoose[i - 10] with the same Index; for
  // example, box 12 pairs with cmdChoose[2]. This is how cmdChoose_Click(2) reaches the beam that
  // belongs to box 12.
  for (int i : {11, 12, 13}) {
    MakeBox(i, f.frame);
    cmdChoose[static_cast<size_t>(i - 10)] =
        MakeButton("cmdChoose", i - 10, "Select", "Select a load beam from the table", f.frame);
    row(i, cmdChoose[static_cast<size_t>(i - 10)]);
  }
  // The return value of MakeBox is ignored here; row() reads the box and label back from txtData
  // and lblData.
  for (int i : {15, 36, 14}) {
    MakeBox(i, f.frame);
    row(i);
  }
  cmdChoose[kChooseFrame] = MakeButton("cmdChoose", kChooseFrame, "Select", "Select an end frame from the table", f.frame);
  for (int i : {16, 17, 18, 19}) {
    MakeBox(i, f.frame);
    // The end frame button goes only beside box 16; boxes 17 to 19 leave column 2 empty.
    row(i, i == 16 ? cmdChoose[kChooseFrame] : nullptr);
  }
  for (int i : {30, 35}) {
    MakeBox(i, f.frame);
    row(i);
  }
  f.grid->setColumnStretch(0, 1);
  layout->addWidget(f.frame);
  layout->addStretch(1);
}

void frmProjectParameters::BuildLoadTab() {
  QWidget* page = SSTab1->AddTab(kTabCaptions[3]);
  auto* layout = new QVBoxLayout(page);
  FrameGrid f = MakeFrame("Load Information (all dimensions must include pallet dimensions if applicable)", page);
  for (int i : {20, 21, 22, 23, 24, 31}) {
    f.grid->addWidget(MakeBox(i, f.frame), f.row, 1);
    f.grid->addWidget(lblData[static_cast<size_t>(i)], f.row++, 0);
  }
  FrameGrid levels = MakeFrame("Custom Load Heights By Level", f.frame);
  // Twenty level boxes in two columns of ten; for example, k = 13 is box kFirstLevelBox + 13, on
  // grid row 3, with its label in column 2 and its box in column 3.
  for (int k = 0; k < 20; ++k) {
    const int i = kFirstLevelBox + k;
    const int column = k < 10 ? 0 : 2;
    levels.grid->addWidget(MakeBox(i, levels.frame), k % 10, column + 1);
    // Labels are right-aligned so that each one sits against its own box in both columns.
    levels.grid->addWidget(lblData[static_cast<size_t>(i)], k % 10, column, Qt::AlignRight);
  }
  f.grid->addWidget(levels.frame, f.row++, 0, 1, 2);
  f.grid->setColumnStretch(0, 1);
  layout->addWidget(f.frame);
  layout->addStretch(1);
}

void frmProjectParameters::BuildColoursTab() {
  QWidget* page = SSTab1->AddTab(kTabCaptions[4]);
  auto* layout = new QHBoxLayout(page);
  auto* left = new QGridLayout;
  int row = 0;
  for (int i : {32, 33, 34}) {
    left->addWidget(MakeBox(i, page), row, 1);
    left->addWidget(lblData[static_cast<size_t>(i)], row++, 0);
  }
  const char* const colourLabels[] = {"Racking Colour", "Pallet Colour", "Load Colour", "Column Colour"};
  const char* const colourTips[] = {"Select the racking colour from the colour pallet",
                                    "Select the pallet colour from the colour pallet",
                                    "Select the load colour from the colour pallet",
                                    "Select the column colour from the colour pallet"};
  // Button i edits the colour that cmdChangeColour_Click maps through kColourParams, so these
  // labels must stay in that order: racking, pallet, load, column.
  for (int i = 0; i < 4; ++i) {
    auto* button = MakeButton("cmdChangeColour", i, "Select Colour", colourTips[i], page);
    cmdChangeColour[static_cast<size_t>(i)] = button;
    left->addWidget(new QLabel(QString::fromUtf8(colourLabels[i]), page), row, 0);
    left->addWidget(button, row++, 1);
    connect(button, &QPushButton::clicked, this, [this, i] { cmdChangeColour_Click(i); });
  }
  const char* const fontLabels[2][2] = {{"Dimensions font name", "Dimensions font size"},
                                        {"Title Block font name", "Title Blocks font size"}};
  const char* const fontTips[] = {"Select the font used for dimensions", "Select the font used for title block"};
  // The two labels of each font hold the name and size that cmdChangeFont_Click puts into the font
  // dialog and writes back after a choice, so they carry the font settings while the editor is
  // open.
  for (int i = 0; i < 2; ++i) {
    auto* button = MakeButton("cmdChangeFont", i, "Select Font", fontTips[i], page);
    cmdChangeFont[static_cast<size_t>(i)] = button;
    auto* name = new QLabel(page);
    name->setObjectName("lblFontName");
    name->setProperty("Index", i);
    name->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* size = new QLabel(page);
    size->setObjectName("lblFontSize");
    size->setProperty("Index", i);
    size->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblFontName[static_cast<size_t>(i)] = name;
    lblFontSize[static_cast<size_t>(i)] = size;
    left->addWidget(new QLabel(QString::fromUtf8(fontLabels[i][0]), page), row, 0);
    left->addWidget(name, row++, 1);
    left->addWidget(new QLabel(QString::fromUtf8(fontLabels[i][1]), page), row, 0);
    left->addWidget(size, row++, 1);
    left->addWidget(button, row++, 1);
    connect(button, &QPushButton::clicked, this, [this, i] { cmdChangeFont_Click(i); });
  }
  // The stretch after the last row keeps the left column packed at the top of the tab.
  left->setRowStretch(row, 1);
  layout->addLayout(left);

  // The preview keeps what it drew (a stored picture), so repainting it draws nothing again.
  picWhseBorder = new QFrame(page);
  picWhseBorder->setObjectName("picWhseBorder");
  picWhseBorder->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  picWhseBorder->setLineWidth(kPreviewBorder);
  picWhseBorder->setFixedSize(Pixels(kPreviewWidth), Pixels(kPreviewHeight));
  // The picture is a child of the border frame, so it moves with the frame and its position is
  // measured inside it.
  picWhse = new plat::PictureBox(picWhseBorder, "picWhse");
  // The picture takes the inside of the border at once, shown or not: the preview is drawn
  // before the window first appears.
  const QRect inside = picWhseBorder->contentsRect();
  plat::PictureSurface& surface = picWhse->surface();
  // The surface is placed and sized in whole twips from the frame's contents rectangle; this
  // rectangle exists as soon as the fixed size is set, even before anything is shown.
  surface.SetLeft(static_cast<float>(WholeTwips(inside.left())));
  surface.SetTop(static_cast<float>(WholeTwips(inside.top())));
  surface.Resize(static_cast<float>(WholeTwips(inside.width())), static_cast<float>(WholeTwips(inside.height())));
  auto* right = new QVBoxLayout;
  right->addWidget(picWhseBorder);
  right->addStretch(1);
  layout->addLayout(right);
}

void frmProjectParameters::BuildButtons() {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  // The position of each caption is the index passed to cmdExit_Click, which tells OK, Apply and
  // Cancel apart by that number.
  const char* const captions[] = {"&OK", "&Cancel", "&Apply"};
  const char* const tips[] = {"Apply the changes and return to the drawing", "Cancel the changes and return to the drawing",
                              "Apply these changes to the drawing and redraw it"};
  for (int i = 0; i < 3; ++i) {
    cmdExit[static_cast<size_t>(i)] = MakeButton("cmdExit", i, captions[i], tips[i], this);
    row->addWidget(cmdExit[static_cast<size_t>(i)]);
    connect(cmdExit[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { cmdExit_Click(i); });
  }
  // Appended below the tab control on the window's own vertical layout, so the buttons stay
  // visible whichever tab is shown.
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
  // Connects all five choose buttons, so the layout and racking tabs, which create them, must be
  // built before this runs.
  for (int i = 0; i < 5; ++i) {
    connect(cmdChoose[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { cmdChoose_Click(i); });
  }
}

// Filters only the widgets that exist when it is called, so it must run after every Build method;
// a control created later would get no filtering from the window.
void frmProjectParameters::WatchControls() {
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

}  // namespace bym
