/*
 * Checks that Int16 and Int32 arithmetic raises errOverflow at the exact edge of each width
 * instead of wrapping, using ErrorOf to catch the error number a lambda raises. It also checks
 * that mixed widths yield Int32, that IntDiv and Mod raise errDivisionByZero, and that
 * CheckedNarrow rejects out-of-range values.
 */
#include "platform/runtime/checkedint.h"

#include <gtest/gtest.h>

#include "tests/support/testsupport.h"

namespace plat {
namespace {

using bym::test::ErrorOf;

TEST(CheckedInt, SixteenBitArithmeticOverflowsAtItsEdges) {
  EXPECT_EQ((Int16(32766) + 1).value(), 32767);
  EXPECT_EQ(ErrorOf([] { Int16(32767) + 1; }), errOverflow);
  EXPECT_EQ((Int16(-32767) - 1).value(), -32768);
  EXPECT_EQ(ErrorOf([] { Int16(-32768) - 1; }), errOverflow);
  // -32768 has no positive counterpart in 16 bits, so negating it overflows.
  EXPECT_EQ(ErrorOf([] { -Int16(-32768); }), errOverflow);
  EXPECT_EQ(ErrorOf([] { Int16(200) * 200; }), errOverflow);
  // 181 * 181 = 32761 fits, while 200 * 200 = 40000 passes 32767.
  EXPECT_EQ((Int16(-181) * 181).value(), -32761);
  Int16 counter = 32767;
  EXPECT_EQ(ErrorOf([&] { ++counter; }), errOverflow);
  EXPECT_EQ(counter.value(), 32767);  // a failed statement leaves its target unchanged
}

TEST(CheckedInt, ThirtyTwoBitArithmetic) {
  EXPECT_EQ(ErrorOf([] { Int32(2147483647) + 1; }), errOverflow);
  EXPECT_EQ(ErrorOf([] { Int32(-2147483647 - 1) - 1; }), errOverflow);
  // 46340² = 2147395600 fits; 46341² = 2147488281 passes 2147483647.
  EXPECT_EQ((Int32(46340) * 46340).value(), 2147395600);
  EXPECT_EQ(ErrorOf([] { Int32(46341) * 46341; }), errOverflow);
}

TEST(CheckedInt, MixedWidthsWidenTo32Bits) {
  // 32767 + 1 would overflow in Int16, but a mixed sum is computed as Int32.
  const Int32 sum = Int16(32767) + Int32(1);
  EXPECT_EQ(sum.value(), 32768);
  EXPECT_EQ((Int32(70000) - Int16(5)).value(), 69995);
}

TEST(CheckedInt, WholeNumberDivisionAndMod) {
  // Division truncates toward zero (-7 / 2 = -3), and Mod takes the dividend's sign (-7 mod 2 =
  // -1).
  EXPECT_EQ(IntDiv(Int16(-7), Int16(2)).value(), -3);
  EXPECT_EQ(Mod(Int16(-7), Int16(2)).value(), -1);
  EXPECT_EQ(ErrorOf([] { IntDiv(Int16(7), Int16(0)); }), errDivisionByZero);
  EXPECT_EQ(ErrorOf([] { Mod(Int32(7), Int32(0)); }), errDivisionByZero);
  // -32768 / -1 = 32768 does not fit in 16 bits.
  EXPECT_EQ(ErrorOf([] { IntDiv(Int16(-32768), Int16(-1)); }), errOverflow);
}

TEST(CheckedInt, NarrowingChecksTheRange) {
  EXPECT_EQ(CheckedNarrow<int16_t>(-32768), -32768);
  EXPECT_EQ(ErrorOf([] { CheckedNarrow<int16_t>(32768); }), errOverflow);
}

}  // namespace
}  // namespace plat
