/*
 * Checks stored credentials. PasswordMatches splits the stored line and checks each field. It then
 * derives a key with the stored salt and iteration count, sized to the stored key, and compares
 * the two in constant time.
 */
#include "platform/runtime/passwordhash.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include <vector>

namespace plat {
namespace {

QByteArray Bytes(std::string_view text) { return QByteArray(text.data(), static_cast<qsizetype>(text.size())); }

// Empty parts are kept, so "a$$b" gives three parts and text without a separator gives one; a
// missing or extra field changes the count.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

bool Base64(std::string_view text, QByteArray& bytes) {
  // With AbortOnBase64DecodingErrors, any character outside base64 fails the decode instead of
  // being skipped.
  const auto decoded = QByteArray::fromBase64Encoding(Bytes(text), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return false;
  bytes = *decoded;
  return true;
}

// Compares all of both, so the time taken says nothing about where they differ.
bool SameBytes(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (qsizetype k = 0; k < a.size(); ++k) difference |= static_cast<unsigned char>(a[k] ^ b[k]);
  return difference == 0;
}

}  // namespace

std::string Pbkdf2HmacSha256(std::string_view password, std::string_view salt, uint32_t iterations, size_t length) {
  const QByteArray key = Bytes(password);
  QMessageAuthenticationCode mac(QCryptographicHash::Sha256, key);
  std::string derived;
  // Each block is one HMAC-SHA-256 output (32 bytes) keyed on 1-based big-endian block numbers.
  // For length 40, blocks 1 and 2 give 64 bytes and resize keeps 40; a length of 0 runs no block.
  for (uint32_t block = 1; derived.size() < length; ++block) {
    const char index[4] = {static_cast<char>(block >> 24), static_cast<char>(block >> 16), static_cast<char>(block >> 8),
                           static_cast<char>(block)};
    mac.reset();
    mac.addData(Bytes(salt));
    mac.addData(index, 4);
    QByteArray u = mac.result();
    QByteArray t = u;
    // Runs iterations - 1 more HMACs, each over the previous output, XOR-ing each into t; with
    // iterations 1, t is the first output alone.
    for (uint32_t k = 1; k < iterations; ++k) {
      mac.reset();
      mac.addData(u);
      u = mac.result();
      for (qsizetype b = 0; b < t.size(); ++b) t[b] = static_cast<char>(t[b] ^ u[b]);
    }
    derived.append(t.constData(), static_cast<size_t>(t.size()));
  }
  derived.resize(length);
  return derived;
}

bool PasswordMatches(std::string_view stored, std::string_view password) {
  const std::vector<std::string_view> parts = Split(stored, '$');
  if (parts.size() != 4 || parts[0] != "pbkdf2-sha256") return false;
  const std::string_view count = parts[1];
  // Nine digits at most keeps the count below 10^9, so stoul cannot throw and the cast loses
  // nothing before the range check.
  if (count.empty() || count.size() > 9 || count.find_first_not_of("0123456789") != std::string_view::npos) return false;
  const auto iterations = static_cast<uint32_t>(std::stoul(std::string(count)));
  if (iterations < 1 || iterations > kMaxPasswordIterations) return false;
  QByteArray salt, key;
  if (!Base64(parts[2], salt) || !Base64(parts[3], key) || salt.isEmpty() || key.size() < 16) return false;
  // Deriving exactly key.size() bytes makes the lengths equal whenever the password is right.
  const std::string derived =
      Pbkdf2HmacSha256(password, std::string_view(salt.constData(), static_cast<size_t>(salt.size())), iterations,
                       static_cast<size_t>(key.size()));
  return SameBytes(Bytes(derived), key);
}

}  // namespace plat
