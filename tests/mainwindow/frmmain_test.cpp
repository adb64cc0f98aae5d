// The main window's frame: menus, toolbar, read-outs, status bar, View options, placement,
// first run, the command-line file and the closing.
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <filesystem>

#include "platform/dialogs.h"
#include "platform/drawing/screen.h"
#include "tests/mainwindow/mainwindowfixture.h"

namespace bym::test {

std::string WriteProjectLikeFile(const std::string& path, int16_t inUse, size_t size) {
  ProjectRecord record;
  record.InUse = inUse;
  const PackedProjectRecord bytes = PackRecord(record);
  std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  text.resize(size, ' ');
  WriteFile(path, text);
  return path;
}

namespace {

// Checks every menu by object name, title and item list. Items encode each entry as
// "name|caption|shortcut", plus "|checked" or "|unchecked" for checkable entries, and each
// separator as "name|-".
TEST_F(MainWindowTest, MenusHoldEveryItemWithCaptionShortcutAndMark) {
  SeedSecondRun();
  frmMain& w = Open();
  struct MenuCase {
    const char* name;
    const char* caption;
    std::vector<std::string> items;
  };
  // Cascading menus appear twice: once as an item of their parent, and again under their own name
  // with their own items.
  const MenuCase menus[] = {
      {"mnuFile",
       "&File",
       {"mnuFileNew|&New|Ctrl+N", "mnuFileOpen|&Open...|Ctrl+O", "mnuFileClose|&Close|", "mnuFileBar0|-",
        "mnuFileSave|&Save|", "mnuFileSaveAs|Save &As...|", "mnuExport|Export|", "mnuFileBar1|-",
        "mnuFilePrint|&Print...|", "mnuFileBar3|-", "mnuMRU(0)|Most Recent Files|", "mnuFileBar5|-",
        "mnuFileExit|E&xit|"}},
      {"mnuExport",
       "Export",
       {"mnuExportSub(0)|Export to Autocad® (R11,R12) DXF Format File|",
        "mnuExportSub(1)|ExportTo Adobe®  PDF Format File|"}},
      {"mnuEdit", "&Edit", {"mnuEditCopy|&Copy|Ctrl+C", "mnueditDash0|-", "mnuProjectParameters|Project Parameters|F4"}},
      {"mnuView",
       "&View",
       {"mnuViewToolbar|&Toolbar||checked",
        "mnuViewStatusBar|Status &Bar||checked",
        "mnu3Dmode|3D Mode||unchecked",
        "mnuViewBar0|-",
        "mnuViewPallets|Display Pallet Outlines|F6|checked",
        "mnuViewUnusedSpace|Display Unused Space In Red|F7|checked",
        "mnuViewGrid|Display Grid||unchecked",
        "mnuViewDimensions|Display Dimensions|F8|checked",
        "mnuViewTitleBlock|Display Title Block||checked",
        "mnuViewRackSections|Display Rack Sections||checked",
        "mnuViewColumns|Display Building Columns||checked",
        "mnuViewLogo|Display Company Logo||unchecked",
        "mnuViewbar1|-",
        "mnuViewRefresh|&Refresh|F5",
        "mnuViewStats|View &Statistics|",
        "mnuViewCoordinates|View Coordinates|",
        "mnuViewBOM|Bill Of Materials|",
        "mnuViewbar2|-",
        "mnuViewType(0)|Racking Plan View|F9",
        "mnuViewType(1)|Racking Front View|F11",
        "mnuViewType(2)|Racking End View|F12",
        "mnuViewType(3)|Racking Section View|",
        "mnuViewBar3|-",
        "mnuZoom|Zoom Ctrl(+ or -)|"}},
      {"mnuZoom",
       "Zoom Ctrl(+ or -)",
       {"mnuZoomSub(0)|No Zoom|", "mnuZoomSub(1)|200% Zoom|", "mnuZoomSub(2)|300% Zoom|", "mnuZoomSub(3)|400% Zoom|",
        "mnuZoomSub(4)|500% Zoom|"}},
      {"mnuTools",
       "&Tools",
       {"mnuToolsSub(0)|Clear All Custom Aisle and Flue Widths|", "mnuToolsSub(1)|Toggle first segment as Rack or Ailse|F2",
        "mnuToolsSub(2)|Rotate area 90 degrees|F3", "mnuToolsSub(3)|-", "mnuToolsSub(4)|Customize|"}},
      {"mnuWindow",
       "&Window",
       {"mnuWindowCascade|&Cascade|", "mnuWindowTileHorizontal|Tile &Horizontal|", "mnuWindowTileVertical|Tile &Vertical|"}},
      {"mnuHelp",
       "&Help",
       {"mnuHelpContents(0)|&Contents|F1", "mnuHelpContents(1)|Glossary|", "mnuHelpContents(2)|Display Welcome|",
        "mnuHelpContents(3)|Send Us Feedback|", "mnuHelpBar0|-", "mnuHelpAbout|&About |"}},
      {"mnuAdjust", "Adjust Aisles", {"mnuAdjustSub(0)|Aisle 1|"}},
  };
  for (const MenuCase& m : menus) {
    const QMenu* menu = w.findChild<QMenu*>(m.name);
    ASSERT_NE(menu, nullptr) << m.name;
    EXPECT_EQ(menu->title().toStdString(), m.caption) << m.name;
    EXPECT_EQ(Items(menu), m.items) << m.name;
  }
  // The menu bar in order; the Adjust pop-up is there but hidden.
  std::vector<std::string> bar;
  // Each entry on the menu bar is its object name, with " hidden" added when invisible, so both
  // order and visibility are compared in one vector.
  for (const QAction* a : w.menuBar()->actions()) bar.push_back(a->objectName().toStdString() + (a->isVisible() ? "" : " hidden"));
  EXPECT_EQ(bar, (std::vector<std::string>{"mnuFile", "mnuEdit", "mnuView", "mnuTools", "mnuWindow", "mnuHelp",
                                            "mnuAdjust hidden"}));
  // The recent-files slot and the separator that goes with it both start hidden.
  EXPECT_FALSE(w.mnuMRU[0]->isVisible());
  EXPECT_FALSE(w.mnuFileBar5->isVisible());
  // The expected title is built from GetVersionString() and not written out, so it does not have
  // to change when the version changes.
  EXPECT_EQ(w.windowTitle().toStdString(), "Baymora Version " + GetVersionString());
}

TEST_F(MainWindowTest, ToolbarButtonsReadOutsAndStatusPanels) {
  SeedSecondRun();
  frmMain& w = Open();
  std::vector<std::string> buttons;
  // Buttons are recorded as "Key|PictureKey|tooltip". The suffix "|caption!" is added when a
  // button has text, so any button that shows a caption makes the vector differ. Actions without a
  // Key property, such as the embedded read-out boxes, are recorded by object name.
  for (QAction* a : w.tbToolBar->actions()) {
    if (a->isSeparator()) buttons.push_back("-");
    else if (a->property("Key").isValid())
      buttons.push_back(a->property("Key").toString().toStdString() + "|" + a->property("PictureKey").toString().toStdString() +
                        "|" + a->toolTip().toStdString() + (a->text().isEmpty() ? "" : "|caption!"));
    else buttons.push_back(a->objectName().toStdString());
  }
  EXPECT_EQ(buttons, (std::vector<std::string>{
                         "New|New|Start a new project  ",
                         "Open|Open|Open an existing project",
                         "Save|Save|Save your project",
                         "Print|Print|Print",
                         "-",
                         "Project|Project|Edit the project parameters",
                         "Rack-Aisle|Rack-Aisle|Start the area with a Rack or Aisle",
                         "Rotate|Rotate|Rotate the racking 90 degrees",
                         "Reset|Reset|Reset the customized aisles and flues",
                         "-",
                         "ZoomIn|ZoomIn|Zoom In",
                         "ZoomOut|ZoomOut|Zoom Out",
                         "-",
                         "Pallet|Pallet|Display or hide the load outlines",
                         "UnusedSpace|UnusedSpace|Display or hide the unused areas",
                         "Ruler|Ruler|Display or hide the dimensions",
                         "GridLines|GridLines|Display or hide the gridlines",
                         "TitleBlock|Title|Display or hide the Title Block",
                         "-",
                         "Notes|Notes|Display project statistics",
                         "PlanView|PlanView|Display Plan View",
                         "FrontView|FrontView|Display Front View",
                         "EndView|EndView|Display End View",
                         "SectionView|SectionView|Display Section View",
                         "-",
                         "WhatIsIt",
                         "-",
                         "Coordinates",
                     }));
  // Every entry in Buttons must have an icon loaded, not only the ones that were listed above.
  for (const auto& [key, action] : w.Buttons) EXPECT_FALSE(action->icon().isNull()) << key;
  // The zoom-in button's drop-down list.
  ASSERT_NE(w.Buttons["ZoomIn"]->menu(), nullptr);
  std::vector<std::string> zoomList;
  for (QAction* a : w.Buttons["ZoomIn"]->menu()->actions()) zoomList.push_back(a->text().toStdString());
  // The zoom-in button carries a drop-down of five fixed zoom levels, listed by their texts.
  EXPECT_EQ(zoomList, (std::vector<std::string>{"100 %", "200 %", "300 %", "400 %", "500 %"}));

  for (QLineEdit* box : {w.txtWhatIsIt, w.txtCoordinates}) {
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_FALSE(box->hasFrame());
    // Widths are given in twips and converted at the screen's TwipsPerPixel. For example, at 15
    // twips per pixel, 1750 / 15 = 116.67, which rounds to 117 pixels.
    EXPECT_EQ(box->width(), static_cast<int>(std::lround(1750 / plat::TwipsPerPixel())));
  }
  std::vector<std::string> panels;
  for (QLabel* p : w.Panels) panels.push_back(p->text().toStdString());
  EXPECT_EQ(panels, (std::vector<std::string>{"Total Loads", "Rack Rows", "Loads High", "Unused Depth", "Unused Width",
                                               "Equipment Type"}));
  // Panel numbers passed to SetStatusPanel start at 1, so panel 6 is Panels[5], the last one,
  // which starts as "Equipment Type".
  w.SetStatusPanel(6, "Reach Truck");
  w.SetWhatIsIt("Aisle 3");
  w.SetCoordinates("10' 2\"");
  EXPECT_EQ(w.Panels[5]->text().toStdString(), "Reach Truck");
  EXPECT_EQ(w.txtWhatIsIt->text().toStdString(), "Aisle 3");
  EXPECT_EQ(w.txtCoordinates->text().toStdString(), "10' 2\"");
}

// A read-out longer than its box shows its start: its left part looks as the same start alone.
TEST_F(MainWindowTest, ReadOutsLongerThanTheirBoxShowTheirStart) {
  SeedSecondRun();
  frmMain& w = Open();
  using Setter = void (frmMain::*)(const std::string&);
  const std::pair<QLineEdit*, Setter> boxes[] = {{w.txtWhatIsIt, &frmMain::SetWhatIsIt},
                                                 {w.txtCoordinates, &frmMain::SetCoordinates}};
  for (const auto& [box, set] : boxes) {
    (w.*set)("Rack Row");
    const QImage start = box->grab().toImage();
    const std::string longer = "Rack Row 11 (1.100) with a tail far wider than the box's 1750 twips";
    // This guard makes sure the long text really overflows the box; otherwise the comparison below
    // would pass without testing anything.
    ASSERT_GT(box->fontMetrics().horizontalAdvance(QString::fromStdString(longer)), box->width());
    (w.*set)(longer);
    const QImage shown = box->grab().toImage();
    // Only the pixel width of "Rack" is compared. Both texts begin with it, so that strip must
    // match whether or not the box has scrolled.
    const int part = box->fontMetrics().horizontalAdvance("Rack");
    EXPECT_EQ(shown.copy(0, 0, part, shown.height()), start.copy(0, 0, part, start.height())) << box->objectName().toStdString();
  }
}

// Has no SeedSecondRun, so settings start empty and the window goes through its first-run path.
TEST_F(MainWindowTest, FirstRunStartsMaximizedWithDefaultsAndSkipsTheCommandLine) {
  const std::string file = WriteProjectLikeFile(MakeTempFolder("p") + "/a.bym", -1);
  frmMain& w = Open(file);
  EXPECT_TRUE(w.FirstRun);
  // A first run writes the default options to settings, with truth stored as "-1".
  EXPECT_EQ(plat::GetSetting("Settings", "Display Pallet Outlines"), "-1");
  EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
  for (ViewOption o : {ViewOption::PalletOutlines, ViewOption::UnusedSpace, ViewOption::Dimensions,
                       ViewOption::TitleBlock, ViewOption::RackSections, ViewOption::BuildingColumns}) {
    EXPECT_TRUE(w.ViewOptionChecked(o));
  }
  // Grid, company logo and 3D mode are the defaults that start off.
  for (ViewOption o : {ViewOption::Grid, ViewOption::CompanyLogo, ViewOption::ThreeDMode}) EXPECT_FALSE(w.ViewOptionChecked(o));
  // The first activation clears FirstRun and sets ActivatedOnce. The command-line file is left
  // unopened, but it stays in FileName.
  w.Form_Activate();
  EXPECT_FALSE(w.FirstRun);
  EXPECT_TRUE(w.ActivatedOnce);
  EXPECT_TRUE(w.ProjectWindows().empty());
  EXPECT_EQ(w.FileName(), file);  // not opened, not consumed
}

TEST_F(MainWindowTest, StoredOptionsAndPlacementAreRead) {
  // Stored booleans may be "True", "-1", "False" or "0". The checks below expect "-1" and "True"
  // to read as checked, and "False" and "0" as unchecked.
  plat::SaveSetting("Settings", "Display Pallet Outlines", "False");
  plat::SaveSetting("Settings", "Display Grid", "-1");
  plat::SaveSetting("Settings", "Display Building Columns", "0");
  plat::SaveSetting("Settings", "3D Mode", "True");
  // Toolbar and status-bar visibility are stored under their menu captions, including the &
  // mnemonic marks.
  plat::SaveSetting("Settings", "&Toolbar", "False");
  plat::SaveSetting("Settings", "Status &Bar", "False");
  plat::SaveSetting("Settings", "Display Rack Sections", "False");  // never read: checked at every start
  plat::SaveSetting("Settings", "MainLeft", "1500");
  plat::SaveSetting("Settings", "MainTop", "750");
  plat::SaveSetting("Settings", "MainWidth", "9000");
  plat::SaveSetting("Settings", "MainHeight", "7500");
  frmMain& w = Open();
  EXPECT_FALSE(w.FirstRun);
  EXPECT_FALSE(w.ViewOptionChecked(ViewOption::PalletOutlines));
  EXPECT_TRUE(w.ViewOptionChecked(ViewOption::Grid));
  EXPECT_FALSE(w.ViewOptionChecked(ViewOption::BuildingColumns));
  EXPECT_TRUE(w.ViewOptionChecked(ViewOption::ThreeDMode));
  // Rack sections stay checked even though "False" was stored for them.
  EXPECT_TRUE(w.ViewOptionChecked(ViewOption::RackSections));
  EXPECT_FALSE(w.mnuViewToolbar->isChecked());
  EXPECT_FALSE(w.tbToolBar->isVisibleTo(&w));
  EXPECT_FALSE(w.sbStatusBar->isVisibleTo(&w));
  EXPECT_FALSE(w.windowState() & Qt::WindowMaximized);
  // Stored placement is in twips and converted to pixels. For example, at 15 twips per pixel, left
  // 1500 becomes 100 and width 9000 becomes 600.
  const double tpp = plat::TwipsPerPixel();
  EXPECT_EQ(w.geometry(), QRect(static_cast<int>(std::lround(1500 / tpp)), static_cast<int>(std::lround(750 / tpp)),
                                static_cast<int>(std::lround(9000 / tpp)), static_cast<int>(std::lround(7500 / tpp))));
}

// A stored MainLeft of 0 makes the window start maximized, even when top, width and height are all
// stored.
TEST_F(MainWindowTest, MainLeftOfZeroStartsMaximized) {
  SeedSecondRun();
  plat::SaveSetting("Settings", "MainLeft", "0");
  plat::SaveSetting("Settings", "MainTop", "750");
  plat::SaveSetting("Settings", "MainWidth", "9000");
  plat::SaveSetting("Settings", "MainHeight", "7500");
  EXPECT_TRUE(Open().windowState() & Qt::WindowMaximized);
}

TEST_F(MainWindowTest, TogglesStoreTheirCaptionKeys) {
  SeedSecondRun();
  frmMain& w = Open();
  // Each toggle flips its check mark and stores "True" or "False" under its caption key.
  w.mnuViewGrid->trigger();
  EXPECT_TRUE(w.ViewOptionChecked(ViewOption::Grid));
  EXPECT_EQ(plat::GetSetting("Settings", "Display Grid"), "True");
  w.mnuViewPallets->trigger();
  EXPECT_EQ(plat::GetSetting("Settings", "Display Pallet Outlines"), "False");
  w.mnuViewRackSections->trigger();
  EXPECT_FALSE(w.ViewOptionChecked(ViewOption::RackSections));
  // Reading with the default "none" shows that the rack-sections toggle writes no key at all.
  EXPECT_EQ(plat::GetSetting("Settings", "Display Rack Sections", "none"), "none");
  w.mnuViewToolbar->trigger();
  EXPECT_EQ(plat::GetSetting("Settings", "&Toolbar"), "False");
  EXPECT_FALSE(w.tbToolBar->isVisibleTo(&w));
  w.mnuViewStatusBar->trigger();
  EXPECT_EQ(plat::GetSetting("Settings", "Status &Bar"), "False");
  EXPECT_FALSE(w.sbStatusBar->isVisibleTo(&w));
  // The toolbar's toggles need a project window.
  w.tbToolBar_ButtonClick("GridLines");
  EXPECT_TRUE(w.ViewOptionChecked(ViewOption::Grid));
}

TEST_F(MainWindowTest, ClosingStoresPlacementUnlessMinimized) {
  SeedSecondRun();
  plat::SaveSetting("Settings", "MainLeft", "1500");
  {
    frmMain& w = Open();
    // The window is shown before being minimized, so it is truly minimized when it closes.
    w.show();
    w.showMinimized();
    w.close();
    // Closing while minimized must leave the stored MainLeft of 1500 untouched.
    EXPECT_EQ(plat::GetSetting("Settings", "MainLeft"), "1500");
    // Destroys this window, so the Open() that follows builds a fresh one from the stored
    // settings.
    main.reset();
  }
  frmMain& w = Open();
  w.showNormal();
  w.setGeometry(100, 80, 700, 500);
  // CurrentPlacement is taken before closing, because the stored values are compared against its
  // rounded numbers.
  const frmMain::Placement p = w.CurrentPlacement();
  EXPECT_TRUE(w.close());
  // Placement values are rounded with llround before being written as strings.
  EXPECT_EQ(plat::GetSetting("Settings", "MainLeft"), std::to_string(std::llround(p.left)));
  EXPECT_EQ(plat::GetSetting("Settings", "MainWidth"), std::to_string(std::llround(p.width)));
}

TEST_F(MainWindowTest, CommandLineFileOnASecondRun) {
  const std::string folder = MakeTempFolder("cmd");
  struct Case {
    std::string commandLine;
    // Each case gives a command line and the message it must raise. None of the cases listed here
    // opens a file.
    std::string message;  // empty: opened
  };
  const std::string missing = folder + "/missing.bym";
  // InUse 0 marks a record that counts as invalid.
  const std::string bad = WriteProjectLikeFile(folder + "/bad.bym", 0);
  // A 100-byte file is too short to count as a project.
  const std::string shortFile = WriteProjectLikeFile(folder + "/short.bym", -1, 100);
  const Case cases[] = {
      {"\"" + missing + "\"", "File does not exist " + missing},
      {bad, "This is not a valid Baymora File"},
      {shortFile, "This is not a valid Baymora File"},
      {folder, "This is not a valid Baymora File"},
  };
  for (const Case& c : cases) {
    SeedSecondRun();
    frmMain& w = Open(c.commandLine);
    // The expected message box and its vbOK answer are queued before Form_Activate, which raises
    // it.
    Dialogs().ExpectMessageBox(plat::vbOK, c.message);
    w.Form_Activate();
    EXPECT_EQ(Dialogs().messageBoxes().back().prompt, c.message);
    EXPECT_TRUE(w.ProjectWindows().empty());
    // After a failed open, FileName is cleared. This differs from the first run, which keeps it.
    EXPECT_EQ(w.FileName(), "");
    w.close();
    // Each case gets a new window, so no state carries over from one case to the next.
    main.reset();
  }
  // A project file its user may not read says so, and why.
  const std::string locked = WriteProjectLikeFile(folder + "/locked.bym", -1);
  const std::string told = "The project file \"" + locked + "\" cannot be read: Permission denied.";
  SeedSecondRun();
  frmMain& w = Open(locked);
  Dialogs().ExpectMessageBox(plat::vbOK, told);
  // Activation runs only while the file is unreadable. That way the failure comes from
  // permissions, not from the file's contents.
  WithUnreadableFile(locked, [&] { w.Form_Activate(); });
  EXPECT_EQ(Dialogs().messageBoxes().back().prompt, told);
  EXPECT_TRUE(w.ProjectWindows().empty());
  w.close();
  main.reset();
  // CommandLineFileName strips surrounding quotes and outer spaces, but keeps spaces inside the
  // path.
  EXPECT_EQ(CommandLineFileName("\"/a b/c.bym\""), "/a b/c.bym");
  EXPECT_EQ(CommandLineFileName("  /x.bym "), "/x.bym");
}

}  // namespace
}  // namespace bym::test
