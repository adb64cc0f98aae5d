#include "platform/drawing/picture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include "platform/drawing/fonts.h"
#include "platform/runtime/filereading.h"
#include "platform/runtime/runtimeerror.h"

namespace plat {
namespace {
constexpr double kHimetricPerInch = 2540.0;
constexpr size_t kMaxPictureBytes = 256u << 20;
}

Picture::Picture(const QImage& image, double dotsPerInch)
    : image_(std::make_shared<const QImage>(image)),
      widthHimetric_(image.width() * kHimetricPerInch / dotsPerInch),
      heightHimetric_(image.height() * kHimetricPerInch / dotsPerInch) {}

Picture::Picture(double widthHimetric, double heightHimetric)
    : widthHimetric_(widthHimetric), heightHimetric_(heightHimetric) {}

Picture Picture::Load(const std::string& path) {
  // Read as a regular file only (a pipe or a device under the logo's name is refused, not waited
  // on), and no further than any picture a user would show: a bigger file is no picture of ours.
  QByteArray bytes;
  try {
    bytes = QByteArray::fromStdString(ReadFileStart(path, kMaxPictureBytes));
  } catch (const RuntimeError&) {
    Raise(errInvalidPicture);
  }
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, QFileInfo(QString::fromStdString(path)).suffix().toLatin1());
  QImage image = reader.read();
  if (image.isNull()) Raise(errInvalidPicture);
  return Picture(image, ScreenDotsPerInchY());
}

const QImage& Picture::Image() const {
  static const QImage empty;
  return image_ ? *image_ : empty;
}

}  // namespace plat
