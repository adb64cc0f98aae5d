// The text cipher through the binding: known outputs, the exact inverse for any bytes, and the
// properties of the key.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/toolsbinding.h"

namespace bym {
namespace {

using namespace std::string_literals;

TEST(ToolsTextCipher, KnownTexts) {
  // Worked out separately from the cipher's description.
  struct Case {
    std::string key, text, enciphered;
  };
  const Case cases[] = {
      {"", "", ""},
      {"", "A", "cf"},
      {"", "Hello", "cmpnbbhihe"},
      {"Baymora", "Pallet racking 2024", "ocjnjfnnkmafjfgbdlfdhffdjbcnholmmgoddc"},
      {"0123456789ABCDEF", "\x00\xff\x80\x01"s, "odehebae"},
      {"0123456789ABCDEFGHIJ", "same as 16", "jahjgkmfkoljaeejmddg"},  // the key holds 16 bytes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ENCRYPT(c.key, c.text), c.enciphered) << "key «" << c.key << "»";
    EXPECT_EQ(DECRYPT(c.key, c.enciphered), c.text) << "key «" << c.key << "»";
  }
  EXPECT_EQ(ENCRYPT("0123456789ABCDEF", "same as 16"), ENCRYPT("0123456789ABCDEFGHIJ", "same as 16"));
}

TEST(ToolsTextCipher, DecryptIsTheInverseForAnyBytes) {
  std::mt19937 random(3);
  const std::string keys[] = {"", "k", "short key", "exactly16bytes!!", "a key longer than sixteen bytes", "\0\xFF\x80"s};
  for (const std::string& key : keys) {
    for (const size_t length : {0u, 1u, 2u, 17u, 300u}) {
      std::string text(length, ' ');
      for (char& c : text) c = static_cast<char>(random() & 0xFF);
      const std::string enciphered = ENCRYPT(key, text);
      ASSERT_EQ(enciphered.size(), 2 * text.size());
      EXPECT_EQ(enciphered.find_first_not_of("abcdefghijklmnop"), std::string::npos) << enciphered;
      EXPECT_EQ(DECRYPT(key, enciphered), text) << "key «" << key << "» length " << length;
      EXPECT_EQ(ENCRYPT(key, text), enciphered);  // no call depends on an earlier one
    }
  }
}

TEST(ToolsTextCipher, TheKey) {
  const std::string text = "The same text under several keys";
  // A short key is the same key padded with zero bytes.
  EXPECT_EQ(ENCRYPT("abc", text), ENCRYPT("abc\0\0\0\0\0\0\0\0\0\0\0\0\0"s, text));
  EXPECT_EQ(ENCRYPT("", text), ENCRYPT(std::string(16, '\0'), text));
  EXPECT_NE(ENCRYPT("abc", text), ENCRYPT("abd", text));
  // A wrong key gives bytes of no meaning, as many as there were.
  const std::string wrong = DECRYPT("abd", ENCRYPT("abc", text));
  EXPECT_EQ(wrong.size(), text.size());
  EXPECT_NE(wrong, text);

  // Each plain byte is mixed into the key: changing one byte changes its own pair and the pairs
  // after it, never those before.
  std::string changed = text;
  changed[10] ^= 1;
  const std::string a = ENCRYPT("abc", text), b = ENCRYPT("abc", changed);
  EXPECT_EQ(a.substr(0, 20), b.substr(0, 20));
  EXPECT_NE(a.substr(20, 2), b.substr(20, 2));
  int differentLater = 0;
  for (size_t k = 22; k < a.size(); k += 2) differentLater += a.substr(k, 2) != b.substr(k, 2);
  EXPECT_GT(differentLater, 10);
}

TEST(ToolsTextCipher, TextsNotMadeByEncrypt) {
  // An odd length uses its last letter twice.
  const std::string enciphered = ENCRYPT("key", "xy");
  EXPECT_EQ(DECRYPT("key", enciphered.substr(0, 3)), DECRYPT("key", enciphered.substr(0, 3) + enciphered[2]));
  EXPECT_EQ(DECRYPT("key", enciphered.substr(0, 3)).size(), 2u);
  // Other letters give a byte each pair and nothing worse.
  EXPECT_EQ(DECRYPT("key", "zz!!\xFF\xFF").size(), 3u);
  EXPECT_EQ(DECRYPT("key", ""), "");
}

}  // namespace
}  // namespace bym
