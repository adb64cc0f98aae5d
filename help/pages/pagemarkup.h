#pragma once
// The help pages the program ships are kept as plain text that a person edits and reviews, and
// made into the RTF pages the help page window shows when the program is built. The text is a
// small markup, one block after another, blocks parted by blank lines:
//
//   # Title                      the page's title (large, bold); "## Heading" a section heading
//   Lines of text                one paragraph: its lines are joined with a blank between them
//   - An item of a list          a bullet item; lines after it that begin with a blank go on it
//   % a note for the editors     left out of the page
//
// Within a paragraph or an item, **these words** are bold. Nothing else is markup: quotes,
// apostrophes and every other character stand for themselves.
#include <stdexcept>
#include <string>
#include <string_view>

class QTextDocument;

namespace bym {

// A mistake in a page's text, with the line (from 1) it is on.
class PageMarkupError : public std::runtime_error {
public:
  PageMarkupError(int line, const std::string& message)
      : std::runtime_error(message), line_(line) {}
  int line() const { return line_; }

private:
  int line_;
};

// The fonts of a page: the text in `kPageFont` at 10 points, headings bold at 12 points and the
// title bold at 16.
inline constexpr const char* kPageFont = "Liberation Sans";
inline constexpr double kTextPoints = 10;
inline constexpr double kHeadingPoints = 12;
inline constexpr double kTitlePoints = 16;

// Fills the empty `document` with the page written in `source` (UTF-8). Raises PageMarkupError
// for a "**" left open, a heading without text or a line that goes on an item where there is none.
void ReadPageMarkup(std::string_view source, QTextDocument& document);

// The page as the help page window reads and writes it: RTF from the program's own writer.
std::string HelpPageRtf(std::string_view source);

}  // namespace bym
