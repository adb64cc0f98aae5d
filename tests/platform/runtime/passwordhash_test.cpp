// Password hashes: the derived keys of the published PBKDF2-HMAC-SHA256 test vectors and of
// Python's hashlib, and stored credentials that match or are refused.
#include <gtest/gtest.h>

#include <QByteArray>

#include <string>

#include "platform/runtime/passwordhash.h"

namespace plat {
namespace {

using namespace std::string_literals;

// Hex gives the bytes as hex digits, so a derived key can be compared as text with an expected
// vector; the size is passed explicitly so that NUL bytes inside the string are kept.
std::string Hex(const std::string& bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toHex().toStdString();
}

// Base64 encodes the raw salt and key as a stored credential holds them; it keeps NUL and 0xFF
// bytes by the same explicit size.
std::string Base64(const std::string& bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toBase64().toStdString();
}

TEST(PasswordHash, DerivedKeys) {
  struct Case {
    std::string password, salt;
    uint32_t iterations;
    size_t length;
    const char* expected;
  };
  // Lengths are in bytes: 40 is one 32-byte block of SHA-256 output plus 8 bytes of a second, and
  // the "s" literals keep the NUL inside "pass\0word" and "sa\0lt", which a plain C string would
  // cut short.
  const Case cases[] = {
      // RFC 7914, section 11
      {"passwd", "salt", 1, 64,
       "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
      {"Password", "NaCl", 80000, 64,
       "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
      // Python's hashlib.pbkdf2_hmac: a key of one and a quarter blocks, NUL bytes
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
       "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
      {"pass\0word"s, "sa\0lt"s, 4096, 16, "89b69d0516f829893c696226650a8687"},
  };
  for (const Case& c : cases) {
    // Streaming the password names the failing case in the test output.
    EXPECT_EQ(Hex(Pbkdf2HmacSha256(c.password, c.salt, c.iterations, c.length)), c.expected) << c.password;
  }
}

TEST(PasswordHash, StoredCredentials) {
  const std::string salt = "\x01\x02 salt \xFF"s;
  const std::string key = Pbkdf2HmacSha256("secret", salt, 1000, 32);
  // A stored credential is four parts joined by '$': method, iteration count, base64 salt and
  // base64 key, here for the salt "\x01\x02 salt \xFF" and 1000 iterations.
  const std::string stored = "pbkdf2-sha256$1000$" + Base64(salt) + "$" + Base64(key);
  EXPECT_TRUE(PasswordMatches(stored, "secret"));

  struct Case {
    const char* what;
    std::string stored, password;
  };
  // Each refused case changes one part of the stored form or the password, such as the key cut to
  // 15 of its 32 bytes, a count of 0 or of 10000001, or a fifth part, so a refusal shows that that
  // part alone is checked.
  const Case refused[] = {
      {"another password", stored, "Secret"},
      {"the empty password", stored, ""},
      {"another count", "pbkdf2-sha256$999$" + Base64(salt) + "$" + Base64(key), "secret"},
      {"another salt", "pbkdf2-sha256$1000$" + Base64("salt") + "$" + Base64(key), "secret"},
      {"another method", "pbkdf2-sha1$1000$" + Base64(salt) + "$" + Base64(key), "secret"},
      {"a key too short", "pbkdf2-sha256$1000$" + Base64(salt) + "$" + Base64(key.substr(0, 15)), "secret"},
      {"no salt", "pbkdf2-sha256$1000$$" + Base64(key), "secret"},
      {"no iterations", "pbkdf2-sha256$0$" + Base64(salt) + "$" + Base64(key), "secret"},
      {"too many iterations", "pbkdf2-sha256$10000001$" + Base64(salt) + "$" + Base64(key), "secret"},
      {"a count that is no number", "pbkdf2-sha256$1e3$" + Base64(salt) + "$" + Base64(key), "secret"},
      {"bad base64", "pbkdf2-sha256$1000$" + Base64(salt) + "$" + Base64(key) + "!", "secret"},
      {"a part too many", stored + "$", "secret"},
      {"the password itself", "secret", "secret"},
      {"nothing", "", ""},
  };
  for (const Case& c : refused) EXPECT_FALSE(PasswordMatches(c.stored, c.password)) << c.what;
}

}  // namespace
}  // namespace plat
