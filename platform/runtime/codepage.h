#pragma once
// Text in the program's files is in the single-byte code page Windows-1252, as the project files
// and tables users bring from Windows hold it; in memory text is UTF-8. The five bytes 1252
// leaves undefined map to the control characters of the same value, so every byte survives a
// round trip.
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// UTF-8 to Windows-1252; a character the code page lacks becomes "?".
std::string Utf8ToAnsi(std::string_view utf8);
// The characters of `utf8` that the code page lacks, each once in the order they first come:
// what Utf8ToAnsi writes as "?".
struct CharacterOutsideCodePage {
  std::string utf8;
  char32_t code = 0;

  bool operator==(const CharacterOutsideCodePage&) const = default;
};
std::vector<CharacterOutsideCodePage> CharactersOutsideCodePage(std::string_view utf8);
// UTF-8 to Windows-1252 for text a reader sees in a document or drawing written in the code
// page (PDF and DXF text, the error log): a no-break blank of any width (the thousands
// separator of many locales) becomes a blank, a letter whose mark the code page lacks is
// written without it ("ş" as "s", "ğ" as "g", "ı" as "i"); anything else it lacks is "?".
std::string Utf8ToAnsiText(std::string_view utf8);
// Windows-1252 to UTF-8.
std::string AnsiToUtf8(std::string_view ansi);

// Fixed-width text fields of the binary files: `utf8` in the code page, cut or padded with
// blanks to exactly `width` bytes.
std::string PackFixedText(std::string_view utf8, size_t width);

// Trailing (and with TrimBoth leading) blanks removed, as the readers of fixed fields do.
std::string RTrim(std::string_view text);
std::string Trim(std::string_view text);

}  // namespace plat
