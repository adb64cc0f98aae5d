// A program with one deliberate fault, named on its command line. The sanitized build's tests run
// it to show that each kind of fault is found and that a finding fails the test it occurs in.
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/runtime/toolusage.h"

namespace {
// Kept in a global the optimiser must honour, so the faults below are not folded away.
int* volatile kept = nullptr;
volatile int four = 4;
volatile int largest = INT_MAX;
volatile double huge = 1e30;
volatile int result = 0;
}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> status =
          plat::UsageAsked(argc, argv, "usage: bym-sanitizer-faults heap-overflow|signed-overflow|cast-overflow|leak"))
    return *status;
  const std::string fault = argc > 1 ? argv[1] : "";
  if (fault == "heap-overflow") {
    kept = new int[four];
    kept[four] = 1;
    delete[] kept;
    return 0;
  }
  if (fault == "signed-overflow") {
    result = largest + 1;
    return 0;
  }
  if (fault == "cast-overflow") {
    result = static_cast<int>(huge);
    return 0;
  }
  if (fault == "leak") {
    kept = new int[four];
    kept = nullptr;
    return 0;
  }
  return 2;
}
