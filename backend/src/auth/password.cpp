/*
 * Wraps libsodium for password hashing and random values. Each entry point calls ensure_sodium
 * first, so sodium_init runs once even across threads. Hashing and verification each hold a Slot,
 * so at most two Argon2id operations run at once and further callers block until one finishes.
 * random_token, sha256_hex and uuid_v4 return encoded random bytes or digests.
 */
#include "auth/password.hpp"

#include <sodium.h>

#include <mutex>
#include <semaphore>
#include <stdexcept>

#include "auth/jwt.hpp"

namespace auth {

namespace {
void ensure_sodium() {
  static std::once_flag once;
  // If sodium_init fails, the exception leaves the flag unset, so the next call tries again.
  std::call_once(once, [] {
    if (sodium_init() < 0) throw std::runtime_error("libsodium init failed");
  });
}
// Each hash takes 64 MiB and most of a core: bound how many run at once.
std::counting_semaphore<2> g_hash_slots(2);
struct Slot {
  Slot() { g_hash_slots.acquire(); }
  ~Slot() { g_hash_slots.release(); }
};
}  // namespace

std::string hash_password(std::string_view password) {
  ensure_sodium();
  char out[crypto_pwhash_STRBYTES];
  // The Slot is released when it goes out of scope, including when the throw below leaves the
  // function.
  Slot s;
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("password hashing ran out of memory");
  // out holds libsodium's NUL-terminated encoded string, which carries the algorithm, parameters
  // and salt that crypto_pwhash_str_verify later reads back.
  return out;
}

bool verify_password(const std::string& encoded, std::string_view password) {
  ensure_sodium();
  Slot s;
  return crypto_pwhash_str_verify(encoded.c_str(), password.data(), password.size()) == 0;
}

std::string random_token(size_t n) {
  ensure_sodium();
  std::string b(n, '\0');
  randombytes_buf(b.data(), n);
  // n random bytes give ceil(4n/3) characters; for example, 32 bytes give 43.
  return base64url_encode(b);
}

std::string sha256_hex(std::string_view data) {
  ensure_sodium();
  unsigned char h[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(h, reinterpret_cast<const unsigned char*>(data.data()), data.size());
  char hex[crypto_hash_sha256_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, h, sizeof h);
  // The result is 64 lowercase hex characters.
  return hex;
}

std::string uuid_v4() {
  ensure_sodium();
  unsigned char b[16];
  randombytes_buf(b, sizeof b);
  // These masks set the version nibble to 4 and the top two variant bits to binary 10.
  b[6] = (b[6] & 0x0f) | 0x40;
  b[8] = (b[8] & 0x3f) | 0x80;
  char out[37];
  std::snprintf(out, sizeof out,
                "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1], b[2],
                b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return out;
}

}  // namespace auth
