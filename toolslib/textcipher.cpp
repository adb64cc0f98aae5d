// The text cipher: the PC1 stream cipher with a 128-bit key, its output written as the letters
// "a" to "p", two per byte, so it can be stored wherever plain text is allowed.
//
// This is obfuscation, not protection. PC1 is a small cipher from the 1990s with known
// weaknesses, the key is whatever short text the caller passes, and nothing detects a changed
// or truncated text. It stays exactly as it is because files and peer programs hold texts
// enciphered with it; anything that must stay secret needs a real cipher, not this one.
#include <cstdint>
#include <string>
#include <string_view>

#include "toolslib/libsupport.h"
#include "toolslib/zorylttools01.h"

namespace zortools {
namespace {

// The cipher state. It is set up afresh at the start of every call, so no call depends on an
// earlier one; it is module-wide only so that two calls must not overlap.
uint8_t CipherKey[16];
uint16_t CipherWords[8];
uint16_t CipherSum, CipherCarry;
int CipherIndex;

void SetUp(std::string_view key) {
  for (uint8_t& k : CipherKey) k = 0;
  for (uint16_t& w : CipherWords) w = 0;
  CipherSum = CipherCarry = 0;
  CipherIndex = 0;
  // The key holds 16 bytes: a shorter key text is padded with zero bytes, a longer one cut.
  for (size_t k = 0; k < key.size() && k < 16; ++k) CipherKey[k] = static_cast<uint8_t>(key[k]);
}

// One keystream step on word CipherIndex; all arithmetic modulo 65536.
uint16_t CIPHERSTEP() {
  const int i = CipherIndex;
  const uint16_t w = CipherWords[i];
  const auto t = static_cast<uint16_t>((i + CipherSum) * 20021u);
  const auto u = static_cast<uint16_t>(w * 346u);
  CipherSum = static_cast<uint16_t>(CipherCarry + t + u);
  CipherCarry = u;
  CipherWords[i] = static_cast<uint16_t>(w * 20021u + 1u);
  CipherIndex = i + 1;
  return CipherSum ^ CipherWords[i];
}

// The keystream value of one byte, from all eight words.
uint16_t CIPHERROUND() {
  const auto keyWord = [](int j) { return static_cast<uint16_t>(CipherKey[2 * j] << 8 | CipherKey[2 * j + 1]); };
  CipherWords[0] = keyWord(0);
  uint16_t value = CIPHERSTEP();
  for (int j = 1; j < 8; ++j) {
    CipherWords[j] = CipherWords[j - 1] ^ keyWord(j);
    value ^= CIPHERSTEP();
  }
  CipherIndex = 0;
  return value;
}

uint8_t Mask(uint16_t v) { return static_cast<uint8_t>((v >> 8) ^ (v & 0xFF)); }

void MixIntoKey(uint8_t plain) {
  for (uint8_t& k : CipherKey) k ^= plain;
}

std::string Encrypt(std::string_view key, std::string_view text) {
  SetUp(key);
  std::string out;
  out.reserve(text.size() * 2);
  for (const char ch : text) {
    const auto plain = static_cast<uint8_t>(ch);
    const uint8_t mask = Mask(CIPHERROUND());
    MixIntoKey(plain);
    const auto c = static_cast<uint8_t>(plain ^ mask);
    out += static_cast<char>('a' + (c >> 4));
    out += static_cast<char>('a' + (c & 15));
  }
  return out;
}

std::string Decrypt(std::string_view key, std::string_view text) {
  SetUp(key);
  std::string out;
  out.reserve(text.size() / 2 + 1);
  for (size_t k = 0; k < text.size(); k += 2) {
    // A text of odd length uses its last letter as both letters of the last pair. Letters
    // outside "a" to "p" come from no enciphered text; only the low eight bits of the pair count.
    const int first = static_cast<unsigned char>(text[k]) - 'a';
    const int second = static_cast<unsigned char>(k + 1 < text.size() ? text[k + 1] : text[k]) - 'a';
    const auto c = static_cast<uint8_t>(first * 16 + second);
    const auto plain = static_cast<uint8_t>(c ^ Mask(CIPHERROUND()));
    MixIntoKey(plain);
    out += static_cast<char>(plain);
  }
  return out;
}

}  // namespace
}  // namespace zortools

using namespace zortools;

extern "C" {

plat::BSTR ENCRYPT(plat::BSTR* key, plat::BSTR* text) {
  return Guarded<plat::BSTR>(nullptr, [&] { return Result(Encrypt(Text(key), Text(text))); });
}

plat::BSTR DECRYPT(plat::BSTR* key, plat::BSTR* encipheredText) {
  return Guarded<plat::BSTR>(nullptr, [&] { return Result(Decrypt(Text(key), Text(encipheredText))); });
}

}  // extern "C"
