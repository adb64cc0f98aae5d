#pragma once
// Strings that cross between the program and the tools library: a byte length in front of the
// bytes, so they may hold NUL bytes, allocated and freed only here. Whoever receives a string
// result takes it over and frees it with SysFreeString; a callee that replaces a caller's string
// frees the old one first. A null string is the empty text.
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// Points at the first byte. The four bytes before it hold the length; two NUL bytes follow the
// text, so it can also be read as a C string when it holds no NUL of its own.
using BSTR = char*;

// A new string of `length` bytes copied from `bytes` (zeros when `bytes` is null); null when the
// memory cannot be had.
BSTR SysAllocStringByteLen(const char* bytes, uint32_t length);
// Frees a string made by SysAllocStringByteLen; null is allowed and ignored.
void SysFreeString(BSTR text);
// The byte length; 0 for null.
uint32_t SysStringByteLen(BSTR text);

// The bytes of a string (empty for null), and a new string of the given bytes.
std::string_view BStrView(BSTR text);
BSTR NewBStr(std::string_view bytes);

// Owns one string: frees it when it goes or is replaced. `ref()` hands out the address of the
// variable, as the by-reference calls of the library expect, so the callee may replace it.
class BStr {
public:
  BStr() = default;
  explicit BStr(std::string_view bytes) : text_(NewBStr(bytes)) {}
  // Takes over a string the callee allocated.
  static BStr Adopt(BSTR text) {
    BStr s;
    s.text_ = text;
    return s;
  }
  BStr(BStr&& other) noexcept : text_(other.text_) { other.text_ = nullptr; }
  BStr& operator=(BStr&& other) noexcept {
    if (this != &other) {
      SysFreeString(text_);
      text_ = other.text_;
      other.text_ = nullptr;
    }
    return *this;
  }
  BStr(const BStr&) = delete;
  BStr& operator=(const BStr&) = delete;
  ~BStr() { SysFreeString(text_); }

  BSTR get() const { return text_; }
  BSTR* ref() { return &text_; }
  std::string_view view() const { return BStrView(text_); }
  std::string str() const { return std::string(view()); }

private:
  BSTR text_ = nullptr;
};

}  // namespace plat
