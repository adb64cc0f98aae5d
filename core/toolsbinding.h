#pragma once
// The program's binding to the tools library libZorYltTools01.so. The library is loaded from the
// program's folder at the first call of any of these functions, and each function is looked up
// at its own first call; a library or function that cannot be found is named in a message box
// and the call raises a run-time error (53 for the library, 453 for a function).
//
// The wrappers take and give ordinary C++ values and handle the library's conventions: every
// argument passed by reference, strings as plat::BSTR copied in before the call and read back
// after it (the library may replace them), string results taken over and freed. Text goes to the
// library as the program holds it (UTF-8, the system's own 8-bit text on Linux, so file names
// reach the file system unchanged); byte strings (ZORMK*, ZORCV*) are raw bytes.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/windowservice.h"

namespace bym {

// ---- text fields ---------------------------------------------------------------------------
// The field number is held in 32 bits; the library reads its low 16 bits.
std::string ZORPARSE(const std::string& text, int32_t fieldNumber, const std::string& delimiter);
int32_t ZORPARSECOUNT(const std::string& text, const std::string& delimiter);
std::string CSV2TAB(const std::string& line);
std::string TAB2CSV(const std::string& line);
std::string ZEROFILL(const std::string& text, int16_t width);
std::string REMOVECOMMAS(const std::string& text);

// ---- binary number conversions and bits ----------------------------------------------------
std::string ZORMKI(int16_t value);
std::string ZORMKL(int32_t value);
std::string ZORMKS(float value);
std::string ZORMKD(double value);
int16_t ZORCVI(const std::string& bytes);
int32_t ZORCVL(const std::string& bytes);
float ZORCVS(const std::string& bytes);
double ZORCVD(const std::string& bytes);
int16_t ISBITSET(int32_t value, int16_t bit);
int32_t SETBIT(int32_t value, int16_t bit);
int32_t CLEARBIT(int32_t value, int16_t bit);

// ---- files, processes and the system -------------------------------------------------------
int16_t EXIST(const std::string& name);
std::string FILELASTWRITETIME(const std::string& name);
// `window` may be 0 (nothing to hide). A window's handle: plat::HandleOf (platform/windowhandle.h).
int32_t EXECCMD(const std::string& command, plat::WindowHandle window, int16_t hide);
std::string GETOSVERSION();
std::string GETCOMPUTERNAMEAPI();
std::string GETLOCALIPADDRESS();
std::string DRIVESERIALNUMBER(const std::string& drive);
std::string WINSOCKSTATE(int16_t state);
void DELAY(int32_t milliseconds);
void ALARM(int16_t kind);
int32_t DISABLECLOSEBUTTON(plat::WindowHandle window);
std::string SECONDSTOTIME(int32_t seconds);
// Writes the converted weight into `converted`, as the library writes into its third argument.
void CONVERTWEIGHT(int16_t mode, float weight, float& converted);
std::string ZORDLLVERSION1();

// ---- registry ------------------------------------------------------------------------------
// `root` is a predefined root key (plat::kHkeyCurrentUser ...). A value name "*" (the key's
// default value) comes back as the two NUL characters the library writes into it.
std::string REGSTRING(uint32_t root, const std::string& subkey, const std::string& valueName);
std::string GETREGVALUE(uint32_t root, const std::string& subkey, std::string& valueName);
int32_t SETREGVALUE(uint32_t root, const std::string& subkey, std::string& valueName, const std::string& value);
int32_t DELREGVALUE(uint32_t root, const std::string& subkey, std::string& valueName);
int32_t DELREGKEY(uint32_t root, const std::string& subkey);

// ---- sorting -------------------------------------------------------------------------------
// Arrays whose first elements have the indexes `textsLower` and `tagsLower`; both are sorted in
// place, as the library sorts the caller's arrays.
void SORTSTRING(std::vector<std::string>& texts, int32_t textsLower, int16_t firstColumn, int16_t lastColumn,
                std::vector<int32_t>& tags, int32_t tagsLower, int16_t ascending, int16_t ignoreCase);
void QUIKSORT(const std::string& fileName, int32_t recordLength, int16_t ascending, int32_t count);

// ---- network time --------------------------------------------------------------------------
int32_t GETSERVERTIME(const std::string& server, int32_t timeoutMilliseconds);

// ---- label printer commands ----------------------------------------------------------------
std::string ZEBRABARCODE(int16_t x, int16_t y, int16_t moduleWidth, int16_t height, const std::string& data,
                         const std::string& orientation, const std::string& barCodeLetter, const std::string& ratio,
                         const std::string& extra1, const std::string& extra2, const std::string& extra3);
std::string ZEBRABOX(int16_t x, int16_t y, int16_t width, int16_t height, int16_t thickness, const std::string& colour);
std::string ZEBRATEXT(int16_t x, int16_t y, int16_t height, int16_t width, const std::string& text,
                      const std::string& orientation, int16_t reverse);
int32_t ZEBRATEXTWIDTH(const std::string& text, int16_t size);

// ---- check digits and code tables ----------------------------------------------------------
std::string MOD10CD(const std::string& digits);
std::string GITNTOUPC(const std::string& tradeItemNumber);
std::string COUNTRY(const std::string& code);
int16_t ZONEINDEX(const std::string& zone);
std::string ZONETOASCII(int16_t index);

// ---- text cipher ---------------------------------------------------------------------------
// Byte strings: the text may hold any byte, NUL included.
std::string ENCRYPT(const std::string& key, const std::string& text);
std::string DECRYPT(const std::string& key, const std::string& encipheredText);

// ---- dialogs built in code -----------------------------------------------------------------
// `parent` is the handle of the window the dialog is shown over (plat::HandleOf), 0 for none.
int16_t SUPERVISORSOVERRIDE(plat::WindowHandle parent, int32_t notRead = 0, int16_t noEffect = 0);
// Writes the answer into `answer`, as the library writes into its by-reference argument.
int32_t PBINPUTBOX(plat::WindowHandle parent, const std::string& title, const std::string& prompt,
                   const std::string& defaultText, std::string& answer, int32_t allowBlank);

namespace toolslib {

// The library's file name, and where the binding looks for it: beside the program.
inline constexpr const char* kLibraryFileName = "libZorYltTools01.so";
std::string LibraryPath();

// The address of an exported function; loads the library first when needed. A missing library
// or function is named in a message box (once per run for each) and raises the run-time error.
void* Function(const char* name);
// The function `name` as a wrapper calls it: looked up at its first call and then kept in
// `cache` until the library is unloaded.
void* Lookup(std::atomic<void*>& cache, const char* name);

// Unloads the library: the next call loads it again from LibraryPath, looks each function up
// anew and names a library or function that is missing then. The program keeps the library for
// its whole run; a test that puts another library (or none) in its place unloads the one loaded
// before. No call of the library may be running.
void Unload();

}  // namespace toolslib
}  // namespace bym
