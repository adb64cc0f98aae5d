#pragma once
// Little-endian field access shared by the binary files of the program (the project record,
// the project file, the equipment tables, the export record).
#include <cstdint>

namespace plat::le {
void PutI16(uint8_t* at, int16_t v);
void PutI32(uint8_t* at, int32_t v);
void PutF32(uint8_t* at, float v);
void PutF64(uint8_t* at, double v);
int16_t GetI16(const uint8_t* at);
int32_t GetI32(const uint8_t* at);
float GetF32(const uint8_t* at);
double GetF64(const uint8_t* at);
}  // namespace plat::le
