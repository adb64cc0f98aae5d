#include "platform/runtime/mail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/runtime/events.h"
#include "platform/runtime/filereading.h"
#include "platform/runtime/ownmark.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/process.h"

namespace plat {
namespace {

// xdg-email returns once the mail program has the message; a mail program that stays in the
// foreground would keep it waiting, so after this long the message counts as handed over.
constexpr std::chrono::milliseconds kHandOverWait(15000);

class DesktopMail : public MailBackend {
public:
  std::optional<std::string> compose(const MailMessage& message) override {
    if (!PlainMailAddress(message.to)) return "The mail address \"" + message.to + "\" is not valid.";
    const std::string program = FindProgram("xdg-email");
    if (program.empty()) return std::string("No mail program was found (xdg-email is not installed).");
    std::vector<std::string> arguments = XdgEmailArguments(message);
    arguments.insert(arguments.begin(), program);
    const ProcessRun run = RunProgram(arguments, kHandOverWait, [] { DoEvents(); });
    if (!run.started) return "The mail program could not be started: " + run.error;
    if (run.finished && run.exitCode != 0) return XdgEmailFailure(run.exitCode);
    return std::nullopt;
  }
};

DesktopMail& Desktop() {
  static DesktopMail backend;
  return backend;
}

MailBackend* current = nullptr;

}  // namespace

// xdg-email turns the address into a mailto: link: an address must not carry link parameters
// ("?attach=...") of its own or pass for an option.
bool PlainMailAddress(const std::string& address) {
  if (address.empty() || address[0] == '-') return false;
  for (const unsigned char c : address) {
    if (c <= ' ' || c == 127 || std::string_view("?&#<>\"'`\\,;:").find(static_cast<char>(c)) != std::string_view::npos)
      return false;
  }
  return address.find('@') != std::string::npos;
}

std::string MakeMailCopy(const std::string& path) {
  if (!IsRegularFile(path)) return {};
  std::string folder = JoinPath(UserTempFolder(), "mail-XXXXXX");
  if (!::mkdtemp(folder.data())) return {};
  // Marked as the program's own, made for this file: only such a folder is removed later.
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folderFd >= 0) {
    struct stat st {};
    PutOwnMark(folderFd, folder, path, ::stat(path.c_str(), &st) == 0 ? &st : nullptr);
    ::close(folderFd);
  }
  const std::string copy = JoinPath(folder, std::filesystem::path(path).filename().string());
  std::error_code ec;
  if (!std::filesystem::copy_file(path, copy, ec)) {
    std::filesystem::remove_all(folder, ec);
    return {};
  }
  return copy;
}

void RemoveMailCopies(std::chrono::seconds age) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path temp;
  try {
    temp = UserTempFolder();
  } catch (const RuntimeError&) {
    return;  // no folder that may be used, so no copies of ours in it
  }
  const auto before = fs::file_time_type::clock::now() - age;
  std::vector<fs::path> old;
  for (fs::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != 11 || !name.starts_with("mail-") || !it->is_directory(ec) || it->is_symlink(ec)) continue;
    const auto made = fs::last_write_time(it->path(), ec);
    if (!ec && made <= before) old.push_back(it->path());
  }
  for (const fs::path& folder : old) {
    // Only a folder MakeMailCopy made, never one of the user's of the same shape of name (nor a
    // link), and in it only the copy: whatever else someone put there stays, and the folder with it.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0) continue;
    if (const std::optional<OwnMark> mark = ReadOwnMark(folderFd, folder.string())) {
      const std::string copy = fs::path(mark->target).filename().string();
      struct stat st {};
      if (!copy.empty() && ::fstatat(folderFd, copy.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
        ::unlinkat(folderFd, copy.c_str(), 0);
      if (::rmdir(folder.c_str()) == 0) RemoveOwnMark(folderFd);
    }
    ::close(folderFd);
  }
}

void SetMailBackend(MailBackend* backend) { current = backend; }
MailBackend& CurrentMailBackend() { return current ? *current : Desktop(); }

std::optional<std::string> ComposeMail(const MailMessage& message) { return CurrentMailBackend().compose(message); }

std::vector<std::string> XdgEmailArguments(const MailMessage& message) {
  std::vector<std::string> arguments = {"--utf8", "--subject", message.subject, "--body", message.body};
  if (!message.attachmentPath.empty()) {
    arguments.push_back("--attach");
    arguments.push_back(message.attachmentPath);
  }
  arguments.push_back(message.to);
  return arguments;
}

std::string XdgEmailFailure(int exitCode) {
  switch (exitCode) {
    case 1: return "The mail program was called wrongly.";
    case 2: return "The file to attach does not exist.";
    case 3: return "No mail program is set up for this user.";
    case 4: return "The mail program could not take the message.";
    case 5: return "The file to attach cannot be read.";
    default: return "The mail program failed (exit code " + std::to_string(exitCode) + ").";
  }
}

std::optional<std::string> ScriptedMail::compose(const MailMessage& message) {
  messages_.push_back(message);
  if (!failWith.empty()) return failWith;
  return std::nullopt;
}

}  // namespace plat
