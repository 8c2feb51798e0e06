#include "cli/set_password.h"

#include <string.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "card/edit_password.h"
#include "card/program_settings.h"
#include "cli/commands.h"
#include "cli/secret_input.h"

namespace vardelo::cli {
namespace {

// Ends the command: the reason, and that nothing was changed.
int refuse(const std::string& reason) {
  std::fprintf(stderr, "vardelo-cards: %s; the edit password is unchanged\n", reason.c_str());
  return kFailure;
}

// Puts into bytes the Windows-1256 form of typed, which the window checks against the hash.
// Fails, saying why, when typed cannot be the edit password.
Status windows1256Of(std::string_view typed, std::string& bytes) {
  if (typed.empty()) return Status::failure("the edit password may not be empty");
  std::optional<AnsiText> converted = fromUtf8(typed);
  if (!converted)
    return Status::failure(
        "the password has a character that Windows-1256 cannot hold, or is not UTF-8");
  bytes.assign(converted->bytes());
  explicit_bzero(converted->data(), converted->size());
  return Status::success();
}

// Asks for the password on the terminal twice, unseen, and puts its Windows-1256 form into
// bytes.
Status askTwice(std::string& bytes) {
  const EchoOff echo;
  if (!echo.off()) return Status::failure("cannot turn off the echo of the terminal");
  SecretText first, second;
  std::fputs("New edit password: ", stderr);
  if (Status read = readLine(first.text()); !read.ok()) return read;
  if (Status converted = windows1256Of(first.text(), bytes); !converted.ok()) return converted;
  std::fputs("Once more: ", stderr);
  if (Status read = readLine(second.text()); !read.ok()) return read;
  if (first.text() != second.text()) return Status::failure("the two passwords differ");
  return Status::success();
}

// Reads the password, from a terminal or else as one line, into bytes in Windows-1256.
Status readNewPassword(std::string& bytes) {
  if (::isatty(STDIN_FILENO)) return askTwice(bytes);
  SecretText line;
  if (Status read = readLine(line.text()); !read.ok()) return read;
  return windows1256Of(line.text(), bytes);
}

}  // namespace

int runSetPassword() {
  ProgramSettings settings = ProgramSettings::load();
  const std::string where = toUtf8(settings.path());
  // Saving over a file that could not be read would lose its other settings.
  if (!settings.status().ok())
    return refuse("cannot use " + where + ": " + settings.status().reason());

  SecretText bytes;
  if (const Status read = readNewPassword(bytes.text()); !read.ok()) return refuse(read.reason());
  std::string hash;
  if (const Status made = hashPassword(bytes.text(), hash); !made.ok())
    return refuse(made.reason());
  if (!settings.setValue(kEditPasswordSetting, hash))
    return refuse("the hash of the password cannot be stored");
  if (const Status saved = settings.save(); !saved.ok())
    return refuse("cannot write " + where + ": " + saved.reason());
  std::fprintf(stderr, "vardelo-cards: the edit password was changed in %s\n", where.c_str());
  return kSuccess;
}

}  // namespace vardelo::cli
