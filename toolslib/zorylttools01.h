#pragma once
// The functions of the tools library libZorYltTools01.so, as callers see them. Every argument
// is passed by reference (the address of the caller's variable). Strings are plat::BSTR; a
// string result is new and belongs to the caller, who frees it with plat::SysFreeString.
// Integer is 16-bit, Long 32-bit, Single float, Double double; -1 means true and 0 false.
//
// The program does not link the library: it loads it by name and looks each function up at
// its first call (core/toolsbinding.h), so these declarations only fix the signatures.
#include <cstdint>

#include "platform/runtime/bstr.h"
#include "platform/runtime/safearray.h"

#if defined(ZORYLTTOOLS01_BUILD)
#define ZOR_EXPORT __attribute__((visibility("default")))
#else
#define ZOR_EXPORT
#endif

extern "C" {


// ---- text fields ---------------------------------------------------------------------------
// The field number is read as 16 bits: a caller holding it in 32 bits passes its address and the
// low half is read.
ZOR_EXPORT plat::BSTR ZORPARSE(plat::BSTR* text, const int16_t* fieldNumber, plat::BSTR* delimiter);
ZOR_EXPORT int32_t ZORPARSECOUNT(plat::BSTR* text, plat::BSTR* delimiter);
ZOR_EXPORT plat::BSTR CSV2TAB(plat::BSTR* line);
ZOR_EXPORT plat::BSTR TAB2CSV(plat::BSTR* line);
ZOR_EXPORT plat::BSTR ZEROFILL(plat::BSTR* text, const int16_t* width);
ZOR_EXPORT plat::BSTR REMOVECOMMAS(plat::BSTR* text);

// ---- binary number conversions and bits ----------------------------------------------------
ZOR_EXPORT plat::BSTR ZORMKI(const int16_t* value);
ZOR_EXPORT plat::BSTR ZORMKL(const int32_t* value);
ZOR_EXPORT plat::BSTR ZORMKS(const float* value);
ZOR_EXPORT plat::BSTR ZORMKD(const double* value);
ZOR_EXPORT int16_t ZORCVI(plat::BSTR* bytes);
ZOR_EXPORT int32_t ZORCVL(plat::BSTR* bytes);
ZOR_EXPORT float ZORCVS(plat::BSTR* bytes);
ZOR_EXPORT double ZORCVD(plat::BSTR* bytes);
ZOR_EXPORT int16_t ISBITSET(const int32_t* value, const int16_t* bit);
ZOR_EXPORT int32_t SETBIT(const int32_t* value, const int16_t* bit);
ZOR_EXPORT int32_t CLEARBIT(const int32_t* value, const int16_t* bit);

// ---- files, processes and the system -------------------------------------------------------
ZOR_EXPORT int16_t EXIST(plat::BSTR* name);
ZOR_EXPORT plat::BSTR FILELASTWRITETIME(plat::BSTR* name);
ZOR_EXPORT int32_t EXECCMD(plat::BSTR* command, const int32_t* window, const int16_t* hide);
ZOR_EXPORT plat::BSTR GETOSVERSION();
ZOR_EXPORT plat::BSTR GETCOMPUTERNAMEAPI();
ZOR_EXPORT plat::BSTR GETLOCALIPADDRESS();
ZOR_EXPORT plat::BSTR DRIVESERIALNUMBER(plat::BSTR* drive);
ZOR_EXPORT plat::BSTR WINSOCKSTATE(const int16_t* state);
ZOR_EXPORT void DELAY(const int32_t* milliseconds);
ZOR_EXPORT void ALARM(const int16_t* kind);
ZOR_EXPORT int32_t DISABLECLOSEBUTTON(const int32_t* window);
ZOR_EXPORT plat::BSTR SECONDSTOTIME(const int32_t* seconds);
ZOR_EXPORT void CONVERTWEIGHT(const int16_t* mode, const float* weight, float* converted);
ZOR_EXPORT plat::BSTR ZORDLLVERSION1();

// ---- registry ------------------------------------------------------------------------------
// REGSTRING takes its arguments by value and frees both strings before it returns. The others
// replace a value name "*" (the key's default value) in the caller's variable by two NULs.
ZOR_EXPORT plat::BSTR REGSTRING(uint32_t root, plat::BSTR subkey, plat::BSTR valueName);
ZOR_EXPORT plat::BSTR GETREGVALUE(const int32_t* root, plat::BSTR* subkey, plat::BSTR* valueName);
ZOR_EXPORT int32_t SETREGVALUE(const int32_t* root, plat::BSTR* subkey, plat::BSTR* valueName, plat::BSTR* value);
ZOR_EXPORT int32_t DELREGVALUE(const int32_t* root, plat::BSTR* subkey, plat::BSTR* valueName);
ZOR_EXPORT int32_t DELREGKEY(const int32_t* root, plat::BSTR* subkey);

// ---- sorting -------------------------------------------------------------------------------
// Both arrays one-dimensional with the same bounds: strings and Longs, sorted where they lie.
ZOR_EXPORT void SORTSTRING(plat::SAFEARRAY** texts, const int16_t* firstColumn, const int16_t* lastColumn,
                           plat::SAFEARRAY** tags, const int16_t* ascending, const int16_t* ignoreCase);
ZOR_EXPORT void QUIKSORT(plat::BSTR* fileName, const int32_t* recordLength, const int16_t* ascending,
                         const int32_t* count);

// ---- network time --------------------------------------------------------------------------
ZOR_EXPORT int32_t GETSERVERTIME(plat::BSTR* server, const int32_t* timeout);

// ---- label printer commands ----------------------------------------------------------------
ZOR_EXPORT plat::BSTR ZEBRABARCODE(const int16_t* x, const int16_t* y, const int16_t* moduleWidth,
                                   const int16_t* height, plat::BSTR* data, plat::BSTR* orientation,
                                   plat::BSTR* barCodeLetter, plat::BSTR* ratio, plat::BSTR* extra1,
                                   plat::BSTR* extra2, plat::BSTR* extra3);
ZOR_EXPORT plat::BSTR ZEBRABOX(const int16_t* x, const int16_t* y, const int16_t* width, const int16_t* height,
                               const int16_t* thickness, plat::BSTR* colour);
ZOR_EXPORT plat::BSTR ZEBRATEXT(const int16_t* x, const int16_t* y, const int16_t* height, const int16_t* width,
                                plat::BSTR* text, plat::BSTR* orientation, const int16_t* reverse);
ZOR_EXPORT int32_t ZEBRATEXTWIDTH(plat::BSTR* text, const int16_t* size);

// ---- check digits and code tables ----------------------------------------------------------
ZOR_EXPORT plat::BSTR MOD10CD(plat::BSTR* digits);
ZOR_EXPORT plat::BSTR GITNTOUPC(plat::BSTR* tradeItemNumber);
ZOR_EXPORT plat::BSTR COUNTRY(plat::BSTR* code);
ZOR_EXPORT int16_t ZONEINDEX(plat::BSTR* zone);
ZOR_EXPORT plat::BSTR ZONETOASCII(const int16_t* index);

// ---- text cipher ---------------------------------------------------------------------------
ZOR_EXPORT plat::BSTR ENCRYPT(plat::BSTR* key, plat::BSTR* text);
ZOR_EXPORT plat::BSTR DECRYPT(plat::BSTR* key, plat::BSTR* encipheredText);

// ---- dialogs built in code -----------------------------------------------------------------
// 1 when a supervisor confirmed, 0 when cancelled. The second argument is not read; the third is
// read and has no effect.
ZOR_EXPORT int16_t SUPERVISORSOVERRIDE(const int32_t* parent, const int32_t* notRead, const int16_t* noEffect);
// All by value but the answer, which is written: -1 confirmed, 0 cancelled. The three strings
// passed by value are freed by the library.
ZOR_EXPORT int32_t PBINPUTBOX(int32_t parent, plat::BSTR title, plat::BSTR prompt, plat::BSTR defaultText,
                              plat::BSTR* answer, int32_t allowBlank);

}  // extern "C"
