/*
 * Logical fonts live in one process-wide map from handle to a copy of the creating record, guarded
 * by a single mutex that every function here takes. CreateFontIndirect checks the record, takes
 * the next handle and stores the copy. DeleteFont, FontRecordOf and LiveFontCount work on that
 * same map.
 */
#include "platform/drawing/fonts.h"

#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/runtime/codepage.h"
#include "platform/drawing/screen.h"

namespace plat {
namespace {

std::mutex fontMutex;
std::map<int32_t, LogFontRecord>& Fonts() {
  static std::map<int32_t, LogFontRecord> fonts;
  return fonts;
}
// Handles only count up from here, so the first font gets the value one above this.
int32_t nextHandle = 0x0A000000;

}  // namespace

std::string LogFontRecord::FaceName() const {
  size_t n = 0;
  while (n < lfFaceName.size() && lfFaceName[n] != '\0') ++n;
  return AnsiToUtf8(std::string_view(lfFaceName.data(), n));
}

int32_t CreateFontIndirect(const LogFontRecord& record) {
  // The largest font made is 16384 pixels high, the bound Windows sets and font records written
  // there keep to.
  if (std::abs(static_cast<long long>(record.lfHeight)) > 16384 || record.lfWidth < 0) return 0;
  std::lock_guard lock(fontMutex);
  // Taking the handle under the lock keeps two threads from getting the same one.
  const int32_t handle = ++nextHandle;
  Fonts()[handle] = record;
  return handle;
}

bool DeleteFont(int32_t handle) {
  std::lock_guard lock(fontMutex);
  return Fonts().erase(handle) > 0;
}

const LogFontRecord* FontRecordOf(int32_t handle) {
  std::lock_guard lock(fontMutex);
  const auto it = Fonts().find(handle);
  // The pointer is into the map's node and stays put until DeleteFont erases that handle.
  return it == Fonts().end() ? nullptr : &it->second;
}

int LiveFontCount() {
  std::lock_guard lock(fontMutex);
  return static_cast<int>(Fonts().size());
}

int ScreenDotsPerInchY() {
  const double twipsPerPixel = TwipsPerPixel();
  // Rounded to nearest: 15 twips per pixel at 1440 twips per inch gives 96, and 12 gives 120.
  return twipsPerPixel > 0 ? static_cast<int>(kTwipsPerInch / twipsPerPixel + 0.5) : 96;
}

}  // namespace plat
