// The network time client: the computer's clock set from a Daytime server (RFC 867), which
// sends one line of date and time and closes. Two reply forms are understood, a numeric one
// ("02:25:36 PM 12/03/2005") and the protocol's own example form ("Tuesday, February 22, 1982
// 17:37:43-PST"). Every failure is shown with the offer to switch the function off until the
// library is unloaded.
//
// The server's port is the setting "Time Server Port" (13 when not set), and the setting
// "Time Server" names the server for a caller that gives none.
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/runtime/boxes.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/systemclock.h"
#include "toolslib/libsupport.h"
#include "toolslib/zorylttools01.h"

namespace zortools {
namespace {

// -1 once the user chose to switch the function off; lives as long as the library is loaded.
int16_t TimeServerDisabled = 0;

constexpr const char* kSettingsSection = "Settings";
constexpr const char* kServerSetting = "Time Server";
constexpr const char* kPortSetting = "Time Server Port";
constexpr const char* kDaytimePort = "13";

constexpr size_t kReplyLimit = 1024;
constexpr size_t kLastField = 10;  // characters after the tenth separator belong to no field

enum Code : int32_t {
  kSet = 0,
  kSwitchedOff = -1,
  kNoReply = -2,
  kBadHour = -3,
  kBadMinute = -4,
  kBadSecond = -5,
  kBadMonth = -6,
  kBadDay = -7,
  kBadYear = -8,
  kTimeout = 24,
  kDeviceIo = 57,
  kPermissionDenied = 70,
  kInvalidCall = 5,
};

// The years a server's date may give. The date text holds four digits of year.
constexpr int kFirstYear = 2003, kLastYear = 9999;

struct Outcome {
  int32_t code = kSet;
  std::string message;  // shown before the question when the code is a failure
};

using Fields = std::array<std::string, kLastField + 1>;

// The reply split at the separators; carriage returns and line feeds belong to no field. Two
// separators in a row leave an empty field between them.
Fields Split(std::string_view reply, std::string_view separators) {
  Fields fields;
  size_t field = 1;
  for (const char c : reply) {
    if (separators.find(c) != std::string_view::npos) {
      ++field;
    } else if (c != '\r' && c != '\n' && field <= kLastField) {
      fields[field] += c;
    }
  }
  return fields;
}

// The leading number of a field, rounded to a whole number. A number too large for any of the
// fields' ranges reads as a large number of the same sign, so it fails its range check.
int FieldNumber(const std::string& field) {
  constexpr double kLimit = 1e9;
  double value;
  try {
    value = plat::Val(field);
  } catch (const plat::RuntimeError&) {
    value = field.find('-') == std::string::npos ? kLimit : -kLimit;
  }
  if (!(std::fabs(value) < kLimit)) value = value < 0 ? -kLimit : kLimit;
  return static_cast<int>(plat::RoundHalfEven(value));
}

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// 12 AM is midnight and 12 PM noon; any other PM hour is 12 later (so 13 PM is no hour).
int TwentyFourHour(int hour, const std::string& marker) {
  const std::string m = Upper(marker);
  if (m == "PM" && hour != 12) return hour + 12;
  if (m == "AM" && hour == 12) return 0;
  return hour;
}

plat::DateParts ParseNumericTime(std::string_view reply) {
  const Fields f = Split(reply, ": /");
  plat::DateParts t;
  t.hour = TwentyFourHour(FieldNumber(f[1]), f[4]);
  t.minute = FieldNumber(f[2]);
  t.second = FieldNumber(f[3]);
  t.month = FieldNumber(f[5]);
  t.day = FieldNumber(f[6]);
  t.year = FieldNumber(f[7]);
  return t;
}

// False, after its own message, when the month name is not one of the twelve.
bool ParseTextTime(std::string_view reply, plat::DateParts& t) {
  const Fields f = Split(reply, ":, ");
  t.hour = FieldNumber(f[7]);
  t.minute = FieldNumber(f[8]);
  t.second = FieldNumber(f[9]);
  std::string name = f[3].substr(0, 3);
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  static const char* const months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};
  t.month = 0;
  for (int m = 0; m < 12; ++m)
    if (name == months[m]) t.month = m + 1;
  if (t.month == 0) {
    Ask("Invalid month " + f[3], plat::vbOKOnly | plat::vbExclamation, "GetServerTime Error");
    return false;
  }
  t.day = FieldNumber(f[4]);
  t.year = FieldNumber(f[6]);
  return true;
}

int DaysInMonth(int month, int year) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

// The first field out of range, in the order hour, minute, second, month, day, year. Each must
// be a real moment: hours 0 to 23, minutes and seconds 0 to 59, a day the month has.
Outcome CheckRanges(const std::string& reply, const plat::DateParts& t) {
  const auto bad = [&](int32_t code, const char* what, int value) {
    return Outcome{code, reply + what + SignedText(value)};
  };
  if (t.hour < 0 || t.hour > 23) return bad(kBadHour, " - Invalid Hour ", t.hour);
  if (t.minute < 0 || t.minute > 59) return bad(kBadMinute, " - Invalid Minute ", t.minute);
  if (t.second < 0 || t.second > 59) return bad(kBadSecond, " - Invalid Seconds ", t.second);
  if (t.month < 1 || t.month > 12) return bad(kBadMonth, " - Invalid Month ", t.month);
  if (t.day < 1 || t.day > DaysInMonth(t.month, t.year)) return bad(kBadDay, " - Invalid Day ", t.day);
  if (t.year < kFirstYear || t.year > kLastYear) return bad(kBadYear, " - Invalid Year ", t.year);
  return {};
}

std::string TcpError(int32_t code) {
  const char* text = code == kTimeout ? "Device timeout" : code == kPermissionDenied ? "Permission denied" : "Device I/O error";
  return std::string("TCP ERROR ") + text;
}

// Waits up to `timeout` milliseconds (0: without limit) for `events` on the socket: above 0 when
// they came, 0 when the time ran out, below 0 on a failure.
int WaitFor(int socket, short events, int32_t timeout) {
  pollfd wait{socket, events, 0};
  int ready;
  do {
    ready = ::poll(&wait, 1, timeout == 0 ? -1 : timeout);
  } while (ready < 0 && errno == EINTR);
  return ready;
}

// The connection to `address`, waited for at most the timeout as the reply is: a server whose
// queue is full never answers the request at all, and the system's own patience is minutes.
Outcome Connect(int socket, const sockaddr* address, socklen_t length, int32_t timeout) {
  const auto failed = [](int32_t code) { return Outcome{code, TcpError(code)}; };
  if (::connect(socket, address, length) == 0) return {};
  if (errno != EINPROGRESS && errno != EINTR) return failed(kDeviceIo);
  const int ready = WaitFor(socket, POLLOUT, timeout);
  if (ready == 0) return failed(kTimeout);
  int error = 0;
  socklen_t size = sizeof error;
  if (ready < 0 || ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return failed(kDeviceIo);
  return {};
}

// The first block the server sends, at most 1024 bytes; empty when it closes without sending.
Outcome Receive(const std::string& server, int32_t timeout, std::string& reply) {
  const auto failed = [](int32_t code) { return Outcome{code, TcpError(code)}; };
  const std::string portText = plat::GetSetting(kSettingsSection, kPortSetting, kDaytimePort);
  const double port = plat::Val(portText);
  if (server.empty() || timeout < 0 || port < 1 || port > 65535 || port != std::floor(port)) return failed(kDeviceIo);
  // A name is text up to its end: one with a NUL in it would be looked up as the part before.
  if (server.find('\0') != std::string::npos) return failed(kDeviceIo);

  addrinfo hints {};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(server.c_str(), std::to_string(static_cast<int>(port)).c_str(), &hints, &found) != 0 || !found)
    return failed(kDeviceIo);
  const Descriptor socket(::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, found->ai_protocol));
  const Outcome connected =
      socket.get() >= 0 ? Connect(socket.get(), found->ai_addr, found->ai_addrlen, timeout) : failed(kDeviceIo);
  ::freeaddrinfo(found);
  if (connected.code != kSet) return connected;

  char buffer[kReplyLimit];
  while (true) {
    const int ready = WaitFor(socket.get(), POLLIN, timeout);
    if (ready == 0) return failed(kTimeout);
    if (ready < 0) return failed(kDeviceIo);
    const ssize_t got = ::recv(socket.get(), buffer, sizeof buffer, 0);
    if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (got < 0) return failed(kDeviceIo);
    reply.assign(buffer, static_cast<size_t>(got));
    return {};
  }
}

// Sets the clock when the server's date or time differs from the computer's, to the second.
Outcome SetClock(const plat::DateParts& server) {
  plat::ClockBackend& clock = plat::CurrentClockBackend();
  const plat::DateParts now = clock.now();
  if (now.year == server.year && now.month == server.month && now.day == server.day && now.hour == server.hour &&
      now.minute == server.minute && now.second == server.second)
    return {};
  const int error = clock.set(server);
  if (error == 0) return {};
  const bool refused = error == EPERM || error == EACCES;
  return {refused ? kPermissionDenied : kInvalidCall,
          std::string("The computer's clock was not set - ") + (refused ? "Permission denied" : std::strerror(error))};
}

int32_t GetServerTime(std::string server, int32_t timeout) {
  if (TimeServerDisabled) return kSwitchedOff;
  if (server.empty()) server = plat::GetSetting(kSettingsSection, kServerSetting);

  std::string reply;
  Outcome outcome = Receive(server, timeout, reply);
  if (outcome.code == kSet && reply.empty()) outcome = {kNoReply, "Server did not return a time"};
  if (outcome.code == kSet) {
    plat::DateParts t;
    if (static_cast<unsigned char>(reply[0]) > '9') {
      if (!ParseTextTime(reply, t)) return kBadDay;
    } else {
      t = ParseNumericTime(reply);
    }
    outcome = CheckRanges(reply, t);
    if (outcome.code == kSet) outcome = SetClock(t);
  }
  if (outcome.code == kSet) return kSet;

  const int answer = Ask(outcome.message + ",\r\nDo you want to DISABLE the time server function for this session",
                         plat::vbYesNo | plat::vbQuestion | plat::vbDefaultButton2, "TIME SERVER ERROR " + server);
  if (answer == plat::vbYes) TimeServerDisabled = -1;
  return outcome.code;
}

}  // namespace
}  // namespace zortools

using namespace zortools;

extern "C" {

int32_t GETSERVERTIME(plat::BSTR* server, const int32_t* timeout) {
  return Guarded<int32_t>(kDeviceIo, [&] { return GetServerTime(std::string(Text(server)), Value(timeout)); });
}

}  // extern "C"
