#include "platform/dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/windowhandle.h"
#include "platform/windowplacement.h"

namespace plat {
namespace {

QString DisplayText(std::string_view text) {
  QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  s.replace("\r\n", "\n");
  s.replace('\r', '\n');
  return s;
}

const char* ButtonText(int result) {
  switch (result) {
    case vbOK: return "OK";
    case vbCancel: return "Cancel";
    case vbAbort: return "&Abort";
    case vbRetry: return "&Retry";
    case vbIgnore: return "&Ignore";
    case vbYes: return "&Yes";
    case vbNo: return "&No";
  }
  return "OK";
}

QColor ColourOf(int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// The window manager writes a box's title in its title bar beside the bar's buttons and cuts a
// title that does not fit ("Adjus..."): the width a box needs for its whole title, in the bold
// face most title bars use, with room for the buttons; never more than most of the screen.
int WidthForTitle(const QWidget& box) {
  QFont font = box.font();
  font.setBold(true);
  constexpr int kTitleBarButtons = 160;  // pixels: the icon, the buttons and the bar's margins
  int wanted = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + kTitleBarButtons;
  if (const QScreen* screen = box.screen()) wanted = std::min(wanted, screen->availableGeometry().width() * 9 / 10);
  return wanted;
}

// A dialog built in code, as widgets: the controls at their places in dialog units, their
// events sent to the dialog's handler.
class BuiltDialog : public QDialog, public DialogSession {
public:
  BuiltDialog(const DialogForm& form, const DialogHandler& handler)
      : QDialog(WindowFromHandle(form.owner)), handler_(handler) {
    setObjectName(QString::fromStdString(form.objectName));
    setWindowTitle(DisplayText(form.title));
    QFont font(QString::fromStdString(form.fontName));
    font.setPointSize(form.fontPoints > 0 ? form.fontPoints : 8);
    setFont(font);
    // A dialog unit is a quarter of the font's average character width across and an eighth of
    // its height down.
    const QFontMetricsF metrics(font);
    const double averageWidth =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
    unitX_ = averageWidth / 4.0;
    unitY_ = metrics.height() / 8.0;
    setFixedSize(X(form.width), Y(form.height));
    Qt::WindowFlags flags = windowFlags() & ~Qt::WindowContextHelpButtonHint;
    if (!form.closeButton)
      flags = (flags | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
    if (form.stayOnTop) flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    for (const DialogControl& c : form.controls) Add(c);
    if (form.centred) CentreOnScreen();
  }
  ~BuiltDialog() override {
    // The widgets' last focus changes, as they go, are no events of the dialog any more.
    ended_ = true;
    for (const auto& [edit, id] : ids_) edit->removeEventFilter(this);
  }

  // ---- DialogSession ----
  std::string Text(int id) const override {
    if (auto* edit = qobject_cast<QLineEdit*>(Widget(id))) return edit->text().toStdString();
    if (auto* label = qobject_cast<QLabel*>(Widget(id))) return label->text().toStdString();
    if (auto* button = qobject_cast<QPushButton*>(Widget(id))) return button->text().toStdString();
    return {};
  }
  void SetText(int id, std::string_view text) override {
    const QString t = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (auto* edit = qobject_cast<QLineEdit*>(Widget(id))) edit->setText(t);
    else if (auto* label = qobject_cast<QLabel*>(Widget(id))) label->setText(t);
    else if (auto* button = qobject_cast<QPushButton*>(Widget(id))) button->setText(t);
  }
  void SetFocus(int id) override {
    if (QWidget* w = Widget(id)) w->setFocus(Qt::OtherFocusReason);
  }
  void SetColours(int id, int32_t background, int32_t foreground) override {
    QWidget* w = Widget(id);
    if (!w) return;
    QPalette palette = w->palette();
    palette.setColor(QPalette::Base, ColourOf(background));
    palette.setColor(QPalette::Window, ColourOf(background));
    palette.setColor(QPalette::Text, ColourOf(foreground));
    palette.setColor(QPalette::WindowText, ColourOf(foreground));
    w->setPalette(palette);
    w->setAutoFillBackground(true);
  }
  void End(int result) override {
    if (ended_) return;
    ended_ = true;
    result_ = result;
    done(result);
  }

  int Result() const { return ended_ ? result_ : 0; }

  // Escape, like closing the window, presses button 2.
  void reject() override { Send(DialogEvent::Clicked, 2); }

protected:
  void closeEvent(QCloseEvent* event) override {
    if (!ended_) {
      event->ignore();
      Send(DialogEvent::Clicked, 2);
      return;
    }
    QDialog::closeEvent(event);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit) {
      const int id = ids_[edit];
      if (event->type() == QEvent::FocusIn) Send(DialogEvent::FocusIn, id);
      else if (event->type() == QEvent::FocusOut) Send(DialogEvent::FocusOut, id);
      else if (event->type() == QEvent::KeyPress && edit->maxLength() < 32767) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->text().isEmpty() && key->text()[0].isPrint() && !edit->hasSelectedText() &&
            edit->text().size() >= edit->maxLength()) {
          Send(DialogEvent::EditFull, id);
        }
      }
    }
    return QDialog::eventFilter(watched, event);
  }

private:
  // In the middle of the screen the owner is on (the primary screen without an owner). A dialog
  // placed here stays here: Qt centres a dialog over its owner only when it was not moved.
  void CentreOnScreen() {
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }

  int X(int units) const { return static_cast<int>(std::lround(units * unitX_)); }
  int Y(int units) const { return static_cast<int>(std::lround(units * unitY_)); }

  QWidget* Widget(int id) const {
    const auto it = widgets_.find(id);
    return it == widgets_.end() ? nullptr : it->second;
  }

  void Send(DialogEvent event, int id) {
    if (!ended_ && handler_) handler_(*this, event, id);
  }

  void Add(const DialogControl& c) {
    QWidget* widget = nullptr;
    const QString text = QString::fromStdString(c.text);
    switch (c.kind) {
      case DialogControl::Kind::Label: {
        auto* label = new QLabel(text, this);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setTextFormat(Qt::PlainText);
        widget = label;
        break;
      }
      case DialogControl::Kind::Edit: {
        auto* edit = new QLineEdit(text, this);
        if (c.password) edit->setEchoMode(QLineEdit::Password);
        if (c.maxLength > 0) edit->setMaxLength(c.maxLength);
        if (c.upperCase) {
          QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& typed) {
            const QString upper = typed.toUpper();
            if (upper == typed) return;
            const int cursor = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(cursor);
          });
        }
        edit->installEventFilter(this);
        ids_[edit] = c.id;
        widget = edit;
        break;
      }
      case DialogControl::Kind::Button: {
        auto* button = new QPushButton(text, this);
        button->setDefault(c.isDefault);
        button->setAutoDefault(true);
        const int id = c.id;
        QObject::connect(button, &QPushButton::clicked, this, [this, id] { Send(DialogEvent::Clicked, id); });
        widget = button;
        break;
      }
    }
    widget->setObjectName(QString::number(c.id));
    widget->setGeometry(X(c.x), Y(c.y), X(c.width), Y(c.height));
    widgets_[c.id] = widget;
  }

  const DialogHandler& handler_;
  std::map<int, QWidget*> widgets_;
  std::map<QObject*, int> ids_;
  double unitX_ = 1, unitY_ = 1;
  bool ended_ = false;
  int result_ = 0;
};

class QtBackend : public UiBackend {
public:
  int messageBox(const MessageBoxCall& call) override {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(DisplayText(call.title));
    box.setText(DisplayText(call.prompt));
    switch (call.style & 0x70) {
      case vbCritical: box.setIcon(QMessageBox::Critical); break;
      case vbQuestion: box.setIcon(QMessageBox::Question); break;
      case vbExclamation: box.setIcon(QMessageBox::Warning); break;
      case vbInformation: box.setIcon(QMessageBox::Information); break;
      default: box.setIcon(QMessageBox::NoIcon); break;
    }
    const std::vector<int> buttons = MessageBoxButtons(call.style);
    std::vector<std::pair<QAbstractButton*, int>> map;
    for (const int result : buttons) {
      QPushButton* b = box.addButton(QString::fromLatin1(ButtonText(result)), QMessageBox::ActionRole);
      map.emplace_back(b, result);
    }
    // A message box sizes itself to its text at every showing: room in its layout widens it.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
      grid->addItem(new QSpacerItem(WidthForTitle(box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(),
                    0, 1, grid->columnCount());
    }
    // Enter presses the default button; Escape, and the window's close button, the one that
    // EscapeAnswer names, where it names one.
    const std::optional<int> escape = EscapeAnswer(call);
    for (const auto& [button, result] : map) {
      if (result == EnterAnswer(call.style)) box.setDefaultButton(static_cast<QPushButton*>(button));
      if (escape && result == *escape) box.setEscapeButton(button);
    }
    box.exec();
    for (const auto& [button, result] : map) {
      if (box.clickedButton() == button) return result;
    }
    return buttons.size() == 1 ? buttons.front() : vbCancel;
  }

  std::optional<std::string> inputBox(const InputBoxCall& call) override {
    QInputDialog box(QApplication::activeWindow());
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(DisplayText(call.title));
    box.setLabelText(DisplayText(call.prompt));
    box.setTextValue(QString::fromStdString(call.defaultText));
    box.resize(std::max(WidthForTitle(box), box.sizeHint().width()), box.sizeHint().height());
    if (box.exec() != QDialog::Accepted) return std::nullopt;
    return box.textValue().toStdString();
  }

  int showModal(const ModalCall& call) override {
    if (auto* dialog = qobject_cast<QDialog*>(call.window)) return dialog->exec();
    // A plain window runs modally until it is hidden or closed.
    call.window->setWindowModality(Qt::ApplicationModal);
    call.window->show();
    while (call.window->isVisible()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
  }

  QAction* popupMenu(const PopupMenuCall& call) override {
    // exec triggers the item chosen itself.
    return call.menu->exec(QPoint(call.x, call.y));
  }
};

UiBackend* current = nullptr;

}  // namespace

int UiBackend::runDialog(const DialogForm& form, const DialogHandler& handler) {
  BuiltDialog dialog(form, handler);
  showModal(ModalCall{&dialog, form.objectName});
  return dialog.Result();
}

QAction* UiBackend::popupMenu(const PopupMenuCall&) { return nullptr; }

UiBackend& QtUiBackend() {
  static QtBackend backend;
  return backend;
}

void SetUiBackend(UiBackend* backend) {
  current = backend;
  SetBoxBackend(backend);
}

UiBackend& CurrentUiBackend() { return current ? *current : QtUiBackend(); }

namespace {

// A box the user types into: a text box that is not read-only.
bool TakesTyping(const QWidget& w) {
  if (auto* line = qobject_cast<const QLineEdit*>(&w)) return !line->isReadOnly();
  if (auto* text = qobject_cast<const QTextEdit*>(&w)) return !text->isReadOnly();
  if (auto* plain = qobject_cast<const QPlainTextEdit*>(&w)) return !plain->isReadOnly();
  return false;
}

}  // namespace

void FocusFirstControl(QWidget& window) {
  if (window.focusWidget()) return;
  for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain()) {
    const bool box = w->window() == &window && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
                     !w->focusProxy() && w->isEnabled() && w->isVisibleTo(&window) && TakesTyping(*w);
    if (!box) continue;
    w->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Nothing to type into: the window itself takes the keys, which press nothing in it.
  window.setFocus(Qt::OtherFocusReason);
}

int ShowModal(QWidget& window) {
  KeepOnScreen(window);
  return CurrentUiBackend().showModal(ModalCall{&window, window.objectName().toStdString()});
}

QAction* PopupMenu(QMenu& menu, const QPoint& at) {
  return CurrentUiBackend().popupMenu(PopupMenuCall{&menu, at.x(), at.y()});
}

}  // namespace plat
