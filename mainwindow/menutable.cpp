/*
 * Holds the main window's menus and toolbar as two static tables and builds them from those rows.
 * Each menu row gives its depth (0 a menu, 1 its item, 2 a sub-menu item), name, caption,
 * shortcut, check mark, a handler that is either a frmMain member or a View option, and an index
 * for rows that share a name. Each toolbar row gives key, picture, tooltip, handler, argument and
 * whether an active project window is needed; an empty row is a separator. The lookups let the
 * window find a View option's menu row, or a button's row by its key.
 */
#include "mainwindow/menutable.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "core/ui/toolbaricons.h"
#include "mainwindow/frmmain.h"

namespace bym {
namespace {

using M = frmMain;
// Short names so the mark column of the menu table reads as one word: None for rows without a
// check mark, Off and On for the checkable View rows.
constexpr Mark None = Mark::None, Off = Mark::Off, On = Mark::On;

// level, name, caption, shortcut, mark, handler, index
const MainMenuRow kMenuRows[] = {
    {0, "mnuFile", "&File"},
    {1, "mnuFileNew", "&New", "Ctrl+N", None, &M::mnuFileNew_Click},
    {1, "mnuFileOpen", "&Open...", "Ctrl+O", None, &M::mnuFileOpen_Click},
    {1, "mnuFileClose", "&Close", "", None, &M::mnuFileClose_Click},
    {1, "mnuFileBar0", "-"},
    {1, "mnuFileSave", "&Save", "", None, &M::mnuFileSave_Click},
    {1, "mnuFileSaveAs", "Save &As...", "", None, &M::mnuFileSaveAs_Click},
    {1, "mnuExport", "Export"},
    {2, "mnuExportSub", "Export to Autocad® (R11,R12) DXF Format File", "", None, &M::mnuExportSub_Click, 0},
    {2, "mnuExportSub", "ExportTo Adobe®  PDF Format File", "", None, &M::mnuExportSub_Click, 1},
    {1, "mnuFileBar1", "-"},
    {1, "mnuFilePrint", "&Print...", "", None, &M::mnuFilePrint_Click},
    {1, "mnuFileBar3", "-"},
    // The recent-file list's first entry; the list adds the others below it.
    {1, "mnuMRU", "Most Recent Files", "", None, &M::mnuMRU_Click, 0},
    {1, "mnuFileBar5", "-"},
    {1, "mnuFileExit", "E&xit", "", None, &M::mnuFileExit_Click},

    {0, "mnuEdit", "&Edit"},
    {1, "mnuEditCopy", "&Copy", "Ctrl+C", None, &M::mnuEditCopy_Click},
    {1, "mnueditDash0", "-"},
    {1, "mnuProjectParameters", "Project Parameters", "F4", None, &M::mnuProjectParameters_Click},

    {0, "mnuView", "&View"},
    {1, "mnuViewToolbar", "&Toolbar", "", Off, &M::mnuViewToolbar_Click},
    {1, "mnuViewStatusBar", "Status &Bar", "", Off, &M::mnuViewStatusBar_Click},
    {1, "mnu3Dmode", "3D Mode", "", Off, ViewOption::ThreeDMode},
    {1, "mnuViewBar0", "-"},
    {1, "mnuViewPallets", "Display Pallet Outlines", "F6", Off, ViewOption::PalletOutlines},
    {1, "mnuViewUnusedSpace", "Display Unused Space In Red", "F7", Off, ViewOption::UnusedSpace},
    {1, "mnuViewGrid", "Display Grid", "", Off, ViewOption::Grid},
    {1, "mnuViewDimensions", "Display Dimensions", "F8", Off, ViewOption::Dimensions},
    {1, "mnuViewTitleBlock", "Display Title Block", "", Off, ViewOption::TitleBlock},
    {1, "mnuViewRackSections", "Display Rack Sections", "", On, ViewOption::RackSections},
    {1, "mnuViewColumns", "Display Building Columns", "", On, ViewOption::BuildingColumns},
    {1, "mnuViewLogo", "Display Company Logo", "", Off, ViewOption::CompanyLogo},
    {1, "mnuViewbar1", "-"},
    {1, "mnuViewRefresh", "&Refresh", "F5", None, &M::mnuViewRefresh_Click},
    {1, "mnuViewStats", "View &Statistics", "", None, &M::mnuViewStats_Click},
    {1, "mnuViewCoordinates", "View Coordinates", "", None, &M::mnuViewCoordinates_Click},
    {1, "mnuViewBOM", "Bill Of Materials", "", None, &M::mnuViewBOM_Click},
    {1, "mnuViewbar2", "-"},
    {1, "mnuViewType", "Racking Plan View", "F9", None, &M::mnuViewType_Click, 0},
    {1, "mnuViewType", "Racking Front View", "F11", None, &M::mnuViewType_Click, 1},
    {1, "mnuViewType", "Racking End View", "F12", None, &M::mnuViewType_Click, 2},
    {1, "mnuViewType", "Racking Section View", "", None, &M::mnuViewType_Click, 3},
    {1, "mnuViewBar3", "-"},
    {1, "mnuZoom", "Zoom Ctrl(+ or -)"},
    {2, "mnuZoomSub", "No Zoom", "", None, &M::mnuZoomSub_Click, 0},
    {2, "mnuZoomSub", "200% Zoom", "", None, &M::mnuZoomSub_Click, 1},
    {2, "mnuZoomSub", "300% Zoom", "", None, &M::mnuZoomSub_Click, 2},
    {2, "mnuZoomSub", "400% Zoom", "", None, &M::mnuZoomSub_Click, 3},
    {2, "mnuZoomSub", "500% Zoom", "", None, &M::mnuZoomSub_Click, 4},

    {0, "mnuTools", "&Tools"},
    {1, "mnuToolsSub", "Clear All Custom Aisle and Flue Widths", "", None, &M::mnuToolsSub_Click, 0},
    {1, "mnuToolsSub", "Toggle first segment as Rack or Ailse", "F2", None, &M::mnuToolsSub_Click, 1},
    {1, "mnuToolsSub", "Rotate area 90 degrees", "F3", None, &M::mnuToolsSub_Click, 2},
    {1, "mnuToolsSub", "-", "", None, {}, 3},
    {1, "mnuToolsSub", "Customize", "", None, &M::mnuToolsSub_Click, 4},

    {0, "mnuWindow", "&Window"},
    {1, "mnuWindowCascade", "&Cascade", "", None, &M::mnuWindowCascade_Click},
    {1, "mnuWindowTileHorizontal", "Tile &Horizontal", "", None, &M::mnuWindowTileHorizontal_Click},
    {1, "mnuWindowTileVertical", "Tile &Vertical", "", None, &M::mnuWindowTileVertical_Click},

    {0, "mnuHelp", "&Help"},
    {1, "mnuHelpContents", "&Contents", "F1", None, &M::mnuHelpContents_Click, 0},
    {1, "mnuHelpContents", "Glossary", "", None, &M::mnuHelpContents_Click, 1},
    {1, "mnuHelpContents", "Display Welcome", "", None, &M::mnuHelpContents_Click, 2},
    {1, "mnuHelpContents", "Send Us Feedback", "", None, &M::mnuHelpContents_Click, 3},
    {1, "mnuHelpBar0", "-"},
    {1, "mnuHelpAbout", "&About ", "", None, &M::mnuHelpAbout_Click},

    // The project window fills the pop-up with its own items before it shows it.
    {0, "mnuAdjust", "Adjust Aisles", "", None, &M::mnuAdjustSub_Click},
    {1, "mnuAdjustSub", "Aisle 1", "", None, {}, 0},
};

// key, picture, tooltip, handler, argument, needs an active project window
const ToolbarRow kToolbarRows[] = {
    {"New", "New", "Start a new project  ", &M::mnuFileNew_Click},
    {"Open", "Open", "Open an existing project", &M::mnuFileOpen_Click},
    {"Save", "Save", "Save your project", &M::mnuFileSave_Click, 0, true},
    {"Print", "Print", "Print", &M::mnuFilePrint_Click, 0, true},
    {},
    {"Project", "Project", "Edit the project parameters", &M::mnuProjectParameters_Click},
    {"Rack-Aisle", "Rack-Aisle", "Start the area with a Rack or Aisle", &M::mnuToolsSub_Click, 1, true},
    {"Rotate", "Rotate", "Rotate the racking 90 degrees", &M::mnuToolsSub_Click, 2, true},
    {"Reset", "Reset", "Reset the customized aisles and flues", &M::mnuToolsSub_Click, 0, true},
    {},
    {"ZoomIn", "ZoomIn", "Zoom In", &M::ZoomButton_Click, +1, true},
    {"ZoomOut", "ZoomOut", "Zoom Out", &M::ZoomButton_Click, -1, true},
    {},
    {"Pallet", "Pallet", "Display or hide the load outlines", ViewOption::PalletOutlines, 0, true},
    {"UnusedSpace", "UnusedSpace", "Display or hide the unused areas", ViewOption::UnusedSpace, 0, true},
    {"Ruler", "Ruler", "Display or hide the dimensions", ViewOption::Dimensions, 0, true},
    {"GridLines", "GridLines", "Display or hide the gridlines", ViewOption::Grid, 0, true},
    {"TitleBlock", "Title", "Display or hide the Title Block", ViewOption::TitleBlock, 0, true},
    {},
    {"Notes", "Notes", "Display project statistics", &M::mnuViewStats_Click, 0, true},
    {"PlanView", "PlanView", "Display Plan View", &M::mnuViewType_Click, 0, true},
    {"FrontView", "FrontView", "Display Front View", &M::mnuViewType_Click, 1, true},
    {"EndView", "EndView", "Display End View", &M::mnuViewType_Click, 2, true},
    {"SectionView", "SectionView", "Display Section View", &M::mnuViewType_Click, 3, true},
    {},
};

}  // namespace

// A command built from a View option flips that option through the window. Any other command goes
// to the base MenuCommand together with the row's index, the number the indexed handlers such as
// mnuViewType_Click are listed with.
void Command::Run(frmMain& window, int index) const {
  if (toggles_) window.ToggleViewOption(option_);
  else MenuCommand::Run(window, index);
}

// The menus come out in table order; the row layout is read by BuildMenus.
void BuildMenuBar(QMenuBar& bar, frmMain& window) { BuildMenus(bar, window, kMenuRows); }

// Adds one button per keyed toolbar row, in table order. Each button is also recorded in buttons
// under its key, so the window can find it by key.
void BuildToolbarButtons(QToolBar& toolbar, frmMain& window, std::map<std::string, QAction*>& buttons) {
  for (const ToolbarRow& row : ToolbarRows()) {
    // A row with no key is a separator, as the empty {} rows in the table are.
    if (!row.key) {
      toolbar.addSeparator();
      continue;
    }
    // The button text is left empty; the icon and the tooltip identify it.
    QAction* action = toolbar.addAction(ToolbarIcon(row.picture, toolbar.style()), QString());
    action->setObjectName(row.key);
    // The key and picture key are also kept as properties on the action, for code that holds only
    // the QAction.
    action->setProperty("Key", row.key);
    action->setProperty("PictureKey", row.picture);
    action->setToolTip(QString::fromUtf8(row.tooltip));
    buttons[row.key] = action;
    // The key is copied into a std::string captured by value, and the connection's context is the
    // window, so the connection is dropped when the window goes. The row's handler and argument
    // are not wired here: a click reaches the window only by its key, so "ZoomIn" arrives as
    // tbToolBar_ButtonClick("ZoomIn").
    const std::string key = row.key;
    QObject::connect(action, &QAction::triggered, &window, [&window, key] { window.tbToolBar_ButtonClick(key); });
  }
}

// Read-only views over the two tables, for code outside this file that walks them.
std::span<const MainMenuRow> MenuRows() { return kMenuRows; }
std::span<const ToolbarRow> ToolbarRows() { return kToolbarRows; }

// Returns the first row whose command toggles the option; ViewOption::Grid, for example, gives the
// mnuViewGrid row. With no match it returns the first row, the File menu, rather than failing, so
// a caller always gets a reference.
const MainMenuRow& MenuRowOf(ViewOption option) {
  for (const MainMenuRow& row : kMenuRows) {
    if (row.command.Toggles(option)) return row;
  }
  return kMenuRows[0];
}

// Returns the first toolbar row whose key equals key, or nullptr for an unknown key. Separator
// rows are skipped before the comparison because their key is null. The match is on the key, not
// the picture, so "TitleBlock" finds its row and "Title" does not.
const ToolbarRow* FindToolbarRow(std::string_view key) {
  for (const ToolbarRow& row : kToolbarRows) {
    if (row.key && key == row.key) return &row;
  }
  return nullptr;
}

}  // namespace bym
