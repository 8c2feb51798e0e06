/*
 * Runs one sync of a card file with a CardDAV server and reports on it. The password is settled
 * first, then syncCardFile does the work while its callback drives the progress bar. Afterwards
 * the bar is cleared, the cards left out are listed and a summary line closes the report.
 */
#include "cli/sync_command.h"

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "carddav/card_sync.h"
#include "cli/commands.h"
#include "cli/progress_bar.h"
#include "cli/secret_input.h"
#include "cli/secret_store.h"
#include "cli/standard_streams.h"

namespace vardelo::cli {
namespace {

// Why a card was left out, as the report says it.
std::string why(const SyncOutcome& outcome) {
  // The detail, when there is one, follows the reason: "the server did not take it: too large".
  std::string said;
  switch (outcome.why) {
    case SyncLeftOut::Unreadable:
      said = "the server's vCard cannot be a card";
      break;
    case SyncLeftOut::NameTaken:
      said = "another card of the server has that name";
      break;
    case SyncLeftOut::FileFull:
      said = "the card file holds 32767 cards, the most it can";
      break;
    case SyncLeftOut::Refused:
      said = "the server did not take it";
      break;
  }
  return outcome.detail.empty() ? said : said + ": " + outcome.detail;
}

std::string harmless(std::string_view text) {
  std::string shown;
  return appendHarmless(shown, text);
}

// The password to give the server, or why there is none to give.
Status passwordFor(const Request& request, SecretText& password) {
  // Sources are tried in order: standard input when asked for, the secret store, then a prompt.
  // Without a user an empty password counts as success, and the sync goes on with it.
  const std::string user = request.user.value_or("");
  if (request.passwordStdin) return readLine(password.text());
  password.text() = storedPassword(request.url, user);
  if (!password.text().empty() || user.empty()) return Status::success();
  if (!::isatty(STDIN_FILENO))
    return Status::failure("no password for " + user +
                           ": none is in the secret store, and standard input is no terminal; "
                           "give it with --password-stdin");
  // The echo goes off before the prompt appears and stays off until readLine has returned, as echo
  // lives to the end of the function.
  const EchoOff echo;
  if (!echo.off()) return Status::failure("cannot turn off the echo of the terminal");
  std::fprintf(stderr, "Password for %s at %s: ", harmless(user).c_str(),
               harmless(request.url).c_str());
  return readLine(password.text());
}

}  // namespace

int runSync(const Request& request) {
  SecretText password;
  if (const Status got = passwordFor(request, password); !got.ok()) {
    complain(got.reason());
    return kUsage;
  }
  SyncRequest sync{.cardFile = request.file,
                   .url = request.url,
                   .user = request.user.value_or(""),
                   .password = password.text(),
                   .key = *request.key};
  // The total is known only from the first progress call, so the bar is made there; it stays empty
  // if no call comes.
  std::optional<ProgressBar> bar;
  const SyncReport report = syncCardFile(sync, [&bar](size_t done, size_t total) {
    if (!bar) bar.emplace(total);
    bar->show(done);
  });
  // SecretText wipes only its own text, so the password held in sync is wiped here, before the
  // outcome is looked at and on failure too.
  explicit_bzero(sync.password.data(), sync.password.size());
  // Clears the line before any message is written, or the text would run on from the bar.
  if (bar) bar->clear();
  const std::string file = toUtf8(request.file);
  if (!report.status.ok()) {
    complain("cannot sync " + file + " with " + harmless(request.url) + ": " +
             report.status.reason() + "; " + file + " is left as it was");
    return kFailure;
  }
  Complaints lines;
  for (const SyncOutcome& outcome : report.leftOut)
    lines.add("card \"" + harmless(outcome.name) + "\" is left out: " + why(outcome));
  // complain writes directly, so the held lines must go out first for the summary to come last.
  lines.flush();
  complain("sent " + std::to_string(report.sent) + ", received " + std::to_string(report.received) +
           ", merged " + std::to_string(report.merged) +
           (report.leftOut.empty() ? "" : ", left out " + std::to_string(report.leftOut.size())));
  // One card left out is enough for kFailure, even though the sync itself went through: "sent 3,
  // received 2, merged 1, left out 1" ends that way.
  return report.leftOut.empty() ? kSuccess : kFailure;
}

}  // namespace vardelo::cli
