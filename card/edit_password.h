#pragma once

#include <string>
#include <string_view>

#include "system/status.h"

namespace vardelo {

// The setting of vardelo.conf that holds the edit password's hash, never the password.
inline constexpr const char* kEditPasswordSetting = "edit-password";

// What a typed text is to the edit password's hash.
enum class PasswordCheck {
  Matches,  // the same characters, letter case and length
  Differs,
  Unusable,  // the setting is no hash that can be checked: it is damaged or hand-made
};

// Whether typed, byte for byte, is the password the hash was made from.
PasswordCheck checkPassword(std::string_view hash, std::string_view typed);

// The work a new hash costs. Interactive protects the password; Least protects nothing and
// serves only where many checks must be quick, as in tests.
enum class HashCost { Interactive, Least };

// Puts into hash a new Argon2id hash of password, with a fresh salt.
Status hashPassword(std::string_view password, std::string& hash,
                    HashCost cost = HashCost::Interactive);

}  // namespace vardelo
