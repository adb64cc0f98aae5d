#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/runtime/runtimeerror.h"

namespace bym::test {

std::string MakeTempFolder(const std::string& name) {
  static int counter = 0;
  const std::string path = ScratchFolder() + "/" + name + "-" + std::to_string(++counter);
  std::filesystem::create_directories(path);
  return path;
}

int ErrorOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const plat::RuntimeError& e) {
    return e.number();
  }
  return 0;
}

bool EndToEndSkipped() {
  const char* skip = std::getenv("BAYMORA_SKIP_END_TO_END");
  return skip && std::strcmp(skip, "1") == 0;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void WithFileSizeLimit(size_t bytes, const std::function<void()>& body) {
  // A write past the limit would otherwise end the process with SIGXFSZ.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limit{static_cast<rlim_t>(bytes), saved.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  struct Lift {
    rlimit saved;
    ~Lift() { ::setrlimit(RLIMIT_FSIZE, &saved); }
  } lift{saved};
  body();
}

}  // namespace bym::test
