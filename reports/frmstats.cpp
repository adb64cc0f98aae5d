#include "reports/frmstats.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <cmath>

#include "core/errorhandler.h"
#include "core/mainwindowapi.h"
#include "core/projectwindowapi.h"
#include "core/modulestate.h"
#include "platform/dialogs.h"
#include "platform/controls/flexgrid.h"
#include "platform/keycodes.h"
#include "platform/runtime/numbers.h"
#include "platform/drawing/screen.h"
#include "reports/gridoutput.h"
#include "reports/programgridoutput.h"
#include "reports/content/reportbuild.h"
#include "reports/statswindowrules.h"

namespace bym {

namespace {

// Design places and sizes in twips.
constexpr int kWindowWidth = 11625, kWindowHeight = 6840;
constexpr int kLabelLeft = 120, kLabelTop = 360, kLabelWidth = 4815, kLabelHeight = 255;
constexpr int kExitLeft = 9720, kExitTop = 120, kExitWidth = 1815, kExitHeight = 375;
constexpr int kGridLeft = 120, kGridTop = 600, kGridWidth = 11415, kGridHeight = 6375;

// Grid printing's arguments from this window: portrait, 10 point titles, 8 point text.
constexpr int16_t kPortrait = 1;
constexpr int16_t kTitleSize = 10;
constexpr int16_t kTextSize = 8;

// The main window's active project window as the co-ordinates and the bill of materials see it.
std::optional<ActiveProjectInfo> ActiveProject() {
  const ProjectWindowApi* active = MainWindow ? MainWindow->ActiveForm() : nullptr;
  if (!active) return std::nullopt;
  return ActiveProjectOf(active->State());
}

using plat::Pixels;
using plat::Twips;

// The rows below the header in the order `setting` gives for column `col`, the grid's own
// comparison. A numeric sort compares what the cells show (feet and inches, grouped counts,
// areas) as numbers written plainly.
void SortRows(plat::FlexGridData& grid, int32_t col, int16_t setting) {
  const bool numeric = setting == plat::flexSortNumericAscending || setting == plat::flexSortNumericDescending;
  const int32_t first = grid.FixedRows();
  std::vector<std::vector<std::string>> rows;
  std::vector<std::vector<std::string>> keys;
  for (int32_t r = first; r < grid.Rows(); ++r) {
    std::vector<std::string> cells;
    for (int32_t c = 0; c < grid.Cols(); ++c) cells.push_back(grid.TextMatrix(r, c));
    const std::string& key = cells[static_cast<size_t>(col)];
    keys.push_back({numeric ? plat::Format(CellSortValue(key), "0.000000") : key});
    rows.push_back(std::move(cells));
  }
  const std::vector<size_t> order = plat::SortOrder(keys, setting);
  for (size_t i = 0; i < order.size(); ++i) {
    const auto& cells = rows[order[i]];
    for (int32_t c = 0; c < grid.Cols(); ++c)
      grid.SetTextMatrix(first + static_cast<int32_t>(i), c, cells[static_cast<size_t>(c)]);
  }
}

}  // namespace

frmStats::frmStats(QWidget* parent) : QDialog(parent) {
  setObjectName("frmStats");
  // A dialog of its owner (the main window), kept in front of it by the window manager also
  // while the owner shows a window of its own; sizable, with minimise and maximise buttons.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(kStatisticsCaption);
  resize(Pixels(kWindowWidth), Pixels(kWindowHeight));

  lblFunctionKeys = new QLabel("(F4) Sort By Current Column (F11) Export to Excel (F12) Print Grid", this);
  lblFunctionKeys->setObjectName("lblFunctionKeys");
  lblFunctionKeys->setGeometry(Pixels(kLabelLeft), Pixels(kLabelTop),
                               std::max(Pixels(kLabelWidth), lblFunctionKeys->sizeHint().width()), Pixels(kLabelHeight));

  cmdExit = new QPushButton("E&xit", this);
  cmdExit->setObjectName("cmdExit");
  cmdExit->setGeometry(Pixels(kExitLeft), Pixels(kExitTop), Pixels(kExitWidth), Pixels(kExitHeight));
  // Exit is the cancel button (Escape) only; Enter does not press it.
  cmdExit->setAutoDefault(false);
  connect(cmdExit, &QPushButton::clicked, this, [this] { reject(); });

  grdView = new plat::FlexGrid(this, "grdView");
  grdView->setGeometry(Pixels(kGridLeft), Pixels(kGridTop), Pixels(kGridWidth), Pixels(kGridHeight));
  connect(grdView, &plat::FlexGrid::KeyDown, this, [this](int keyCode, int shift) { grdView_KeyDown(keyCode, shift); });

  // Key preview: the window sees every key before the control that has the focus.
  grdView->installEventFilter(this);
  cmdExit->installEventFilter(this);

  IgnoreErrors([&] {
    if (MainWindow && MainWindow->Window()) setWindowIcon(MainWindow->Window()->windowIcon());
  });
  IgnoreErrors([&] {
    const StatsPlacement placement = ReadStatsPlacement();
    if (placement.maximised) {
      setWindowState(Qt::WindowMaximized);
      return;
    }
    setGeometry(Pixels(placement.left), Pixels(placement.top), Pixels(placement.width), Pixels(placement.height));
  });
}

frmStats::~frmStats() {
  ReleaseMouseWheel(this);
}

// ---- activation ------------------------------------------------------------------------------

bool frmStats::event(QEvent* e) {
  // Like every window of the program, the report becomes active when it is first shown and when
  // the user comes back to it from another window of the program, not from another program.
  if (e->type() == QEvent::WindowActivate) {
    if (!activatedOnce_ || deactivatedToOwnWindow_) {
      activatedOnce_ = true;
      deactivatedToOwnWindow_ = false;
      Form_Activate();
    }
  } else if (e->type() == QEvent::WindowDeactivate) {
    QWidget* next = QApplication::activeWindow();
    deactivatedToOwnWindow_ = next && next != this;
    if (deactivatedToOwnWindow_) Form_Deactivate();
  }
  return QDialog::event(e);
}

void frmStats::Form_Activate() {
  IgnoreErrors([&] { HookMouseWheel(this, this); });
  // The grid under a print or an export stays as it is being written out.
  if (gridBusy_) return;
  const std::optional<std::string> caption =
      BuildReport(*grdView, CurrentReportSources(FormType, MaxRows, ActiveProject()));
  if (caption) setWindowTitle(QString::fromStdString(*caption));
  // The rebuilt columns start their sorting ascending again.
  for (int32_t c = 0; c < grdView->Cols(); ++c) IgnoreErrors([&] { grdView->SetColData(c, 0); });
}

void frmStats::Form_Deactivate() { UnhookMouseWheel(); }

// ---- size and wheel --------------------------------------------------------------------------

void frmStats::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  Form_Resize();
}

void frmStats::Form_Resize() {
  const double innerWidth = Twips(width());
  const double innerHeight = Twips(height());
  const double gridLeft = Twips(grdView->x());
  const double gridTop = Twips(grdView->y());
  // The bottom margin equals the left one.
  IgnoreErrors([&] { grdView->resize(grdView->width(), std::max(0, Pixels(innerHeight - gridLeft - gridTop))); });
  IgnoreErrors([&] { grdView->resize(std::max(0, Pixels(innerWidth - 2 * gridLeft)), grdView->height()); });
  IgnoreErrors([&] { cmdExit->move(Pixels(innerWidth - 1.2 * Twips(cmdExit->width())), cmdExit->y()); });
}

void frmStats::MouseWheel(int32_t& /*MouseKeys*/, int32_t& Rotation, int32_t& /*Xpos*/, int32_t& /*Ypos*/) {
  plat::PageGridByWheel(*grdView, Rotation);
}

// ---- keys ------------------------------------------------------------------------------------

bool frmStats::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(e);
    if (Form_KeyDown(plat::VirtualKeyFromQt(key->key(), key->modifiers()), plat::ShiftBitsFromQt(key->modifiers())))
      return true;
  }
  return QDialog::eventFilter(watched, e);
}

bool frmStats::Form_KeyDown(int keyCode, int /*shift*/) {
  GridOutput* output = Output;
  if (keyCode == plat::vk::F11) {
    // An empty title keeps the spreadsheet program's own sheet name.
    if (output) RunGridOutput([&] { output->ExportGridToExcel(*grdView, "", false); });
    return true;
  }
  if (keyCode == plat::vk::F12) {
    if (output) {
      RunGridOutput([&] {
        output->PrintGrid(*grdView, kPortrait, kTitleSize, kTextSize, windowTitle().toStdString(), false, "", false);
      });
    }
    return true;
  }
  return false;
}

void frmStats::grdView_KeyDown(int keyCode, int shift) {
  if (keyCode == plat::vk::F4) {
    // Rows are not moved under a print or an export.
    if (!gridBusy_) IgnoreErrors([&] { SortGrid(*grdView); });
  } else if (keyCode == 'C' && shift == plat::CtrlMask) {
    IgnoreErrors([&] {
      QClipboard* clipboard = QGuiApplication::clipboard();
      clipboard->clear();
      clipboard->setText(QString::fromStdString(grdView->TextMatrix(grdView->Row(), grdView->Col())));
    });
  }
}

void frmStats::SortGrid(plat::FlexGrid& grdAnyGrid) {
  const int32_t col = grdAnyGrid.Col();
  const int32_t direction = grdAnyGrid.ColData(col);
  SortRows(grdAnyGrid, col, SortSetting(grdAnyGrid.ColAlignment(col), direction));
  grdAnyGrid.SetColData(col, ~direction);
}

void frmStats::RunGridOutput(const std::function<void()>& body) {
  if (gridBusy_) return;
  gridBusy_ = true;
  cmdExit->setEnabled(false);
  // The print and the export report their own failures; the window stays as it was.
  IgnoreErrors(body);
  cmdExit->setEnabled(true);
  gridBusy_ = false;
}

// ---- closing ---------------------------------------------------------------------------------

void frmStats::reject() {
  if (gridBusy_) return;
  QDialog::reject();
}

void frmStats::closeEvent(QCloseEvent* e) {
  if (gridBusy_) {
    e->ignore();
    return;
  }
  Form_Unload();
  QDialog::closeEvent(e);
}

void frmStats::Form_Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  IgnoreErrors([&] {
    if (isMinimized()) return;
    // A maximised window keeps its maximised bounds and opens as a normal window of that size.
    const QRect g = geometry();
    SaveStatsPlacement(Twips(g.left()), Twips(g.top()), Twips(g.width()), Twips(g.height()));
  });
}

void ShowReportWindow(const std::string& formType, int32_t maxRows) {
  ProgramGridOutput output;
  frmStats stats(MainWindow ? MainWindow->Window() : nullptr);
  stats.FormType = formType;
  stats.MaxRows = maxRows;
  stats.Output = &output;
  plat::ShowModal(stats);
  stats.Form_Unload();
}

}  // namespace bym
