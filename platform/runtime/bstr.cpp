#include "platform/runtime/bstr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat {
namespace {

// The header in front of the text: a mark that tells our strings from stray pointers (and from
// a string freed twice), then the length.
struct Header {
  uint32_t mark;
  uint32_t length;
};
constexpr uint32_t kLiveMark = 0x42535452;  // "BSTR"
constexpr uint32_t kDeadMark = 0x44454144;
constexpr size_t kTerminator = 2;

Header* HeaderOf(BSTR text) { return reinterpret_cast<Header*>(text - sizeof(Header)); }

}  // namespace

BSTR SysAllocStringByteLen(const char* bytes, uint32_t length) {
  void* block = std::malloc(sizeof(Header) + static_cast<size_t>(length) + kTerminator);
  if (!block) return nullptr;
  auto* header = static_cast<Header*>(block);
  header->mark = kLiveMark;
  header->length = length;
  char* text = static_cast<char*>(block) + sizeof(Header);
  if (bytes) std::memcpy(text, bytes, length);
  else std::memset(text, 0, length);
  std::memset(text + length, 0, kTerminator);
  return text;
}

void SysFreeString(BSTR text) {
  if (!text) return;
  Header* header = HeaderOf(text);
  if (header->mark != kLiveMark) {
    // Freeing memory this allocator never gave out would corrupt the heap somewhere else,
    // far from the fault; stop here where it can be found.
    std::fprintf(stderr, "SysFreeString: not a live string (%p)\n", static_cast<void*>(text));
    std::abort();
  }
  header->mark = kDeadMark;
  std::free(header);
}

uint32_t SysStringByteLen(BSTR text) { return text ? HeaderOf(text)->length : 0; }

std::string_view BStrView(BSTR text) {
  if (!text) return {};
  return std::string_view(text, HeaderOf(text)->length);
}

BSTR NewBStr(std::string_view bytes) {
  if (bytes.size() > UINT32_MAX - sizeof(Header) - kTerminator) return nullptr;
  return SysAllocStringByteLen(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

}  // namespace plat
