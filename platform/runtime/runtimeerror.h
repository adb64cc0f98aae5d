#pragma once
// Run-time errors: a number, a description and the component that raised it. The numbers and
// texts (6 "Overflow", 11 "Division by zero", 53 "File not found" ...) are the ones the error log
// and users' reports of faults quote. Every failure of that kind throws this, so the standard
// error handler can offer Abort, Retry and Ignore on it.
#include <stdexcept>
#include <string>

namespace plat {

// The error numbers the program meets.
enum ErrorNumber : int {
  errReturnWithoutGosub = 3,
  errInvalidCall = 5,
  errOverflow = 6,
  errOutOfMemory = 7,
  errSubscriptOutOfRange = 9,
  errDivisionByZero = 11,
  errTypeMismatch = 13,
  errLoadingDll = 48,
  errBadFileNameOrNumber = 52,
  errFileNotFound = 53,
  errBadFileMode = 54,
  errFileAlreadyOpen = 55,
  errDeviceIO = 57,
  errFileAlreadyExists = 58,
  errDiskFull = 61,
  errInputPastEnd = 62,
  errBadRecordNumber = 63,
  errBadFileName = 64,
  errPermissionDenied = 70,
  errDiskNotReady = 71,
  errPathFileAccess = 75,
  errPathNotFound = 76,
  errObjectNotSet = 91,
  errInvalidProperty = 380,
  errPropertyReadOnly = 383,
  errDllEntryPointNotFound = 453,
  errInvalidPicture = 481,
  errPrinterError = 482,
  errPrinterProperty = 483,
  errPrinterInfo = 484,
  errCancelSelected = 32755,
};

// The program's name as the source of the errors it raises itself.
inline constexpr const char* kErrorSourceName = "Baymora";

class RuntimeError : public std::runtime_error {
public:
  RuntimeError(int number, std::string description, std::string source = kErrorSourceName);

  int number() const { return number_; }
  const std::string& description() const { return description_; }
  const std::string& source() const { return source_; }

private:
  int number_;
  std::string description_;
  std::string source_;
};

// The standard description of an error number ("Overflow" for 6); "Application-defined or
// object-defined error" for numbers without one.
std::string ErrorDescription(int number);

// Whether `number` is one of the errors of files and folders (52 "Bad file name or number" to 76
// "Path not found": a full disk, a folder that may not be written, a missing file ...), which
// the file system raises and no value the program computed can cause.
bool IsFileError(int number);

// Raise error `number` with its standard description, or with `description` when given.
[[noreturn]] void Raise(int number, const std::string& description = {});

}  // namespace plat
