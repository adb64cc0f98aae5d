#pragma once
// How the PDF writer writes numbers, colours and texts into a file. The numbers are part of the
// file format, so they never follow the user's locale: a point as the decimal separator, no
// grouping, never an exponent; a value that is not a number, or infinite, raises run-time error
// 6 "Overflow" instead of making the file unreadable.
#include <string>
#include <string_view>

#include "output/pdf/pdfrecords.h"

namespace bym {

// The value rounded to `decimals` places, with at least one digit before the point and exactly
// `decimals` after it ("1234.57", "-0.50", "0.200"). A value that rounds to zero has no sign.
std::string PDFFormatNumber(double value, int decimals);
// The same, appended to `out`: the drawing members write many numbers per shape.
void AppendPdfNumber(std::string& out, double value, int decimals);

// A number in its shortest form, at most 15 significant digits, without an exponent: 612,
// 595.28, 0.5.
std::string PdfPlainNumber(double value);

// A colour number in the Windows layout (red in the low byte, then green, then blue) split into
// its parts. Outside 0 to 16777215 raises error 6, as the parts could not each be a byte.
ColorTriple PDFSplitColor(double colorNumber);

// Windows-1252 text as the inside of a PDF literal string: "\", "(" and ")" escaped with a
// backslash, control characters written as octal escapes, so nothing in a user's text can end
// the string early or change what follows it.
std::string PdfLiteral(std::string_view ansi);
void AppendPdfLiteral(std::string& out, std::string_view ansi);

// A UTF-8 text as a PDF text string, as the document information holds them: plain ASCII as a
// literal string, "(Hall A)"; anything else in UTF-16BE after its byte-order mark, written in
// hex, "<FEFF00480061006C006C00200042>", which every reader shows as it was typed (a literal
// string would be read in the PDF's own 8-bit encoding, where Windows-1252's "€" is a bullet).
std::string PdfTextString(std::string_view utf8);

}  // namespace bym
