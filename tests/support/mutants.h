#pragma once
// Damage done to a good file with a fixed seed, the same on every run: what the mutation tests
// share. A random stream of its own, so one test's mutants do not depend on another's.
#include <cstdint>
#include <random>
#include <string>

namespace bym::test {

class Mutants {
public:
  explicit Mutants(uint32_t seed) : random_(seed) {}

  // A number from 0 to n - 1.
  size_t Below(size_t n) { return static_cast<size_t>(random_() % n); }

  // `bytes` cut short at a place of their own; `at` is where.
  std::string Cut(const std::string& bytes, size_t& at) {
    at = Below(bytes.size());
    return bytes.substr(0, at);
  }

  // `bytes` with one to eight of them changed.
  std::string Flipped(std::string bytes) {
    const size_t flips = 1 + Below(8);
    for (size_t f = 0; f < flips; ++f) bytes[Below(bytes.size())] ^= static_cast<char>(1 + Below(255));
    return bytes;
  }

private:
  std::mt19937 random_;
};

}  // namespace bym::test
