#include "core/errorlog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/errorhandler.h"
#include "core/modulestate.h"
#include "core/programend.h"
#include "core/toolsbinding.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/fileerrors.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/mail.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/settings.h"

namespace bym {
namespace {

// Appends all of `bytes` in one write; "" when it was written, else why not ("Disk full",
// "Permission denied" ...).
std::string AppendTo(const std::string& path, const std::string& bytes) {
  const auto failure = [](int systemError) { return plat::ErrorDescription(plat::FileErrorNumber(systemError)); };
  // Never through a link, and only into a regular file: a pipe of that name is not waited on.
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) return failure(errno);
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return plat::ErrorDescription(plat::errPathFileAccess);
  }
  size_t done = 0;
  int writeError = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing without a reason is a full disk.
      writeError = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (close(fd) != 0 && writeError == 0) writeError = errno;
  return writeError == 0 ? std::string() : failure(writeError);
}

[[noreturn]] void EndProgram() {
  // Ends at once: the system closes every file of the process; nothing else runs. The settings
  // need nothing more: every stored setting was written through to its file at once
  // (plat::SaveSetting syncs its store), so none waits in memory for a destructor that this end
  // skips.
  std::_Exit(EXIT_FAILURE);
}

// The end after the error was told, as File > Exit ends the program. Returns when it stopped.
bool EndAfterAbort() {
  if (RunProgramEnd()) EndProgram();
  return true;
}

}  // namespace

std::string SupportMailAddress() {
  return plat::GetSetting("Settings", kSupportMailAddressKey, kDefaultSupportMailAddress);
}

std::string ErrorLogEntry(const ErrorLogFacts& f) {
  const char* const eol = "\r\n";
  std::string entry;
  entry += eol;
  entry += "Error In Subroutine = " + f.location + eol;
  entry += "Computer Name " + f.computerName + eol;
  entry += "IP Address " + f.ipAddress + eol;
  entry += "Error Number " + plat::Str(static_cast<long long>(f.number)) + eol;
  entry += "Description  " + f.description + eol;
  entry += "Source       " + f.source + eol;
  entry += plat::FormatDate(f.when, "dddd, mmmm, dd, yyyy hh:nn:ss") + eol;
  entry += f.programName + "  Version " + f.version + eol;
  entry += std::string(40, '-') + eol;
  return entry;
}

ErrorLogFacts CollectErrorLogFacts(const plat::RuntimeError& error) {
  ErrorLogFacts f;
  f.number = error.number();
  f.description = error.description();
  f.source = error.source();
  // Every part of the log and of the mail offer is tried on its own: a failure of one is passed
  // over so that the program still ends.
  IgnoreErrors([&] { f.location = ErrorSource; });
  IgnoreErrors([&] { f.computerName = GETCOMPUTERNAMEAPI(); });
  IgnoreErrors([&] { f.ipAddress = GETLOCALIPADDRESS(); });
  IgnoreErrors([&] { f.when = plat::Now(); });
  IgnoreErrors([&] { f.programName = plat::ProgramName(); });
  IgnoreErrors([&] { f.version = GetVersionString(); });
  return f;
}

ErrorLogWritten AppendErrorLog(const ErrorLogFacts& facts) {
  // The log is a text file in Windows-1252, like every file the program writes; a day or
  // month name of a language beyond the code page keeps its letters without their marks.
  const std::string entry = plat::Utf8ToAnsiText(ErrorLogEntry(facts));
  try {
    const std::string path = plat::WriteProgramFile(kErrorLogName, [&](const std::string& path) {
      // Raised with its own words ("Disk full", "Permission denied"), which the user is told.
      if (const std::string why = AppendTo(path, entry); !why.empty()) plat::Raise(plat::errPathFileAccess, why);
    });
    return {path, ""};
  } catch (const plat::RuntimeError& e) {
    return {plat::JoinPath(plat::UserDataFolder(), kErrorLogName), e.description()};
  }
}

bool LogErrorAndExit(const plat::RuntimeError& error) {
  ErrorLogWritten log{"", plat::ErrorDescription(plat::errPathFileAccess)};
  std::string description = error.description();
  IgnoreErrors([&] { log = AppendErrorLog(CollectErrorLogFacts(error)); });
  // The end is under way and asks its questions: the failed step is passed over, so that a save
  // at Yes fails (and stops the end) and any other step lets the questions go on, and so are the
  // end's later errors, without their boxes. Ending here would drop the projects not yet asked
  // about. The entry waits in the log for the next offer.
  if (ProgramEnding()) {
    PassLaterErrorsOver();
    return false;
  }

  if (!log.failure.empty()) {
    // No log was written, so there is nothing to mail: the user is told so, and why.
    IgnoreErrors([&] {
      plat::MsgBox("An error was encountered in the program\r"
                   "The error was " + description + "\r"
                   "\r"
                   "This error could not be added to the error log file for this program: " + log.failure + "\r"
                   "In the file " + log.path,
                   plat::vbOKOnly, plat::kAppTitle);
    });
    return EndAfterAbort();
  }
  int answer = plat::vbNo;
  IgnoreErrors([&] {
    answer = plat::MsgBox("An error was encountered in the program\r"
                          "The error was " + description + "\r"
                          "\r"
                          "A log of this error was added to the error log file for this program\r"
                          "In the file " + log.path + "\r"
                          "Do you want to email this error log to " + SupportMailAddress(),
                          plat::vbYesNo, "SEND ERROR LOG TO SUPPORT");
  });

  if (answer == plat::vbYes) {
    IgnoreErrors([&] {
      // Only a log that went to the mail program becomes the backup; otherwise it keeps every
      // entry for the next offer. The rename replaces an older backup in one step.
      if (EmailErrorLog(log.path)) {
        const std::string backup = plat::JoinPath(std::filesystem::path(log.path).parent_path().string(), kErrorLogBackupName);
        std::rename(log.path.c_str(), backup.c_str());
      }
    });
  }
  return EndAfterAbort();
}

bool EmailErrorLog(const std::string& logPath) {
  std::string attachment;
  IgnoreErrors([&] { attachment = plat::MakeMailCopy(logPath); });
  const bool copied = !attachment.empty();
  if (!copied) attachment = logPath;
  const bool handedOver =
      MailSend(SupportMailAddress(), "Baymora Error Log", "Please review the attached error log.", attachment);
  // A copy no mail program got is of no use; one handed over goes at a later start.
  if (!handedOver && copied) {
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(attachment).parent_path(), ec);
  }
  return handedOver;
}

bool MailSend(const std::string& address, const std::string& subject, const std::string& body,
              const std::string& attachmentPath) {
  std::string failure;
  try {
    plat::MailMessage message{address, subject, body, {}};
    std::error_code ec;
    if (!attachmentPath.empty() && std::filesystem::is_regular_file(attachmentPath, ec))
      message.attachmentPath = attachmentPath;
    if (const auto why = plat::ComposeMail(message)) failure = *why;
    else return true;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  plat::MsgBox("MailSend Error " + failure, plat::vbOKOnly, plat::kAppTitle);
  return false;
}

}  // namespace bym
