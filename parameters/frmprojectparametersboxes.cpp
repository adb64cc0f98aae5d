// The boxes of the parameters editor: selecting and colouring on focus, the arrow keys, Enter,
// and the check that runs when the focus is about to leave a box, which keeps the focus there
// while the box is out of range.
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

#include "core/errorhandler.h"
#include "parameters/editorsupport.h"
#include "parameters/frmprojectparameters.h"
#include "platform/keycodes.h"
#include "platform/shellhelpers.h"
#include "platform/controls/tabcontrol.h"

namespace bym {

using namespace editor;

namespace {

// The focus moving from control to control within the window (Tab, a click, an access key, the
// program itself), as against the window losing its focus to another window, a message box, a
// menu or the menu bar, or getting it back: only a move within the window is a box's LostFocus
// as the focus leaves it.
bool MovesWithinWindow(Qt::FocusReason reason) {
  return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
         reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
}

// A control of `window` itself: not its menu bar, nor one of its menus or other windows.
bool ControlOf(const QWidget* widget, const QWidget* window) {
  return widget && widget->window() == window && !qobject_cast<const QMenuBar*>(widget);
}

// Cancel discards what the boxes hold: the focus going to it (a click, its access key) checks no
// box, so a box out of range never stops it. Nor does it leave the box: a press on Cancel that is
// released off it is no click, and the box stays the one being edited, its check still to come
// when the focus goes on to another control or a command accepts the boxes (a new default load
// height still reaches the levels).
bool ChecksNoBox(const frmProjectParameters& editor, const QWidget* widget) {
  return widget && widget == editor.cmdExit[kCancel];
}

// A box no longer yellow: back in the system's window background colour.
void ToWindowBackground(QLineEdit* box) {
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
  box->setPalette(palette);
}

}  // namespace

// ---- the boxes -------------------------------------------------------------------------------

void frmProjectParameters::txtData_GotFocus(int index) {
  plat::SelectAllText(txtData.at(static_cast<size_t>(index)));
  if (index == kDefaultLoadHeightBox) {
    IgnoreErrors([&] {
      PreviousLoadHeight = ReadBoxValue(kLengthTag, txtData[static_cast<size_t>(index)]->text().toStdString());
    });
  }
}

bool frmProjectParameters::txtData_KeyDown(int index, int keyCode) {
  if (index < kFirstNumberBox || (keyCode != plat::vk::Up && keyCode != plat::vk::Down)) return false;
  StandardHandler handler(std::string(kParametersWindowName) + " - txtData_KeyDown");
  QLineEdit* box = txtData.at(static_cast<size_t>(index));
  // The step is checked against the limits only when the focus leaves the box.
  handler.Step([&] { box->setText(Q(StepBoxText(FieldOf(index).tag, box->text().toStdString(), keyCode == plat::vk::Up))); });
  return true;
}

bool frmProjectParameters::txtData_Validate(int index) {
  validating_ = true;
  bool outOfRange = false;
  IgnoreErrors([&] {
    outOfRange = index < kFirstNumberBox ? bym::CheckNameBox(index, txtData[static_cast<size_t>(index)]->text().toStdString())
                                         : CheckLimits(index);
  });
  validating_ = false;
  if (outOfRange) {
    // Whatever took the focus meanwhile, it goes back to the box.
    if (!txtData[static_cast<size_t>(index)]->hasFocus()) PutFocusBack(index);
    return false;
  }
  if (index == kDefaultLoadHeightBox) {
    IgnoreErrors([&] {
      const std::string text = txtData[static_cast<size_t>(index)]->text().toStdString();
      if (static_cast<float>(ReadBoxValue(kLengthTag, text)) == static_cast<float>(PreviousLoadHeight)) return;
      for (int level = kFirstLevelBox; level <= kLastLevelBox; ++level) txtData[static_cast<size_t>(level)]->setText(Q(text));
    });
  }
  return true;
}

void frmProjectParameters::txtData_LostFocus(int index) { ToWindowBackground(txtData.at(static_cast<size_t>(index))); }

void frmProjectParameters::NoBoxHighlighted() {
  for (QLineEdit* box : txtData) ToWindowBackground(box);
}

bool frmProjectParameters::LeaveActiveBox() {
  const int box = activeBox_;
  if (box < 0 || validating_) return !validating_;
  if (!txtData_Validate(box)) return false;
  if (!txtData[static_cast<size_t>(box)]->hasFocus()) {
    // The menu bar has the focus: the box is left now, as the focus comes from it by way of the
    // menu bar.
    txtData_LostFocus(box);
    activeBox_ = -1;
    return true;
  }
  // The move that follows is not checked again; whatever does not move the focus after all
  // leaves the next move to be checked.
  validatedBox_ = box;
  QTimer::singleShot(0, this, [this] { validatedBox_ = -1; });
  return true;
}

bool frmProjectParameters::CompleteActiveBox() {
  const int box = activeBox_;
  if (validating_) return false;
  if (box < 0) return true;
  if (!txtData_Validate(box)) return false;
  txtData_LostFocus(box);
  activeBox_ = -1;
  return true;
}

void frmProjectParameters::EnterBoxAgain(int index) {
  if (index < 0 || activeBox_ >= 0 || !isVisible() || !txtData[static_cast<size_t>(index)]->hasFocus()) return;
  activeBox_ = index;
  txtData_GotFocus(index);
}

void frmProjectParameters::PutFocusBack(int index) {
  focusGoingBackTo_ = index;
  QTimer::singleShot(0, this, [this, index] {
    refocusing_ = true;
    txtData[static_cast<size_t>(index)]->setFocus(Qt::OtherFocusReason);
    refocusing_ = false;
    if (focusGoingBackTo_ == index) focusGoingBackTo_ = -1;
  });
}

bool frmProjectParameters::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  int box = -1;
  for (int i = 0; widget && i < kParameterBoxCount; ++i) {
    if (txtData[static_cast<size_t>(i)] == widget) box = i;
  }
  switch (event->type()) {
    case QEvent::FocusIn: {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (refocusing_) {
        // Back in the box whose check refused to let it go: it is the active control again.
        if (box >= 0) activeBox_ = box;
        break;
      }
      // The focus only passing through a control (moved by a check's message box, or on its way
      // back to the box that refused) leaves the active box as it is.
      const bool passing = validating_ || focusGoingBackTo_ >= 0;
      // The active box getting the focus back with no other control in between (after a menu,
      // the menu bar, a message box or another window): the window got it back, not the box.
      if (box >= 0 && (box == activeBox_ || passing)) break;
      // Another control of the window getting the focus, from wherever it was: the active box is
      // left first, its check and LostFocus run. A refused check puts the focus back, and the
      // control the user clicked does not get the click. Cancel leaves the box active.
      if (!passing && activeBox_ >= 0 && !ChecksNoBox(*this, widget) && ControlOf(widget, this) && !LeaveActiveBox()) {
        if (reason == Qt::MouseFocusReason) swallowPressOn_ = widget;
        break;
      }
      if (box >= 0) {
        activeBox_ = box;
        txtData_GotFocus(box);
        // A click places the cursor after the focus came; the whole text is selected after it.
        if (reason == Qt::MouseFocusReason) {
          QPointer<QLineEdit> target = txtData[static_cast<size_t>(box)];
          QTimer::singleShot(0, this, [target] {
            if (target && target->hasFocus()) target->selectAll();
          });
        }
      } else if (widget == cmdChoose[kChooseVehicle]) {
        IgnoreErrors([&] { SSTab1->SetTab(kLayoutTab); });
      } else if (widget == cmdChangeColour[0] || widget == cmdChangeColour[1] || widget == cmdChangeColour[2] ||
                 widget == cmdChangeColour[3]) {
        IgnoreErrors([&] { SSTab1->SetTab(kColoursTab); });
        IgnoreErrors([&] { ReDrawRackSection(); });
      } else if (widget == optDoubleDeep[0] || widget == optDoubleDeep[1]) {
        IgnoreErrors([&] { SSTab1->SetTab(kRackingTab); });
      }
      break;
    }
    case QEvent::FocusOut: {
      if (box < 0 || refocusing_) break;
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      // Another window (a message box among them), a menu or the menu bar taking the focus is no
      // move to another control: nothing is checked, and the box stays the window's active control.
      if (!MovesWithinWindow(reason)) break;
      // Nor is Cancel taking it, unless the box was checked for this move already (Enter): the box
      // stays the active control, unchecked until it is left.
      if (validatedBox_ != box && ChecksNoBox(*this, QApplication::focusWidget())) break;
      if (validatedBox_ != box && !validating_ && !txtData_Validate(box)) {
        // The control the user clicked does not get the click either.
        if (reason == Qt::MouseFocusReason) swallowPressOn_ = QApplication::focusWidget();
        PutFocusBack(box);
        break;
      }
      if (validatedBox_ == box) validatedBox_ = -1;
      txtData_LostFocus(box);
      if (activeBox_ == box) activeBox_ = -1;
      break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (widget && widget == swallowPressOn_) {
        swallowPressOn_ = nullptr;
        return true;
      }
      // The tabs take no focus of their own, so a click on one is checked here.
      if (qobject_cast<QTabBar*>(widget) && !LeaveActiveBox()) return true;
      break;
    case QEvent::Shortcut:
      // A button's access key moves the focus to it and presses it.
      if (box < 0 && !ChecksNoBox(*this, widget) && !LeaveActiveBox()) return true;
      break;
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
      if (box >= 0) {
        const int code = plat::VirtualKeyFromQt(key->key(), key->modifiers());
        if (txtData_KeyDown(box, code)) return true;
        if (enter) {
          if (LeaveActiveBox()) focusNextChild();
          return true;
        }
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        const bool moves = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
                           (ctrl && (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown));
        if (moves && !LeaveActiveBox()) return true;
        break;
      }
      // A focused button takes Enter as a press, as on the desktop (no button is an auto-default
      // one, which would take it by itself).
      if (auto* button = qobject_cast<QPushButton*>(widget); enter && button && button->hasFocus()) {
        button->click();
        return true;
      }
      // The guidance options have no key handling of their own: Enter there does nothing.
      const bool inGroup = qobject_cast<QRadioButton*>(widget) && widget->objectName() != "optGuidance";
      if (enter && inGroup) {
        focusNextChild();
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace bym
