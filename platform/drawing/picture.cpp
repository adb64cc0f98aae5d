#include "platform/drawing/picture.h"

#include <QImage>
#include <QImageReader>

#include "platform/drawing/fonts.h"
#include "platform/runtime/runtimeerror.h"

namespace plat {
namespace {
constexpr double kHimetricPerInch = 2540.0;
}

Picture::Picture(const QImage& image, double dotsPerInch)
    : image_(std::make_shared<const QImage>(image)),
      widthHimetric_(image.width() * kHimetricPerInch / dotsPerInch),
      heightHimetric_(image.height() * kHimetricPerInch / dotsPerInch) {}

Picture::Picture(double widthHimetric, double heightHimetric)
    : widthHimetric_(widthHimetric), heightHimetric_(heightHimetric) {}

Picture Picture::Load(const std::string& path) {
  QImageReader reader(QString::fromStdString(path));
  QImage image = reader.read();
  if (image.isNull()) Raise(errInvalidPicture);
  return Picture(image, ScreenDotsPerInchY());
}

const QImage& Picture::Image() const {
  static const QImage empty;
  return image_ ? *image_ : empty;
}

}  // namespace plat
