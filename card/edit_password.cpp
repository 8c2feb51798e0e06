#include "card/edit_password.h"

#include <sodium.h>

#include <cstring>

namespace vardelo {
namespace {

// libsodium must be set up once before its first use; false when it cannot be.
bool sodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Bytes libsodium may read: an empty view may have no address.
const char* bytesOf(std::string_view text) { return text.empty() ? "" : text.data(); }

// The hash in the zero-ended buffer libsodium reads; false when it does not fit, or holds a
// zero that would end it early (libsodium would check a shorter text than the setting).
bool copyHash(std::string_view hash, char (&buffer)[crypto_pwhash_STRBYTES]) {
  if (hash.empty() || hash.size() >= sizeof buffer || hash.find('\0') != std::string_view::npos)
    return false;
  std::memset(buffer, 0, sizeof buffer);
  std::memcpy(buffer, hash.data(), hash.size());
  return true;
}

}  // namespace

PasswordCheck checkPassword(std::string_view hash, std::string_view typed) {
  char buffer[crypto_pwhash_STRBYTES];
  if (!sodiumReady() || !copyHash(hash, buffer)) return PasswordCheck::Unusable;
  // -1 means the text is no hash libsodium can read; 0 and 1 only say whether its costs
  // are today's, which does not matter to a check.
  if (crypto_pwhash_str_needs_rehash(buffer, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                     crypto_pwhash_MEMLIMIT_INTERACTIVE) == -1)
    return PasswordCheck::Unusable;
  return crypto_pwhash_str_verify(buffer, bytesOf(typed), typed.size()) == 0
             ? PasswordCheck::Matches
             : PasswordCheck::Differs;
}

Status hashPassword(std::string_view password, std::string& hash, HashCost cost) {
  const Status failed = Status::failure("cannot make the hash of the password");
  if (!sodiumReady()) return failed;
  const bool least = cost == HashCost::Least;
  const unsigned long long operations =
      least ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  const size_t memory = least ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  char buffer[crypto_pwhash_STRBYTES] = {};
  if (crypto_pwhash_str(buffer, bytesOf(password), password.size(), operations, memory) != 0)
    return failed;
  hash = buffer;
  return Status::success();
}

}  // namespace vardelo
