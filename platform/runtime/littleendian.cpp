/*
 * Writes and reads signed integers and IEEE floats as little-endian bytes, least significant
 * first, whatever the host's byte order. Floats travel as the bit pattern of a same-size integer.
 */
#include "platform/runtime/littleendian.h"

#include <bit>

namespace plat::le {
void PutI16(uint8_t* at, int16_t v) {
  const auto u = static_cast<uint16_t>(v);
  at[0] = static_cast<uint8_t>(u);
  at[1] = static_cast<uint8_t>(u >> 8);
}
void PutI32(uint8_t* at, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  // Example: 0x12345678 is stored as the bytes 78 56 34 12.
  for (int k = 0; k < 4; ++k) at[k] = static_cast<uint8_t>(u >> (8 * k));
}
void PutF32(uint8_t* at, float v) { PutI32(at, std::bit_cast<int32_t>(v)); }
void PutF64(uint8_t* at, double v) {
  const auto u = std::bit_cast<uint64_t>(v);
  for (int k = 0; k < 8; ++k) at[k] = static_cast<uint8_t>(u >> (8 * k));
}
int16_t GetI16(const uint8_t* at) { return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8))); }
int32_t GetI32(const uint8_t* at) {
  uint32_t u = 0;
  // Reading from the top byte down shifts each earlier byte up by 8 bits, so at[0] ends up lowest.
  for (int k = 3; k >= 0; --k) u = (u << 8) | at[k];
  return static_cast<int32_t>(u);
}
float GetF32(const uint8_t* at) { return std::bit_cast<float>(GetI32(at)); }
double GetF64(const uint8_t* at) {
  uint64_t u = 0;
  for (int k = 7; k >= 0; --k) u = (u << 8) | at[k];
  return std::bit_cast<double>(u);
}
}  // namespace plat::le
