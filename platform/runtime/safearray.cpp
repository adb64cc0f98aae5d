/*
 * Builds one-dimensional arrays in the safe-array layout with calloc and reads them back into
 * vectors. Arrays made here are released with DestroySafeArray, which frees both the header and
 * the element block with free and, for string arrays, each string.
 */
#include "platform/runtime/safearray.h"

#include <cstdlib>
#include <cstring>

namespace plat {
namespace {

// The header and the element block are zeroed, so cLocks is 0 and an empty array keeps pvData
// null. If the element block cannot be allocated, the header is freed before null is returned.
SAFEARRAY* NewArray(size_t count, uint32_t elementSize, int32_t lower, uint16_t features) {
  auto* array = static_cast<SAFEARRAY*>(std::calloc(1, sizeof(SAFEARRAY)));
  if (!array) return nullptr;
  array->cDims = 1;
  array->fFeatures = features;
  array->cbElements = elementSize;
  array->rgsabound[0] = {static_cast<uint32_t>(count), lower};
  if (count) {
    array->pvData = std::calloc(count, elementSize);
    if (!array->pvData) {
      std::free(array);
      return nullptr;
    }
  }
  return array;
}

}  // namespace

SAFEARRAY* NewBStrArray(const std::vector<std::string>& texts, int32_t lower) {
  SAFEARRAY* array = NewArray(texts.size(), sizeof(BSTR), lower, kFadfBstr);
  if (!array) return nullptr;
  auto* elements = static_cast<BSTR*>(array->pvData);
  // An empty text is stored as a null BSTR, which the zeroed block already holds.
  for (size_t k = 0; k < texts.size(); ++k) elements[k] = texts[k].empty() ? nullptr : NewBStr(texts[k]);
  return array;
}

SAFEARRAY* NewLongArray(const std::vector<int32_t>& values, int32_t lower) {
  SAFEARRAY* array = NewArray(values.size(), sizeof(int32_t), lower, 0);
  if (array && !values.empty()) std::memcpy(array->pvData, values.data(), values.size() * sizeof(int32_t));
  return array;
}

std::vector<std::string> BStrArrayTexts(const SAFEARRAY* array) {
  std::vector<std::string> texts;
  if (!array) return texts;
  const auto* elements = static_cast<const BSTR*>(array->pvData);
  // The count comes from the first bound alone; cDims and cbElements are not consulted.
  for (uint32_t k = 0; k < array->rgsabound[0].cElements; ++k) texts.emplace_back(BStrView(elements[k]));
  return texts;
}

std::vector<int32_t> LongArrayValues(const SAFEARRAY* array) {
  std::vector<int32_t> values;
  if (!array) return values;
  values.resize(array->rgsabound[0].cElements);
  // The empty check keeps memcpy away from the null pvData of an empty array.
  if (!values.empty()) std::memcpy(values.data(), array->pvData, values.size() * sizeof(int32_t));
  return values;
}

void DestroySafeArray(SAFEARRAY* array) {
  if (!array) return;
  // Only the kFadfBstr flag decides whether elements are freed as strings. Long arrays are made
  // without it, so their block is freed as plain memory.
  if (array->fFeatures & kFadfBstr) {
    auto* elements = static_cast<BSTR*>(array->pvData);
    for (uint32_t k = 0; k < array->rgsabound[0].cElements; ++k) SysFreeString(elements[k]);
  }
  std::free(array->pvData);
  std::free(array);
}

}  // namespace plat
