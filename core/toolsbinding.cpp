/*
 * Loads the tools library on demand under one mutex and wraps each of its exports so callers pass
 * ordinary C++ values. Function opens the library if needed and resolves a name, showing a failure
 * once per key and raising a run-time error. Lookup keeps each address in the static atomic that
 * TOOLS_FUNCTION gives every wrapper, and records that atomic in lookedUp so Unload can clear
 * every cache before closing the library. Each wrapper looks its function up, copies strings into
 * BStr objects, passes numbers by address and takes over a returned string through Take.
 */
#include "core/toolsbinding.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/runtime/bstr.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/safearray.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/windowservice.h"
#include "toolslib/zorylttools01.h"

namespace bym {
namespace toolslib {
namespace {

// Guards library, libraryPath, reported and lookedUp. It is not recursive, so Function releases it
// before calling ReportOnce, which locks it again, and before raising.
std::mutex bindingMutex;
void* library = nullptr;
// Kept for the messages about missing functions; empty while no library is loaded.
std::string libraryPath;
// Keys already shown in a box: the library path or a function name.
std::set<std::string> reported;
// The functions looked up in the library loaded now, each kept where its wrapper finds it.
std::vector<std::atomic<void*>*> lookedUp;

// The message comes once per run for each missing thing; every call still fails with its error.
void ReportOnce(const std::string& what, const std::string& message) {
  {
    std::lock_guard lock(bindingMutex);
    // insert's second is false for a key seen before, so a repeat returns without a box.
    if (!reported.insert(what).second) return;
  }
  plat::MsgBox(message, plat::vbOKOnly | plat::vbCritical, plat::kAppTitle);
}

}  // namespace

std::string LibraryPath() { return plat::JoinPath(plat::ProgramFolder(), kLibraryFileName); }

void* Function(const char* name) {
  std::unique_lock lock(bindingMutex);
  if (!library) {
    const std::string path = LibraryPath();
    // Clears any earlier error text, so the dlerror after a failed dlopen reports this load.
    dlerror();
    // Only ever the file beside the program, by its full path: never a search of the system's
    // library folders or of LD_LIBRARY_PATH.
    library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* why = dlerror();
      const std::string reason = why ? why : "";
      // access tells a file that exists but will not load (errLoadingDll, with dlerror's reason)
      // from one that is absent (errFileNotFound).
      const bool present = access(path.c_str(), F_OK) == 0;
      // The lock is dropped here, and the unique_lock then owns nothing, so neither the box nor
      // the raise runs with the mutex held.
      lock.unlock();
      if (present) {
        // Both failures are shown under the path as key, so a library that stays unloadable gives
        // one box per run while every call still raises.
        ReportOnce(path, "The tools library " + path + " could not be loaded.\r" + reason);
        plat::Raise(plat::errLoadingDll, "Error in loading DLL " + path);
      }
      ReportOnce(path, "The tools library " + path + " was not found.\rThe program cannot go on without it.");
      plat::Raise(plat::errFileNotFound, "File not found: " + path);
    }
    // Set only after dlopen succeeded, so a failed load leaves library null and the next call
    // tries to load it again.
    libraryPath = path;
  }
  void* function = dlsym(library, name);
  // A missing export is shown under its own name, once per run, and raises
  // errDllEntryPointNotFound on every call.
  if (!function) {
    // Copied while the lock is still held, since Unload may clear libraryPath once it is released.
    const std::string path = libraryPath;
    lock.unlock();
    ReportOnce(std::string(name), "The function " + std::string(name) + " was not found in the tools library " + path + ".");
    plat::Raise(plat::errDllEntryPointNotFound, "Can't find DLL entry point " + std::string(name) + " in " + path);
  }
  return function;
}

void* Lookup(std::atomic<void*>& cache, const char* name) {
  // An address already cached is used without taking the lock; the acquire load pairs with the
  // release store in Unload.
  void* function = cache.load(std::memory_order_acquire);
  if (!function) {
    // Called without the lock, as Function takes it itself; two threads may both resolve the same
    // name, and dlsym gives them the same address.
    function = Function(name);
    std::lock_guard lock(bindingMutex);
    // exchange returns the old value, so a cache joins lookedUp only when it goes from null to
    // set, and appears there once.
    if (!cache.exchange(function, std::memory_order_acq_rel)) lookedUp.push_back(&cache);
  }
  return function;
}

void Unload() {
  std::lock_guard lock(bindingMutex);
  // Every cache is reset before dlclose, so no wrapper keeps an address into the closed library;
  // its next call goes through Function and loads it again.
  for (std::atomic<void*>* cache : lookedUp) cache->store(nullptr, std::memory_order_release);
  lookedUp.clear();
  if (library) dlclose(library);
  library = nullptr;
  libraryPath.clear();
  // Cleared too, so a library or function that is missing after a reload is named again.
  reported.clear();
}

}  // namespace toolslib

namespace {

// Each function is looked up at its first call and kept until the library is unloaded.
#define TOOLS_FUNCTION(name)                                                       \
  ([]() {                                                                          \
    static std::atomic<void*> cache{nullptr};                                      \
    return reinterpret_cast<decltype(&::name)>(toolslib::Lookup(cache, #name));    \
  }())

// A string result belongs to the caller: read it and free it.
std::string Take(plat::BSTR result) { return plat::BStr::Adopt(result).str(); }

}  // namespace

std::string ZORPARSE(const std::string& text, int32_t fieldNumber, const std::string& delimiter) {
  auto* function = TOOLS_FUNCTION(ZORPARSE);
  plat::BStr t(text), d(delimiter);
  // The library reads the first two bytes of the caller's 32-bit variable: its low half.
  int16_t low;
  // The first two bytes of fieldNumber are copied; on a little-endian machine those are its low 16
  // bits, so 3 goes as 3 and 65539 (0x10003) also as 3.
  std::memcpy(&low, &fieldNumber, sizeof low);
  return Take(function(t.ref(), &low, d.ref()));
}

int32_t ZORPARSECOUNT(const std::string& text, const std::string& delimiter) {
  auto* function = TOOLS_FUNCTION(ZORPARSECOUNT);
  plat::BStr t(text), d(delimiter);
  return function(t.ref(), d.ref());
}

std::string CSV2TAB(const std::string& line) {
  auto* function = TOOLS_FUNCTION(CSV2TAB);
  plat::BStr l(line);
  return Take(function(l.ref()));
}

std::string TAB2CSV(const std::string& line) {
  auto* function = TOOLS_FUNCTION(TAB2CSV);
  plat::BStr l(line);
  return Take(function(l.ref()));
}

std::string ZEROFILL(const std::string& text, int16_t width) {
  auto* function = TOOLS_FUNCTION(ZEROFILL);
  plat::BStr t(text);
  // width is a by-value parameter, so its address points at a local copy, and a write by the
  // library never reaches the caller's variable.
  return Take(function(t.ref(), &width));
}

std::string REMOVECOMMAS(const std::string& text) {
  auto* function = TOOLS_FUNCTION(REMOVECOMMAS);
  plat::BStr t(text);
  return Take(function(t.ref()));
}

// The value goes by address; the byte string that comes back is taken over and freed by Take.
std::string ZORMKI(int16_t value) { return Take(TOOLS_FUNCTION(ZORMKI)(&value)); }
std::string ZORMKL(int32_t value) { return Take(TOOLS_FUNCTION(ZORMKL)(&value)); }
std::string ZORMKS(float value) { return Take(TOOLS_FUNCTION(ZORMKS)(&value)); }
std::string ZORMKD(double value) { return Take(TOOLS_FUNCTION(ZORMKD)(&value)); }

int16_t ZORCVI(const std::string& bytes) {
  auto* function = TOOLS_FUNCTION(ZORCVI);
  plat::BStr b(bytes);
  return function(b.ref());
}

int32_t ZORCVL(const std::string& bytes) {
  auto* function = TOOLS_FUNCTION(ZORCVL);
  plat::BStr b(bytes);
  return function(b.ref());
}

float ZORCVS(const std::string& bytes) {
  auto* function = TOOLS_FUNCTION(ZORCVS);
  plat::BStr b(bytes);
  return function(b.ref());
}

double ZORCVD(const std::string& bytes) {
  auto* function = TOOLS_FUNCTION(ZORCVD);
  plat::BStr b(bytes);
  return function(b.ref());
}

// value and bit are copies passed by address; SETBIT and CLEARBIT give the new value as their
// result and leave the caller's value as it was.
int16_t ISBITSET(int32_t value, int16_t bit) { return TOOLS_FUNCTION(ISBITSET)(&value, &bit); }
int32_t SETBIT(int32_t value, int16_t bit) { return TOOLS_FUNCTION(SETBIT)(&value, &bit); }
int32_t CLEARBIT(int32_t value, int16_t bit) { return TOOLS_FUNCTION(CLEARBIT)(&value, &bit); }

int16_t EXIST(const std::string& name) {
  auto* function = TOOLS_FUNCTION(EXIST);
  plat::BStr n(name);
  return function(n.ref());
}

std::string FILELASTWRITETIME(const std::string& name) {
  auto* function = TOOLS_FUNCTION(FILELASTWRITETIME);
  plat::BStr n(name);
  return Take(function(n.ref()));
}

int32_t EXECCMD(const std::string& command, plat::WindowHandle window, int16_t hide) {
  auto* function = TOOLS_FUNCTION(EXECCMD);
  plat::BStr c(command);
  return function(c.ref(), &window, &hide);
}

std::string GETOSVERSION() { return Take(TOOLS_FUNCTION(GETOSVERSION)()); }
std::string GETCOMPUTERNAMEAPI() { return Take(TOOLS_FUNCTION(GETCOMPUTERNAMEAPI)()); }
std::string GETLOCALIPADDRESS() { return Take(TOOLS_FUNCTION(GETLOCALIPADDRESS)()); }

std::string DRIVESERIALNUMBER(const std::string& drive) {
  auto* function = TOOLS_FUNCTION(DRIVESERIALNUMBER);
  plat::BStr d(drive);
  return Take(function(d.ref()));
}

std::string WINSOCKSTATE(int16_t state) { return Take(TOOLS_FUNCTION(WINSOCKSTATE)(&state)); }
void DELAY(int32_t milliseconds) { TOOLS_FUNCTION(DELAY)(&milliseconds); }
void ALARM(int16_t kind) { TOOLS_FUNCTION(ALARM)(&kind); }

int32_t DISABLECLOSEBUTTON(plat::WindowHandle window) {
  return TOOLS_FUNCTION(DISABLECLOSEBUTTON)(&window);
}

std::string SECONDSTOTIME(int32_t seconds) { return Take(TOOLS_FUNCTION(SECONDSTOTIME)(&seconds)); }

void CONVERTWEIGHT(int16_t mode, float weight, float& converted) {
  // converted is passed straight through, so the library's write into its third argument lands in
  // the caller's variable.
  TOOLS_FUNCTION(CONVERTWEIGHT)(&mode, &weight, &converted);
}

std::string ZORDLLVERSION1() { return Take(TOOLS_FUNCTION(ZORDLLVERSION1)()); }

// ---- registry ------------------------------------------------------------------------------

std::string REGSTRING(uint32_t root, const std::string& subkey, const std::string& valueName) {
  // Unlike the other registry wrappers, root goes by value and the two strings as fresh BSTRs that
  // the library frees, not as BStr objects.
  auto* function = TOOLS_FUNCTION(REGSTRING);
  // Passed by value: the library takes both strings over and frees them.
  return Take(function(root, plat::NewBStr(subkey), plat::NewBStr(valueName)));
}

std::string GETREGVALUE(uint32_t root, const std::string& subkey, std::string& valueName) {
  auto* function = TOOLS_FUNCTION(GETREGVALUE);
  // root is converted to the signed 32-bit type the library reads through a pointer.
  const auto r = static_cast<int32_t>(root);
  plat::BStr k(subkey), n(valueName);
  std::string value = Take(function(&r, k.ref(), n.ref()));
  // The value name is read back after the call, as the library may write into it.
  valueName = n.str();
  return value;
}

int32_t SETREGVALUE(uint32_t root, const std::string& subkey, std::string& valueName, const std::string& value) {
  auto* function = TOOLS_FUNCTION(SETREGVALUE);
  const auto r = static_cast<int32_t>(root);
  plat::BStr k(subkey), n(valueName), v(value);
  const int32_t result = function(&r, k.ref(), n.ref(), v.ref());
  valueName = n.str();
  return result;
}

int32_t DELREGVALUE(uint32_t root, const std::string& subkey, std::string& valueName) {
  auto* function = TOOLS_FUNCTION(DELREGVALUE);
  const auto r = static_cast<int32_t>(root);
  plat::BStr k(subkey), n(valueName);
  const int32_t result = function(&r, k.ref(), n.ref());
  valueName = n.str();
  return result;
}

int32_t DELREGKEY(uint32_t root, const std::string& subkey) {
  auto* function = TOOLS_FUNCTION(DELREGKEY);
  const auto r = static_cast<int32_t>(root);
  plat::BStr k(subkey);
  return function(&r, k.ref());
}

// ---- sorting -------------------------------------------------------------------------------

void SORTSTRING(std::vector<std::string>& texts, int32_t textsLower, int16_t firstColumn, int16_t lastColumn,
                std::vector<int32_t>& tags, int32_t tagsLower, int16_t ascending, int16_t ignoreCase) {
  auto* function = TOOLS_FUNCTION(SORTSTRING);
  // Both arrays are built from the vectors with their lower bounds, and the unique_ptrs destroy
  // them on every way out of the function, the raise included.
  const std::unique_ptr<plat::SAFEARRAY, decltype(&plat::DestroySafeArray)> t(plat::NewBStrArray(texts, textsLower),
                                                                              &plat::DestroySafeArray);
  const std::unique_ptr<plat::SAFEARRAY, decltype(&plat::DestroySafeArray)> g(plat::NewLongArray(tags, tagsLower),
                                                                              &plat::DestroySafeArray);
  // A null array means building it failed, and the call raises out of memory before the library
  // sees it.
  if (!t || !g) plat::Raise(plat::errOutOfMemory);
  plat::SAFEARRAY* textArray = t.get();
  plat::SAFEARRAY* tagArray = g.get();
  function(&textArray, &firstColumn, &lastColumn, &tagArray, &ascending, &ignoreCase);
  // The sorted contents are copied back into the caller's vectors.
  texts = plat::BStrArrayTexts(t.get());
  tags = plat::LongArrayValues(g.get());
}

void QUIKSORT(const std::string& fileName, int32_t recordLength, int16_t ascending, int32_t count) {
  auto* function = TOOLS_FUNCTION(QUIKSORT);
  plat::BStr f(fileName);
  function(f.ref(), &recordLength, &ascending, &count);
}

// ---- network time --------------------------------------------------------------------------

int32_t GETSERVERTIME(const std::string& server, int32_t timeoutMilliseconds) {
  auto* function = TOOLS_FUNCTION(GETSERVERTIME);
  plat::BStr s(server);
  return function(s.ref(), &timeoutMilliseconds);
}

// ---- label printer commands ----------------------------------------------------------------

std::string ZEBRABARCODE(int16_t x, int16_t y, int16_t moduleWidth, int16_t height, const std::string& data,
                         const std::string& orientation, const std::string& barCodeLetter, const std::string& ratio,
                         const std::string& extra1, const std::string& extra2, const std::string& extra3) {
  auto* function = TOOLS_FUNCTION(ZEBRABARCODE);
  plat::BStr d(data), o(orientation), l(barCodeLetter), r(ratio), e1(extra1), e2(extra2), e3(extra3);
  return Take(function(&x, &y, &moduleWidth, &height, d.ref(), o.ref(), l.ref(), r.ref(), e1.ref(), e2.ref(), e3.ref()));
}

std::string ZEBRABOX(int16_t x, int16_t y, int16_t width, int16_t height, int16_t thickness, const std::string& colour) {
  auto* function = TOOLS_FUNCTION(ZEBRABOX);
  plat::BStr c(colour);
  return Take(function(&x, &y, &width, &height, &thickness, c.ref()));
}

std::string ZEBRATEXT(int16_t x, int16_t y, int16_t height, int16_t width, const std::string& text,
                      const std::string& orientation, int16_t reverse) {
  auto* function = TOOLS_FUNCTION(ZEBRATEXT);
  plat::BStr t(text), o(orientation);
  return Take(function(&x, &y, &height, &width, t.ref(), o.ref(), &reverse));
}

int32_t ZEBRATEXTWIDTH(const std::string& text, int16_t size) {
  auto* function = TOOLS_FUNCTION(ZEBRATEXTWIDTH);
  plat::BStr t(text);
  return function(t.ref(), &size);
}

// ---- check digits and code tables ----------------------------------------------------------

std::string MOD10CD(const std::string& digits) {
  auto* function = TOOLS_FUNCTION(MOD10CD);
  plat::BStr d(digits);
  return Take(function(d.ref()));
}

std::string GITNTOUPC(const std::string& tradeItemNumber) {
  auto* function = TOOLS_FUNCTION(GITNTOUPC);
  plat::BStr t(tradeItemNumber);
  return Take(function(t.ref()));
}

std::string COUNTRY(const std::string& code) {
  auto* function = TOOLS_FUNCTION(COUNTRY);
  plat::BStr c(code);
  return Take(function(c.ref()));
}

int16_t ZONEINDEX(const std::string& zone) {
  auto* function = TOOLS_FUNCTION(ZONEINDEX);
  plat::BStr z(zone);
  return function(z.ref());
}

std::string ZONETOASCII(int16_t index) { return Take(TOOLS_FUNCTION(ZONETOASCII)(&index)); }

// ---- text cipher ---------------------------------------------------------------------------

std::string ENCRYPT(const std::string& key, const std::string& text) {
  auto* function = TOOLS_FUNCTION(ENCRYPT);
  plat::BStr k(key), t(text);
  return Take(function(k.ref(), t.ref()));
}

std::string DECRYPT(const std::string& key, const std::string& encipheredText) {
  auto* function = TOOLS_FUNCTION(DECRYPT);
  plat::BStr k(key), t(encipheredText);
  return Take(function(k.ref(), t.ref()));
}

// ---- dialogs built in code -----------------------------------------------------------------

int16_t SUPERVISORSOVERRIDE(plat::WindowHandle parent, int32_t notRead, int16_t noEffect) {
  return TOOLS_FUNCTION(SUPERVISORSOVERRIDE)(&parent, &notRead, &noEffect);
}

int32_t PBINPUTBOX(plat::WindowHandle parent, const std::string& title, const std::string& prompt,
                   const std::string& defaultText, std::string& answer, int32_t allowBlank) {
  auto* function = TOOLS_FUNCTION(PBINPUTBOX);
  plat::BStr a(answer);
  // The title, prompt and default go by value: the library takes them over and frees them.
  const int32_t result =
      function(parent, plat::NewBStr(title), plat::NewBStr(prompt), plat::NewBStr(defaultText), a.ref(), allowBlank);
  answer = a.str();
  return result;
}

}  // namespace bym
