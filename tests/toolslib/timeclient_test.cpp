// The network time client through the binding, against a Daytime server of the test's own on
// localhost (an ephemeral port, handed over in the setting "Time Server Port") and a scripted
// clock, so the machine's time is never touched.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/toolsbinding.h"
#include "platform/dialogs.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/systemclock.h"
#include "tests/support/testsupport.h"
#include "tests/toolslib/boxesduring.h"

namespace bym {
namespace {

using namespace std::string_literals;

// Accepts connections on 127.0.0.1 and answers each: the reply and close, close at once, or
// keep the connection open and say nothing. Or accepts nothing, with its queue of waiting
// connections full, so that a new one is never answered.
class DaytimeServer {
public:
  // kReply sends reply_ and closes; kCloseAtOnce closes without sending; kSilent keeps each
  // accepted socket in open_ until the destructor; kQueueFull starts no serving thread, so nothing
  // is ever accepted.
  enum Behaviour { kReply, kCloseAtOnce, kSilent, kQueueFull };

  // Binds to loopback with port 0 so the kernel picks a free port, then reads that port back. If
  // bind or listen fails, the test is marked failed and port_ stays 0 with no thread, so the
  // destructor only closes the listener.
  DaytimeServer(std::string reply, Behaviour behaviour = kReply) : reply_(std::move(reply)), behaviour_(behaviour) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // any free port
    // For kQueueFull a backlog of 0 keeps the listener's queue as short as the system allows, so
    // the three connects below can fill it before the client under test arrives.
    const int backlog = behaviour == kQueueFull ? 0 : 4;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, backlog) != 0) {
      ADD_FAILURE() << "no listening socket: " << errno;
      return;
    }
    // getsockname writes the chosen port into address, and address is then reused as the target of
    // the kQueueFull connects.
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    if (behaviour == kQueueFull) {
      // The queue takes one connection; the rest wait for an answer that never comes.
      for (int k = 0; k < 3; ++k) {
        // Non-blocking sockets let connect return at once instead of waiting on the full queue.
        // Its result is ignored because a pending connection is all that is needed. The
        // descriptors stay in open_ until the destructor.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        (void)::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        open_.push_back(fd);
      }
      return;
    }
    // Serving runs on its own thread because GETSERVERTIME blocks the test thread while it
    // connects and reads.
    thread_ = std::thread([this] { Serve(); });
  }
  // stop_ is set before the join, and Serve polls with a 20 ms timeout, so the loop ends within
  // one poll. The sockets are closed only after the join because Serve may still be appending to
  // open_.
  ~DaytimeServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (const int fd : open_) ::close(fd);
    ::close(listener_);
  }
  uint16_t port() const { return port_; }
  // Counts accepted connections. It is atomic because Serve increments it on its own thread. Tests
  // compare it to show whether the client connected at all.
  int connections() const { return connections_; }

private:
  // Polling with a timeout, rather than blocking in accept, lets a stop request be noticed even
  // when no client ever comes. Timeouts, poll errors and failed accepts all just go round the loop
  // again.
  void Serve() {
    while (!stop_) {
      pollfd wait{listener_, POLLIN, 0};
      if (::poll(&wait, 1, 20) <= 0) continue;
      const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      ++connections_;
      if (behaviour_ == kSilent) {
        open_.push_back(fd);
        continue;
      }
      // MSG_NOSIGNAL keeps a client that has already gone from raising SIGPIPE in the test
      // process. The whole reply goes out in one unchecked send, followed by the close.
      if (behaviour_ == kReply) (void)::send(fd, reply_.data(), reply_.size(), MSG_NOSIGNAL);
      ::close(fd);
    }
  }

  std::string reply_;
  Behaviour behaviour_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  // For kQueueFull only the constructor fills this, and for kSilent only Serve does. The
  // destructor reads it after the join.
  std::vector<int> open_;
};

// Sets only the six date and time fields; any other member of DateParts keeps its default.
plat::DateParts Moment(int year, int month, int day, int hour, int minute, int second) {
  plat::DateParts t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  return t;
}

// Zero-padded, for example 2005, 12, 3, 14, 25, 36 gives "2005-12-03 14:25:36", so settings can be
// compared as text.
std::string Text(const plat::DateParts& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return text;
}

// Every error prompt that offers to switch the time function off ends with this; the tests expect
// the message followed by it.
constexpr const char* kQuestion = ",\r\nDo you want to DISABLE the time server function for this session";
// A Yes/No question with No as the default button. The tests answer vbNo unless they mean to
// switch the function off.
constexpr int kQuestionStyle = plat::vbYesNo | plat::vbQuestion | plat::vbDefaultButton2;

class ToolsTimeClient : public ::testing::Test {
protected:
  // Each test starts from a scripted clock that is plainly wrong, so a good reply always yields
  // exactly one setting. TearDown removes the scripted clock again.
  void SetUp() override {
    clock.current = Moment(2001, 1, 1, 0, 0, 0);
    plat::SetClockBackend(&clock);
  }
  void TearDown() override { plat::SetClockBackend(nullptr); }
  // Each DaytimeServer gets a new ephemeral port, so this must be saved before every query that is
  // meant to reach it.
  static void UsePort(uint16_t port) { plat::SaveSetting("Settings", "Time Server Port", std::to_string(port)); }

  plat::ScriptedClock clock;
};

// A reply can be either "hh:mm:ss AM/PM mm/dd/yyyy" or a weekday, a month name, the day, the year
// and a time. A trailing zone or CRLF is ignored. Month names may be abbreviated and in any case.
TEST_F(ToolsTimeClient, RepliesThatSetTheClock) {
  struct Case {
    std::string reply, expected;
  };
  // The 12-hour cases pin the edges: 12 PM stays 12, 12 AM becomes 00, and a lowercase "am" is
  // accepted.
  const Case cases[] = {
      {"02:25:36 PM 12/03/2005\r\n", "2005-12-03 14:25:36"},
      {"12:30:00 PM 06/15/2005", "2005-06-15 12:30:00"},  // noon
      {"12:05:09 AM 06/15/2005", "2005-06-15 00:05:09"},  // just after midnight
      {"09:05:09 am 06/15/2005", "2005-06-15 09:05:09"},
      {"11:00:00 AM 01/01/2031", "2031-01-01 11:00:00"},  // a year after 2030
      {"10:00:00 AM 02/29/2024", "2024-02-29 10:00:00"},
      {"Tuesday, February 22, 2011 17:37:43-PST", "2011-02-22 17:37:43"},
      {"Monday, Sept 5, 2011 08:00:00-UTC\r\n", "2011-09-05 08:00:00"},
      {"sunday, DEC 31, 2045 23:59:59", "2045-12-31 23:59:59"},
      // more than ten fields: the rest is no field's
      {"1:2:3 AM 4/5/2006 / / / / / / / / / / / 7", "2006-04-05 01:02:03"},
  };
  // A fresh server, port, clock and settings list per case means each case is judged only by the
  // single setting its own reply produced.
  for (const Case& c : cases) {
    const DaytimeServer server(c.reply);
    UsePort(server.port());
    clock.current = Moment(2001, 1, 1, 0, 0, 0);
    clock.settings.clear();
    EXPECT_EQ(GETSERVERTIME("127.0.0.1", 2000), 0) << c.reply;
    ASSERT_EQ(clock.settings.size(), 1u) << c.reply;
    EXPECT_EQ(Text(clock.settings[0]), c.expected) << c.reply;
  }
}

// A clock that already matches to the second is not set. One that is off by ten minutes or by an
// hour is set.
TEST_F(ToolsTimeClient, AClockThatIsRightIsLeftAlone) {
  const DaytimeServer server("02:25:36 PM 12/03/2005");
  UsePort(server.port());
  clock.current = Moment(2005, 12, 3, 14, 25, 36);
  EXPECT_EQ(GETSERVERTIME("127.0.0.1", 2000), 0);
  EXPECT_TRUE(clock.settings.empty());
  // Wrong by exactly ten minutes, or by an hour: set all the same.
  for (const plat::DateParts wrong : {Moment(2005, 12, 3, 14, 15, 36), Moment(2005, 12, 3, 13, 25, 36)}) {
    clock.current = wrong;
    clock.settings.clear();
    EXPECT_EQ(GETSERVERTIME("127.0.0.1", 2000), 0);
    ASSERT_EQ(clock.settings.size(), 1u);
    EXPECT_EQ(Text(clock.settings[0]), "2005-12-03 14:25:36");
  }
}

// Each bad field gives its own negative code and a prompt of the reply, " - Invalid <field>" and
// the value read. Values are shown with a blank in place of a plus sign, as in "Hour  24" against
// "Hour -5". The PM case is traced as 13 plus 12, which gives the reported hour 25. Numbers too
// large to read are reported as 1000000000. The date 02/29/2100 fails because 2100 is no leap
// year.
TEST_F(ToolsTimeClient, BadAndHostileRepliesAreRefusedWithTheQuestion) {
  const std::string huge(1024, '9');
  struct Case {
    std::string reply;
    int32_t code;
    std::string message;  // before the question
  };
  const Case cases[] = {
      {"10:61:00 AM 06/15/2005", -4, "10:61:00 AM 06/15/2005 - Invalid Minute  61"},
      {"24:00:00 XX 06/15/2005", -3, "24:00:00 XX 06/15/2005 - Invalid Hour  24"},
      {"13:00:00 PM 06/15/2005", -3, "13:00:00 PM 06/15/2005 - Invalid Hour  25"},
      {"-5:00:00 AM 06/15/2005", -3, "-5:00:00 AM 06/15/2005 - Invalid Hour -5"},
      {"10:00:60 AM 06/15/2005", -5, "10:00:60 AM 06/15/2005 - Invalid Seconds  60"},
      {"10:00:00 AM 13/01/2005", -6, "10:00:00 AM 13/01/2005 - Invalid Month  13"},
      {"10:00:00 AM 02/30/2005", -7, "10:00:00 AM 02/30/2005 - Invalid Day  30"},
      {"10:00:00 AM 02/29/2100", -7, "10:00:00 AM 02/29/2100 - Invalid Day  29"},
      {"10:00:00 AM 06/15/2002", -8, "10:00:00 AM 06/15/2002 - Invalid Year  2002"},
      {"10:00:00 AM 06/15/10000", -8, "10:00:00 AM 06/15/10000 - Invalid Year  10000"},
      {"10:00:00", -6, "10:00:00 - Invalid Month  0"},  // missing fields read as 0
      {"99999999999999999999999999:00:00 AM 1/1/2005", -3,
       "99999999999999999999999999:00:00 AM 1/1/2005 - Invalid Hour  1000000000"},
      {"1E999:00:00 AM 1/1/2005", -3, "1E999:00:00 AM 1/1/2005 - Invalid Hour  1000000000"},
      {"\0\0\0\0"s, -6, "\0\0\0\0 - Invalid Month  0"s},
      // only the first 1024 bytes are the reply
      {huge + "1:00:00 AM 1/1/2005", -3, huge + " - Invalid Hour  1000000000"},
  };
  for (const Case& c : cases) {
    const DaytimeServer server(c.reply);
    UsePort(server.port());
    // The single box is answered vbNo, which keeps the time function enabled for the next case.
    const auto boxes = test::BoxesDuring([&] { EXPECT_EQ(GETSERVERTIME("127.0.0.1", 2000), c.code) << c.message; }, 1,
                                         plat::vbNo);
    ASSERT_EQ(boxes.size(), 1u) << c.message;
    EXPECT_EQ(boxes[0].prompt, c.message + kQuestion);
    EXPECT_EQ(boxes[0].title, "TIME SERVER ERROR 127.0.0.1");
    EXPECT_EQ(boxes[0].style, kQuestionStyle);
  }
  // Across all the refused replies, nothing reached the clock.
  EXPECT_TRUE(clock.settings.empty());
}

// An unrecognised month word gets a plain OK box with its own title and code -7, instead of the
// Yes/No question.
TEST_F(ToolsTimeClient, AnUnknownMonthNameIsItsOwnMessage) {
  for (const std::string& reply : {"Tuesday, Mai 22, 2011 17:37:43"s, std::string(3000, 'x')}) {
    const DaytimeServer server(reply);
    UsePort(server.port());
    const auto boxes = test::BoxesDuring([&] { EXPECT_EQ(GETSERVERTIME("127.0.0.1", 2000), -7); }, 1);
    ASSERT_EQ(boxes.size(), 1u);
    // The 3000-byte reply has no recognisable month word, so the prompt names nothing after
    // "Invalid month ".
    EXPECT_EQ(boxes[0].prompt, reply[0] == 'T' ? "Invalid month Mai" : "Invalid month ");
    EXPECT_EQ(boxes[0].title, "GetServerTime Error");
    EXPECT_EQ(boxes[0].style, plat::vbOKOnly | plat::vbExclamation);
  }
  EXPECT_TRUE(clock.settings.empty());
}

// Each failure gives one Yes/No box titled with the server as passed in. The code and text depend
// on how the connection failed.
TEST_F(ToolsTimeClient, ConnectionFailures) {
  struct Case {
    const char* name;
    std::optional<DaytimeServer::Behaviour> behaviour;  // none: nobody listens
    std::string server;
    int32_t code;
    std::string message;
  };
  const Case cases[] = {
      {"closes without a word", DaytimeServer::kCloseAtOnce, "127.0.0.1", -2, "Server did not return a time"},
      {"says nothing", DaytimeServer::kSilent, "127.0.0.1", 24, "TCP ERROR Device timeout"},
      {"nobody listens", std::nullopt, "127.0.0.1", 57, "TCP ERROR Device I/O error"},
      {"no server named", DaytimeServer::kReply, "", 57, "TCP ERROR Device I/O error"},
      // The connection is waited for no longer than the reply.
      {"accepts nothing", DaytimeServer::kQueueFull, "127.0.0.1", 24, "TCP ERROR Device timeout"},
      // A name ends nowhere before its end: not the address before the NUL.
      {"a NUL in the name", DaytimeServer::kReply, "127.0.0.1\0.example"s, 57, "TCP ERROR Device I/O error"},
  };
  for (const Case& c : cases) {
    uint16_t port;
    std::optional<DaytimeServer> server;
    if (c.behaviour) {
      server.emplace("02:25:36 PM 12/03/2005", *c.behaviour);
      port = server->port();
    } else {
      // A port that was free a moment ago and has no listener.
      const DaytimeServer gone("");
      // gone is destroyed when this block ends, so by the time the client connects its port has no
      // listener.
      port = gone.port();
    }
    UsePort(port);
    const auto boxes =
        test::BoxesDuring([&] { EXPECT_EQ(GETSERVERTIME(c.server, 300), c.code) << c.name; }, 1, plat::vbNo);
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_EQ(boxes[0].prompt, c.message + kQuestion) << c.name;
    EXPECT_EQ(boxes[0].title, "TIME SERVER ERROR " + c.server) << c.name;
    // For the kReply cases the server name itself is unusable, being empty or containing a NUL. A
    // count of 0 shows that the client failed before connecting, not after reaching the listening
    // server.
    if (server && c.behaviour == DaytimeServer::kReply) { EXPECT_EQ(server->connections(), 0) << c.name; }
  }
  // A port setting that is no port.
  for (const char* port : {"0", "65536", "13.5", "x"}) {
    plat::SaveSetting("Settings", "Time Server Port", port);
    const auto boxes = test::BoxesDuring([&] { EXPECT_EQ(GETSERVERTIME("127.0.0.1", 300), 57) << port; }, 1, plat::vbNo);
    EXPECT_EQ(boxes.size(), 1u);
  }
}

// An empty server argument makes the client take the "Time Server" setting. One connection shows
// that it reached this server.
TEST_F(ToolsTimeClient, TheServerSettingStandsInForAMissingServer) {
  const DaytimeServer server("02:25:36 PM 12/03/2005");
  UsePort(server.port());
  plat::SaveSetting("Settings", "Time Server", "127.0.0.1");
  EXPECT_EQ(GETSERVERTIME("", 2000), 0);
  EXPECT_EQ(server.connections(), 1);
}

// The scripted clock fails with EPERM. The client reports code 70 with the system's text for that
// error, and the clock keeps its starting time.
TEST_F(ToolsTimeClient, ARefusalToSetTheClockIsAFailure) {
  const DaytimeServer server("02:25:36 PM 12/03/2005");
  UsePort(server.port());
  clock.refuseWith = EPERM;
  const auto boxes = test::BoxesDuring([&] { EXPECT_EQ(GETSERVERTIME("127.0.0.1", 2000), 70); }, 1, plat::vbNo);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].prompt, std::string("The computer's clock was not set - Permission denied") + kQuestion);
  EXPECT_EQ(Text(clock.current), "2001-01-01 00:00:00");
}

// The first two queries still connect, even the one answered Yes. From then on a query returns -1
// at once, with no box and no connection.
TEST_F(ToolsTimeClient, YesSwitchesTheFunctionOffUntilTheLibraryIsUnloaded) {
  const DaytimeServer server("", DaytimeServer::kCloseAtOnce);
  UsePort(server.port());
  auto boxes = test::BoxesDuring([&] { EXPECT_EQ(GETSERVERTIME("127.0.0.1", 2000), -2); }, 1, plat::vbNo);
  EXPECT_EQ(boxes.size(), 1u);
  boxes = test::BoxesDuring([&] { EXPECT_EQ(GETSERVERTIME("127.0.0.1", 2000), -2); }, 1, plat::vbYes);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(server.connections(), 2);
  boxes = test::BoxesDuring([&] { EXPECT_EQ(GETSERVERTIME("127.0.0.1", 2000), -1); }, 0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(server.connections(), 2);  // no connection made
}

}  // namespace
}  // namespace bym
