#pragma once
// Password hashes for credentials kept in settings files: PBKDF2 with HMAC-SHA-256 (RFC 8018),
// a salt per credential and a count of iterations that makes guessing slow. A stored credential
// is one line of text:
//
//   pbkdf2-sha256$<iterations>$<salt in base64>$<derived key in base64>
//
// (scripts/supervisor-credential writes such lines with Python's hashlib).
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// The derived key of `length` bytes.
std::string Pbkdf2HmacSha256(std::string_view password, std::string_view salt, uint32_t iterations, size_t length);

// True when `password` is the one the stored credential was made from. A credential that is not
// in the form above, has a key shorter than 16 bytes or asks for more iterations than
// kMaxPasswordIterations matches no password.
bool PasswordMatches(std::string_view stored, std::string_view password);

inline constexpr uint32_t kMaxPasswordIterations = 10'000'000;

}  // namespace plat
