#pragma once
// The error log and the end of the program after an unexpected error, and the mail that takes
// the log (and the Help menu's feedback) to support.
#include <cstdint>
#include <string>

#include "platform/runtime/runtimeerror.h"

namespace bym {

// The support mail address: the setting "Support Mail Address" of the section "Settings".
inline constexpr const char* kSupportMailAddressKey = "Support Mail Address";
inline constexpr const char* kDefaultSupportMailAddress = "support@baymora.example";
std::string SupportMailAddress();

inline constexpr const char* kErrorLogName = "BYM_ERROR_LOG.TXT";
inline constexpr const char* kErrorLogBackupName = "BYM_ERROR_LOG.Bak";

// What one entry of the log records.
struct ErrorLogFacts {
  std::string location;  // ErrorSource
  std::string computerName;
  std::string ipAddress;
  int32_t number = 0;
  std::string description;
  std::string source;
  double when = 0;  // date serial
  std::string programName;
  std::string version;
};

// The entry's ten lines, each ending with CR LF (the first one empty, the last 40 hyphens).
std::string ErrorLogEntry(const ErrorLogFacts& facts);

// The facts of `error` as the log records them now: ErrorSource, the computer's name and
// address from the tools library (empty when it cannot tell), the time, the program's name and
// version. Never fails.
ErrorLogFacts CollectErrorLogFacts(const plat::RuntimeError& error);

// Appends an entry to the error log beside the program, or to the one in the user's data folder
// when the program's folder cannot be written or that log is there already
// (plat::WriteProgramFile). Tells the path of the log written to and an empty failure; when
// neither could be written (a full disk, a read-only folder), the path in the user's data folder
// and why it could not be written ("Disk full", "Permission denied" ...).
struct ErrorLogWritten {
  std::string path;
  std::string failure;
};
ErrorLogWritten AppendErrorLog(const ErrorLogFacts& facts);

// Appends the error's entry to the log and offers to mail the log to support (after a mail that
// was handed over, the log becomes the backup "BYM_ERROR_LOG.Bak"); a log that could not be
// written is said so, with why, and no mail is offered. Then the program ends as File > Exit ends
// it (RunProgramEnd, core/programend.h): the unsaved work of every project is asked about and the
// settings are stored. Returns when the end stopped (Cancel at a question, a save at Yes that
// did not happen): the program goes on. Without a main window the program ends at once after
// the log entry. An error whose Abort comes while the end runs (in the save of a project just
// answered Yes, in a redraw between its questions) is logged and returns at once, and the end's
// later errors pass over without their boxes, logged (PassLaterErrorsOver): the end goes on, and the user
// gets out by answering each project. True when the end this Abort started stopped: the command
// that failed is given up (StandardHandler, core/errorhandler.h); false when an end was under way.
bool LogErrorAndExit(const plat::RuntimeError& error);

// Mails the log to support with a copy of it attached (the mail program may read the
// attachment after the log has become the backup). True when the mail was handed over; the copy
// is removed at once when it was not, else by a later start (plat::RemoveMailCopies).
bool EmailErrorLog(const std::string& logPath);

// Hands a mail to the user's mail program; the attachment only when it names an existing file.
// On failure shows "MailSend Error " with the reason and returns false.
bool MailSend(const std::string& address, const std::string& subject, const std::string& body,
              const std::string& attachmentPath);

}  // namespace bym
