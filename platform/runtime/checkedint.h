#pragma once
// 16- and 32-bit whole numbers whose overflow is an error, never a wrap: a result outside the
// type's range raises run-time error 6 "Overflow"; whole-number division or Mod by zero raises
// error 11 "Division by zero". An Int16 meeting an Int32 widens to Int32. The counts stored in
// project files were worked with this arithmetic and must come out the same.
#include <compare>
#include <cstdint>
#include <limits>

#include "platform/runtime/runtimeerror.h"

namespace plat {

// `value` as a T, or error 6 when it does not fit.
template <typename T>
T CheckedNarrow(long long value) {
  if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) Raise(errOverflow);
  return static_cast<T>(value);
}

template <typename T>
class Checked {
public:
  constexpr Checked() = default;
  constexpr Checked(T v) : v_(v) {}  // NOLINT: a plain number converts implicitly
  template <typename U>
    requires(sizeof(U) < sizeof(T))
  constexpr Checked(Checked<U> other) : v_(other.value()) {}  // NOLINT: widening is implicit

  constexpr T value() const { return v_; }
  explicit constexpr operator T() const { return v_; }

  friend Checked operator+(Checked a, Checked b) { return CheckedNarrow<T>(static_cast<long long>(a.v_) + b.v_); }
  friend Checked operator-(Checked a, Checked b) { return CheckedNarrow<T>(static_cast<long long>(a.v_) - b.v_); }
  friend Checked operator*(Checked a, Checked b) { return CheckedNarrow<T>(static_cast<long long>(a.v_) * b.v_); }
  Checked operator-() const { return CheckedNarrow<T>(-static_cast<long long>(v_)); }
  // Whole-number division ("\"): truncates toward zero.
  friend Checked IntDiv(Checked a, Checked b) {
    if (b.v_ == 0) Raise(errDivisionByZero);
    return CheckedNarrow<T>(static_cast<long long>(a.v_) / b.v_);
  }
  friend Checked Mod(Checked a, Checked b) {
    if (b.v_ == 0) Raise(errDivisionByZero);
    return static_cast<T>(static_cast<long long>(a.v_) % b.v_);
  }
  Checked& operator+=(Checked o) { return *this = *this + o; }
  Checked& operator-=(Checked o) { return *this = *this - o; }
  Checked& operator*=(Checked o) { return *this = *this * o; }
  Checked& operator++() { return *this += 1; }
  Checked& operator--() { return *this -= 1; }

  friend constexpr bool operator==(Checked a, Checked b) { return a.v_ == b.v_; }
  friend constexpr auto operator<=>(Checked a, Checked b) { return a.v_ <=> b.v_; }

private:
  T v_ = 0;
};

using Int16 = Checked<int16_t>;
using Int32 = Checked<int32_t>;
// An Int16 meeting an Int32 converts to Int32 (the widening constructor), so mixed arithmetic
// is 32-bit.

}  // namespace plat
