/*
 * Implements the shared helpers: message boxes whose empty caption falls back to the library's
 * own, closing of a held descriptor, signed decimal text and trimming of blanks.
 */
#include "toolslib/libsupport.h"

#include <unistd.h>

#include "platform/runtime/boxes.h"

namespace zortools {

void Message(std::string_view text, std::string_view caption) {
  plat::MsgBox(text, plat::vbOKOnly, caption.empty() ? std::string_view(kDefaultCaption) : caption);
}

int Ask(std::string_view text, int style, std::string_view caption) {
  return plat::MsgBox(text, style, caption.empty() ? std::string_view(kDefaultCaption) : caption);
}

Descriptor::~Descriptor() {
  if (fd_ >= 0) ::close(fd_);
}

std::string SignedText(long long value) {
  // A value of zero or more gets one leading blank, so 5 gives " 5" and -5 gives "-5".
  return (value < 0 ? "" : " ") + std::to_string(value);
}

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  // A text of only blanks, or an empty one, gives the empty view.
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace zortools
