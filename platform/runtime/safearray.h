#pragma once
// Arrays that cross between the program and the tools library, in the layout of automation
// safe arrays: a header with the number of dimensions, the size of one element and the bounds
// of each dimension, and the elements in one block. The tools library sorts a caller's arrays
// where they lie, so the caller passes the address of its array variable.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/bstr.h"

namespace plat {

struct SafeArrayBound {
  uint32_t cElements;  // number of elements
  int32_t lLbound;     // index of the first element
};

struct SAFEARRAY {
  uint16_t cDims;       // number of dimensions
  uint16_t fFeatures;   // kFadfBstr for an array of strings
  uint32_t cbElements;  // size of one element in bytes
  uint32_t cLocks;
  void* pvData;  // the elements, the first dimension's index varying fastest
  SafeArrayBound rgsabound[1];
};

inline constexpr uint16_t kFadfBstr = 0x0100;

// One-dimensional arrays owning their elements, made from and read back into C++ values.
// `lower` is the index of the first element. Null when the memory cannot be had.
SAFEARRAY* NewBStrArray(const std::vector<std::string>& texts, int32_t lower);
SAFEARRAY* NewLongArray(const std::vector<int32_t>& values, int32_t lower);
std::vector<std::string> BStrArrayTexts(const SAFEARRAY* array);
std::vector<int32_t> LongArrayValues(const SAFEARRAY* array);
// Frees the array and, for an array of strings, its strings; null is ignored.
void DestroySafeArray(SAFEARRAY* array);

}  // namespace plat
