/*
 * Looks up one password in the desktop's secret store by its attributes and returns it as a
 * string, with a missing store, a failed lookup and no match all coming back as the empty string.
 */
#include "cli/secret_store.h"

#include <libsecret/secret.h>

#include <cstdlib>

namespace vardelo::cli {

std::string storedPassword(const std::string& url, const std::string& user) {
  // SECRET_SCHEMA_DONT_MATCH_NAME makes the lookup go by the attributes alone, so an item stored
  // under another schema name is found too.
  static const SecretSchema schema = {"org.vardelo.CardDAV",
                                      SECRET_SCHEMA_DONT_MATCH_NAME,
                                      {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {"url", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                      0,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr};
  // With no session bus there is no store to ask.
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) return {};
  // The name and value pairs end with nullptr. The call blocks until the store answers.
  GError* error = nullptr;
  gchar* found = secret_password_lookup_sync(&schema, nullptr, &error, "service", "vardelo", "url",
                                             url.c_str(), "user", user.c_str(), nullptr);
  if (error != nullptr) g_error_free(error);
  if (found == nullptr) return {};
  // Copied first, because secret_password_free wipes and frees the buffer found points to.
  std::string password(found);
  secret_password_free(found);
  return password;
}

}  // namespace vardelo::cli
