#pragma once
// A picture: an image together with its size in hundredths of a millimetre (the unit in which
// Windows pictures report their width and height). Loaded from a file for the company
// logo, or taken from a surface's persistent image to paint it onto another surface.
#include <memory>
#include <string>

class QImage;

namespace plat {

class Picture {
public:
  Picture() = default;
  // An image shown at `dotsPerInch` (the screen's for images drawn on screen).
  Picture(const QImage& image, double dotsPerInch);
  // A picture without pixels, of the given size (the recording surface's image).
  Picture(double widthHimetric, double heightHimetric);

  // Reads a picture file (BMP, PNG, JPEG, GIF ...); its pixels count at the screen's resolution.
  // A file that cannot be read as a picture (missing, no regular file, no picture) raises run-time
  // error 481 "Invalid picture".
  static Picture Load(const std::string& path);

  bool IsNull() const { return widthHimetric_ <= 0 || heightHimetric_ <= 0; }
  bool HasPixels() const { return image_ != nullptr; }
  double WidthHimetric() const { return widthHimetric_; }
  double HeightHimetric() const { return heightHimetric_; }
  // The pixels; an empty image when the picture has none.
  const QImage& Image() const;

private:
  std::shared_ptr<const QImage> image_;
  double widthHimetric_ = 0;
  double heightHimetric_ = 0;
};

}  // namespace plat
