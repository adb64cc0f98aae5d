#pragma once
// Writing a text document as rich text (RTF), in the form word processors read: a font table
// and a colour table, then each paragraph with its alignment, indents and tab stops and each
// run of text with its font, size, style and colour. Text is written in the Windows-1252 code
// page, with \u escapes for every character the code page lacks.
#include <string>

#include "platform/rtf/rtfreader.h"

class QTextDocument;
class QTextCursor;

namespace plat {

// A whole document ends every paragraph with a paragraph mark; a fragment (a selection on its
// way to the clipboard) leaves its last paragraph open, so pasting it joins the text it lands in.
std::string WriteRtf(const QTextDocument& document, RtfScope scope = RtfScope::Document);

// The selection of `cursor` as a fragment.
std::string WriteRtfSelection(const QTextCursor& cursor);

}  // namespace plat
