// Command text in ZPL II, the label language of Zebra label printers: a bar code field, a box, a
// text field in the printer's scalable font, and the printed width of a text in that font. The
// functions only build text for the caller to send.
//
// In ZPL a caret starts a format command and a tilde a control command wherever they stand, so
// a caller's field data holding either would print nothing of itself and run a command instead.
// Such a field is sent as hexadecimal escapes ("^FH" before "^FD"; "_5E" for a caret, "_7E" for a
// tilde, "_5F" for the escape character itself), which prints the data as given. Other text
// arguments are parameters of a command, where neither character can mean anything: they are
// left out of them.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "platform/runtime/numbers.h"
#include "toolslib/libsupport.h"
#include "toolslib/zorylttools01.h"

namespace zortools {
namespace {

std::string Number(int value) { return std::to_string(value); }

bool HoldsCommandStart(std::string_view text) { return text.find_first_of("^~") != std::string_view::npos; }

std::string Parameter(std::string_view text) {
  std::string out;
  for (const char c : text)
    if (c != '^' && c != '~') out += c;
  return out;
}

// "^FD", the data and "^FS", with "^FH" in front when the data must be escaped.
std::string FieldData(std::string_view data) {
  if (!HoldsCommandStart(data)) return "^FD" + std::string(data) + "^FS";
  std::string escaped;
  for (const char c : data) {
    if (c == '^') escaped += "_5E";
    else if (c == '~') escaped += "_7E";
    else if (c == '_') escaped += "_5F";
    else escaped += c;
  }
  return "^FH^FD" + escaped + "^FS";
}

std::string Ratio(std::string_view text) {
  const std::string_view r = TrimBlanks(text);
  for (const char* accepted : {"3.0", "2.9", "2.8", "2.7", "2.6", "2.5", "2.4", "2.3", "2.2", "2.1"})
    if (r == accepted) return std::string(r);
  return "3.0";
}

std::string BarCode(int x, int y, int moduleWidth, int height, std::string_view data, std::string_view orientation,
                    std::string_view barCodeLetter, std::string_view ratio, std::string_view extra1Text,
                    std::string_view extra2Text, std::string_view extra3Text) {
  const std::string h = Number(height), letter = Parameter(barCodeLetter);
  const std::string extra1 = Parameter(extra1Text), extra2 = Parameter(extra2Text), extra3 = Parameter(extra3Text);
  std::string out = "^BY" + Number(moduleWidth) + "," + Ratio(ratio) + "," + h + "^FO" + Number(x) + "," + Number(y) +
                    "^B" + letter + Parameter(orientation) + ",";
  // The parameters of each bar code in the order ZPL gives them.
  if (letter == "L") {
    out += h + "," + extra2;
  } else if (letter == "I" || letter == "J" || letter == "Z" || letter == "8" || letter == "E" || letter == "S") {
    out += h + "," + extra1 + "," + extra2;
  } else if (letter == "2" || letter == "C" || letter == "9" || letter == "U" || letter == "A") {
    out += h + "," + extra1 + "," + extra2 + "," + extra3;
  } else if (letter == "1" || letter == "M" || letter == "P" || letter == "3") {
    out += extra3 + "," + h + "," + extra1 + "," + extra2;
  }
  return out + FieldData(data);
}

std::string TextField(int x, int y, int height, int width, std::string_view text, std::string_view orientation,
                      bool reverse) {
  // A backslash prints as itself only in character set 13.
  const bool backslash = text.find('\\') != std::string_view::npos;
  std::string out = backslash ? "^CI13" : "";
  out += "^FO" + Number(x) + "," + Number(y) + "^A0" + Parameter(orientation) + "," + Number(height) + "," + Number(width);
  if (reverse) out += "^FR";
  out += FieldData(text);
  if (backslash) out += "^CI0";
  return out;
}

// Widths of the scalable font's characters, in 8782ths of the character size.
struct WidthTable {
  uint16_t factor[256];
  WidthTable() {
    for (uint16_t& f : factor) f = 8782;
    const auto set = [&](uint16_t value, std::string_view characters) {
      for (const char c : characters) factor[static_cast<unsigned char>(c)] = value;
    };
    set(2277, "ijl");
    set(2439, "It");
    set(2602, " !'(),./:;[\\]`");
    set(2927, "r");
    set(3415, "z");
    set(3740, "s");
    set(3903, "?Jckvxy");
    set(4066, "a");
    set(4228, "\"#$*0123456789Leo");
    set(4391, "EFTZ^_bdfghnpqu{|}");
    set(4716, "CSV");
    set(4879, "ABKPXY");
    set(5204, "DGOQR");
    set(5367, "&HNU");
    set(5855, "w");
    set(6668, "Mm");
    set(7156, "W");
    set(7969, "%+=@");
    set(8700, "-");
  }
};

int32_t TextWidth(std::string_view text, int size) {
  static const WidthTable table;
  float sum = 0;
  for (const char c : text) {
    const long double share = static_cast<long double>(table.factor[static_cast<unsigned char>(c)]) / 8782.0L;
    sum = static_cast<float>(static_cast<long double>(sum) + static_cast<long double>(size) * share);
  }
  const double rounded = plat::RoundHalfEven(sum);
  // A width beyond what a Long holds is no label's; it is given as the largest the result can say.
  if (rounded > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (rounded < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(rounded);
}

}  // namespace
}  // namespace zortools

using namespace zortools;

extern "C" {

plat::BSTR ZEBRABARCODE(const int16_t* x, const int16_t* y, const int16_t* moduleWidth, const int16_t* height,
                        plat::BSTR* data, plat::BSTR* orientation, plat::BSTR* barCodeLetter, plat::BSTR* ratio,
                        plat::BSTR* extra1, plat::BSTR* extra2, plat::BSTR* extra3) {
  return Guarded<plat::BSTR>(nullptr, [&] {
    return Result(BarCode(Value(x), Value(y), Value(moduleWidth), Value(height), Text(data), Text(orientation),
                          Text(barCodeLetter), Text(ratio), Text(extra1), Text(extra2), Text(extra3)));
  });
}

plat::BSTR ZEBRABOX(const int16_t* x, const int16_t* y, const int16_t* width, const int16_t* height,
                    const int16_t* thickness, plat::BSTR* colour) {
  return Guarded<plat::BSTR>(nullptr, [&] {
    return Result("^FO" + Number(Value(x)) + "," + Number(Value(y)) + "^GB" + Number(Value(width)) + "," +
                  Number(Value(height)) + "," + Number(Value(thickness)) + "," + Parameter(Text(colour)) + "^FS");
  });
}

plat::BSTR ZEBRATEXT(const int16_t* x, const int16_t* y, const int16_t* height, const int16_t* width, plat::BSTR* text,
                     plat::BSTR* orientation, const int16_t* reverse) {
  return Guarded<plat::BSTR>(nullptr, [&] {
    return Result(TextField(Value(x), Value(y), Value(height), Value(width), Text(text), Text(orientation),
                            Value(reverse) != 0));
  });
}

int32_t ZEBRATEXTWIDTH(plat::BSTR* text, const int16_t* size) {
  return Guarded<int32_t>(0, [&] { return TextWidth(Text(text), Value(size)); });
}

}  // extern "C"
