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
#include <cstdint>
#include <string>

class QWidget;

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
// `window` may be null (nothing to hide).
int32_t EXECCMD(const std::string& command, QWidget* window, int16_t hide);
std::string GETOSVERSION();
std::string GETCOMPUTERNAMEAPI();
std::string GETLOCALIPADDRESS();
std::string DRIVESERIALNUMBER(const std::string& drive);
std::string WINSOCKSTATE(int16_t state);
void DELAY(int32_t milliseconds);
void ALARM(int16_t kind);
int32_t DISABLECLOSEBUTTON(QWidget& window);
std::string SECONDSTOTIME(int32_t seconds);
// Writes the converted weight into `converted`, as the library writes into its third argument.
void CONVERTWEIGHT(int16_t mode, float weight, float& converted);
std::string ZORDLLVERSION1();

namespace toolslib {

// The library's file name, and where the binding looks for it: beside the program.
inline constexpr const char* kLibraryFileName = "libZorYltTools01.so";
std::string LibraryPath();

// The address of an exported function; loads the library first when needed. A missing library
// or function is named in a message box (once per run for each) and raises the run-time error.
void* Function(const char* name);

}  // namespace toolslib
}  // namespace bym
