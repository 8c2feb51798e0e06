#pragma once

#include <cstdlib>
#include <string>

#include "card/edit_password.h"
#include "window/card_window.h"

namespace vardelo::test {

inline constexpr const char* kEditPassword = "kestrin";

// The settings a card window runs with in tests: the delivered codec key and edit password,
// the password behind a hash that is quick to check.
inline CardWindowSettings windowSettings(const std::string& source = "vardelo.conf") {
  static const std::string hash = [] {
    std::string made;
    if (!hashPassword(kEditPassword, made, HashCost::Least).ok()) std::abort();
    return made;
  }();
  return {ansi("§5"), hash, ansi(source)};
}

}  // namespace vardelo::test
