#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/runtime/runtimeerror.h"

namespace plat {
namespace {

constexpr int kCantOpenClipboard = 521;

ClipboardWriter& Writer() {
  static ClipboardWriter writer;
  return writer;
}

[[noreturn]] void Fail() { throw RuntimeError(kCantOpenClipboard, "Can't open Clipboard"); }

}  // namespace

void ClipboardSetImage(const QImage& image) {
  if (Writer()) return Writer()(image);
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard || image.isNull()) Fail();
  clipboard->clear();
  clipboard->setImage(image);
  // The clipboard keeps what it took: a clipboard that refused the picture holds no image.
  const QMimeData* data = clipboard->mimeData();
  if (!data || !data->hasImage()) Fail();
}

void SetClipboardWriter(ClipboardWriter writer) { Writer() = std::move(writer); }

}  // namespace plat
