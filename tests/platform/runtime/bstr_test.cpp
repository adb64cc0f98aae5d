#include "platform/runtime/bstr.h"

#include <gtest/gtest.h>

#include <utility>

namespace plat {
namespace {

using namespace std::string_literals;

TEST(BStr, HoldsAnyBytesWithTheirLength) {
  const std::string bytes = "a\0b\xFF"s;
  BSTR s = NewBStr(bytes);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SysStringByteLen(s), 4u);
  EXPECT_EQ(BStrView(s), bytes);
  EXPECT_EQ(s[4], '\0');  // terminated as well
  SysFreeString(s);

  BSTR zeros = SysAllocStringByteLen(nullptr, 3);
  EXPECT_EQ(BStrView(zeros), "\0\0\0"s);
  SysFreeString(zeros);

  // A null string is the empty text.
  EXPECT_EQ(SysStringByteLen(nullptr), 0u);
  EXPECT_EQ(BStrView(nullptr), "");
  SysFreeString(nullptr);
}

// A callee that replaces its caller's string, as the library may do with an argument.
void Replace(BSTR* argument, const std::string& with) {
  SysFreeString(*argument);
  *argument = NewBStr(with);
}

TEST(BStr, AnOwnerTakesOverWhatTheCalleeLeftInItsVariable) {
  BStr owned("before");
  Replace(owned.ref(), "after, and longer");
  EXPECT_EQ(owned.str(), "after, and longer");

  BStr adopted = BStr::Adopt(NewBStr("result"));
  BStr moved = std::move(adopted);
  EXPECT_EQ(adopted.get(), nullptr);
  EXPECT_EQ(moved.view(), "result");
  moved = BStr("other");
  EXPECT_EQ(moved.view(), "other");
}

TEST(BStrDeathTest, FreeingAForeignPointerStopsAtOnce) {
  char notOurs[16] = {};
  EXPECT_DEATH(SysFreeString(notOurs + 8), "not a live string");
}

}  // namespace
}  // namespace plat
