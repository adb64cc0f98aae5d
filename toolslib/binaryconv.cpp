// Numbers packed into strings of their raw bytes (least significant first, IEEE 754 for
// floating point), and single bits of a 32-bit integer.
#include <cstring>
#include <string_view>

#include "toolslib/libsupport.h"
#include "toolslib/zorylttools01.h"

namespace zortools {
namespace {

template <typename T>
plat::BSTR Pack(const T* value) {
  const T v = Value(value);
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &v, sizeof(T));
  return plat::NewBStr(std::string_view(reinterpret_cast<const char*>(bytes), sizeof(T)));
}

// A string of another length than the type's is reported and converted anyway: a longer one
// gives the value of its first bytes, a shorter one reads zeros where its bytes run out.
template <typename T>
T Unpack(plat::BSTR* argument, const char* functionName) {
  const std::string_view bytes = Text(argument);
  if (bytes.size() != sizeof(T)) Message("Illegal Function Call", functionName);
  unsigned char image[sizeof(T)] = {};
  // The empty string has no bytes at all, not even an address to copy none of them from.
  if (!bytes.empty()) std::memcpy(image, bytes.data(), bytes.size() < sizeof(T) ? bytes.size() : sizeof(T));
  T value;
  std::memcpy(&value, image, sizeof(T));
  return value;
}

uint32_t Bit(int bit) { return uint32_t{1} << bit; }

int32_t FromBits(uint32_t bits) {
  int32_t v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

}  // namespace
}  // namespace zortools

using namespace zortools;

extern "C" {

plat::BSTR ZORMKI(const int16_t* value) { return Guarded<plat::BSTR>(nullptr, [&] { return Pack(value); }); }
plat::BSTR ZORMKL(const int32_t* value) { return Guarded<plat::BSTR>(nullptr, [&] { return Pack(value); }); }
plat::BSTR ZORMKS(const float* value) { return Guarded<plat::BSTR>(nullptr, [&] { return Pack(value); }); }
plat::BSTR ZORMKD(const double* value) { return Guarded<plat::BSTR>(nullptr, [&] { return Pack(value); }); }

int16_t ZORCVI(plat::BSTR* bytes) { return Guarded<int16_t>(0, [&] { return Unpack<int16_t>(bytes, "ZORCVI"); }); }
int32_t ZORCVL(plat::BSTR* bytes) { return Guarded<int32_t>(0, [&] { return Unpack<int32_t>(bytes, "ZORCVL"); }); }
float ZORCVS(plat::BSTR* bytes) { return Guarded<float>(0, [&] { return Unpack<float>(bytes, "ZORCVS"); }); }
double ZORCVD(plat::BSTR* bytes) { return Guarded<double>(0, [&] { return Unpack<double>(bytes, "ZORCVD"); }); }

int16_t ISBITSET(const int32_t* value, const int16_t* bit) {
  return Guarded<int16_t>(0, [&]() -> int16_t {
    int b = Value(bit);
    if (b >= 32 && b <= 63) b -= 32;
    if (b < 0 || b > 31) {
      Message("Bit too large");
      return 0;
    }
    return (static_cast<uint32_t>(Value(value)) & Bit(b)) ? -1 : 0;
  });
}

int32_t SETBIT(const int32_t* value, const int16_t* bit) {
  return Guarded<int32_t>(0, [&]() -> int32_t {
    int b = Value(bit);
    if (b >= 32 && b <= 63) b -= 32;
    if (b < 0 || b > 31) {
      Message("Bit Too Large");
      return 0;
    }
    return FromBits(static_cast<uint32_t>(Value(value)) | Bit(b));
  });
}

int32_t CLEARBIT(const int32_t* value, const int16_t* bit) {
  return Guarded<int32_t>(0, [&]() -> int32_t {
    const int b = Value(bit);
    if (b >= 32) {
      Message("Bit Too Large");
      return 0;
    }
    if (b < 0) return Value(value);
    return FromBits(static_cast<uint32_t>(Value(value)) & ~Bit(b));
  });
}

}  // extern "C"
