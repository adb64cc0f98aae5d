#pragma once
// Mail: a message composed in the user's own mail program, with an optional attachment, for the
// user to send. The desktop backend hands it to xdg-email (an argument list, no shell); tests
// install the scripted backend, which records the messages and can be told to fail.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace plat {

struct MailMessage {
  std::string to;
  std::string subject;
  std::string body;
  std::string attachmentPath;  // empty for none
};

class MailBackend {
public:
  virtual ~MailBackend() = default;
  // Hands the message to the mail program. nullopt when it was handed over, else why not.
  virtual std::optional<std::string> compose(const MailMessage& message) = 0;
};

// A copy of `path` under its own name in a private folder made for this mail alone (in
// UserTempFolder, named "mail-" and six characters): the mail program may read the attachment
// after the file itself has changed or gone. "" when no copy could be made.
std::string MakeMailCopy(const std::string& path);
// Removes the copies MakeMailCopy made at least `age` ago, and only those: a folder of the same
// shape of name that the program did not make is left as it is. A mail program reads an attachment
// when the message is handed over and again when it is sent, neither of which the program sees,
// so the copies go at a later start of the program, once they are old enough for any message.
void RemoveMailCopies(std::chrono::seconds age);
inline constexpr std::chrono::hours kMailCopyLifetime(1);

// Replaces the backend (nullptr restores the desktop one). The caller keeps ownership.
void SetMailBackend(MailBackend* backend);
MailBackend& CurrentMailBackend();

std::optional<std::string> ComposeMail(const MailMessage& message);

// An address the desktop backend accepts: one "@", no blanks, no link parameters, no leading "-".
bool PlainMailAddress(const std::string& address);

// The argument list the desktop backend starts (without the program's path).
std::vector<std::string> XdgEmailArguments(const MailMessage& message);
// What an exit code of xdg-email means.
std::string XdgEmailFailure(int exitCode);

class ScriptedMail : public MailBackend {
public:
  // The next messages fail with this reason ("" lets them through again).
  std::string failWith;
  const std::vector<MailMessage>& messages() const { return messages_; }

  std::optional<std::string> compose(const MailMessage& message) override;

private:
  std::vector<MailMessage> messages_;
};

}  // namespace plat
