#pragma once

#include <string>

namespace vardelo::cli {

// The password the desktop's secret store (the Secret Service, through libsecret) keeps for
// an address book and user, as a person stored it with their keyring's tool under the
// attributes service "vardelo", url and user. Empty when there is none, or no store.
std::string storedPassword(const std::string& url, const std::string& user);

}  // namespace vardelo::cli
