// A tools library with a single function, so the binding meets a library that lacks the rest.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) int16_t EXIST(char**) { return 7; }
