/*
 * Builds and throws the program's run-time errors. The constructor keeps the number, text and
 * source apart from the base what() text. ErrorDescription maps a number to its standard text, and
 * Raise combines the two so that a caller may give only a number. IsFileError is a plain range
 * test on the number.
 */
#include "platform/runtime/runtimeerror.h"

#include <utility>

namespace plat {

// The base std::runtime_error is built before any member, so it takes its copy of the description
// before description_ moves it; what() and description() then hold the same text.
RuntimeError::RuntimeError(int number, std::string description, std::string source)
    : std::runtime_error(description), number_(number), description_(std::move(description)),
      source_(std::move(source)) {}

// There is one case for each ErrorNumber enumerator. A number added to the enumeration without a
// case here reads as the generic default text.
std::string ErrorDescription(int number) {
  switch (number) {
    case errReturnWithoutGosub: return "Return without GoSub";
    case errInvalidCall: return "Invalid procedure call or argument";
    case errOverflow: return "Overflow";
    case errOutOfMemory: return "Out of memory";
    case errSubscriptOutOfRange: return "Subscript out of range";
    case errDivisionByZero: return "Division by zero";
    case errTypeMismatch: return "Type mismatch";
    case errLoadingDll: return "Error in loading DLL";
    case errBadFileNameOrNumber: return "Bad file name or number";
    case errFileNotFound: return "File not found";
    case errBadFileMode: return "Bad file mode";
    case errFileAlreadyOpen: return "File already open";
    case errDeviceIO: return "Device I/O error";
    case errFileAlreadyExists: return "File already exists";
    case errDiskFull: return "Disk full";
    case errInputPastEnd: return "Input past end of file";
    case errBadRecordNumber: return "Bad record number";
    case errBadFileName: return "Bad file name";
    case errPermissionDenied: return "Permission denied";
    case errDiskNotReady: return "Disk not ready";
    case errPathFileAccess: return "Path/File access error";
    case errPathNotFound: return "Path not found";
    case errObjectNotSet: return "Object variable or With block variable not set";
    case errInvalidProperty: return "Invalid property value";
    case errPropertyReadOnly: return "Property is read-only";
    case errDllEntryPointNotFound: return "Specified DLL function not found";
    case errInvalidPicture: return "Invalid picture";
    case errPrinterError: return "Printer error";
    case errPrinterProperty: return "Printer driver does not support specified property";
    case errPrinterInfo:
      return "Problem getting printer information from the system. Make sure the printer is set up correctly.";
    case errCancelSelected: return "Cancel was selected.";
    // Any other number, 0 and negative ones included, gets this generic text.
    default: return "Application-defined or object-defined error";
  }
}

// This is a numeric range, so it also holds numbers with no enumerator between 52 and 76, such as
// 56 or 72 to 74; those get the generic description.
bool IsFileError(int number) { return number >= errBadFileNameOrNumber && number <= errPathNotFound; }

void Raise(int number, const std::string& description) {
  // An empty description means the standard one, so Raise(11) and Raise(11, "") both throw
  // "Division by zero". No error is raised with an empty text, and the source is always
  // kErrorSourceName.
  throw RuntimeError(number, description.empty() ? ErrorDescription(number) : description);
}

}  // namespace plat
