// The sync from the file menu: the card file with one CardDAV address book, both ways. The
// address and the user name are asked once and kept in the program settings; the password
// is asked at every sync and kept nowhere.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>

#include "card/program_settings.h"
#include "carddav/card_sync.h"
#include "carddav/http_session.h"
#include "text/ascii.h"
#include "window/card_window.h"
#include "window/sync_report.h"

namespace vardelo {
namespace {

constexpr const char* kSyncTitle = "مزامنة مع دفتر العناوين";
constexpr const char* kSyncAddressSetting = "sync-url";
constexpr const char* kSyncUserSetting = "sync-user";

// How often the progress box is told how far the sync has come, and lets the window be
// painted, while it waits.
constexpr std::chrono::milliseconds kProgressEvery{50};

// Whether an address can be an address book's: http or https, to a server it names, with
// no blank or control character in it.
bool isWebAddress(std::string_view url) {
  const size_t server = url.starts_with("https://") ? 8 : url.starts_with("http://") ? 7 : 0;
  return server > 0 && url.size() > server && std::none_of(url.begin(), url.end(), [](char c) {
           return static_cast<unsigned char>(c) <= ' ' || c == '\x7F';
         });
}

// The address with its scheme in small letters, as the sync takes it: "HTTPS://" is typed
// too.
std::string withSmallScheme(std::string url) {
  const size_t scheme = url.find("://");
  if (scheme != std::string::npos)
    std::transform(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(scheme), url.begin(),
                   [](char c) { return lowerAscii(c); });
  return url;
}

// A text of an input box, less the blanks around it, in UTF-8 as the settings and the server
// take it.
std::string typedInUtf8(const AnsiText& typed) { return std::string(trimmed(toUtf8(typed))); }

// Keeps the address and the user name in the settings for the next sync, less what it must
// ask again; the file is written only when that changes what it holds.
Status keepSyncAccount(ProgramSettings& settings, const std::string& url, const std::string& user,
                       AskedAgain again) {
  const std::string keptUrl = again == AskedAgain::Address ? std::string() : url;
  const std::string keptUser = again == AskedAgain::Nothing ? user : std::string();
  if (settings.value(kSyncAddressSetting).value_or(std::string()) == keptUrl &&
      settings.value(kSyncUserSetting).value_or(std::string()) == keptUser)
    return Status::success();
  // A file that could not be read is not written over: it holds the codec key.
  if (!settings.status().ok()) return settings.status();
  // Trimmed and on one line, both are values the file gives back as they are.
  settings.setValue(kSyncAddressSetting, keptUrl);
  settings.setValue(kSyncUserSetting, keptUser);
  return settings.save();
}

}  // namespace

std::optional<std::string> CardWindow::askedSyncAddress() {
  const AnsiText typed = services_.input.ask(
      ansi("عنوان دفتر العناوين على الخادم، ويبدأ بـ https:// أو http:// :"), ansi(kSyncTitle));
  std::string url = withSmallScheme(typedInUtf8(typed));
  if (url.empty()) return std::nullopt;
  if (!isWebAddress(url)) {
    tell({ansi("لا يصلح هذا العنوان للمزامنة، فعنوان دفتر العناوين يبدأ بـ https:// أو http:// "
               "ولا فراغ فيه :"),
          typed},
         ansi(kSyncTitle));
    return std::nullopt;
  }
  if (!keepsPasswordSafe(url)) {
    tell({unencryptedAddressLine(), typed}, ansi(kSyncTitle));
    return std::nullopt;
  }
  return url;
}

SyncReport CardWindow::syncShowingProgress(const SyncRequest& request) {
  std::atomic<size_t> done = 0, total = 0;
  std::packaged_task<SyncReport()> sync([&] {
    return syncCardFile(request, [&](size_t stepsDone, size_t steps) {
      done = stepsDone;
      total = steps;
    });
  });
  std::future<SyncReport> report = sync.get_future();
  services_.progress.open(ansi("جارٍ مزامنة ملف البطاقات مع دفتر العناوين…"), ansi(kSyncTitle));
  std::thread worker(std::move(sync));
  while (report.wait_for(kProgressEvery) != std::future_status::ready)
    services_.progress.advance(done, total);
  worker.join();
  services_.progress.close();
  return report.get();
}

void CardWindow::synchro_Click() {
  // The cards the server sends come into the list that an edit stands on.
  if (refusesWhileEditing()) return;
  if (!passesEditGate()) return;
  if (cards_.unopened()) {
    tell({ansi("لا يُزامَن ملف البطاقات هذا مع دفتر العناوين :"), chemin_, unopenedReason()});
    return;
  }
  const AnsiText title = ansi(kSyncTitle);
  const ProgramSettings settingsRead = ProgramSettings::load();
  std::string url = settingsRead.value(kSyncAddressSetting).value_or(std::string());
  // An address written in the file by other hands is taken only as one that could be typed.
  if (!isWebAddress(url) || !keepsPasswordSafe(url)) url.clear();
  // The user name goes with the address: a new address asks for it again.
  std::string user =
      url.empty() ? std::string() : settingsRead.value(kSyncUserSetting).value_or(std::string());
  if (url.empty()) {
    std::optional<std::string> asked = askedSyncAddress();
    if (!asked) return;
    url = std::move(*asked);
  }
  const AnsiText address = fromUtf8Replacing(url);
  if (user.empty()) {
    user = typedInUtf8(
        services_.input.ask(joined({ansi("اسم المستخدم على الخادم :"), address}), title));
    if (user.empty()) return;
  }
  AnsiText password = services_.input.askSecret(
      joined({ansi("كلمة مرور المستخدم « ") + fromUtf8Replacing(user) + ansi(" » على الخادم :"),
              address}),
      title);
  if (password.empty()) return;

  SyncRequest request{chemin_, url, user, toUtf8(password), cards_.key()};
  // The password leaves memory once the server has had it.
  explicit_bzero(password.data(), password.size());
  const SyncReport report = syncShowingProgress(request);
  explicit_bzero(request.password.data(), request.password.size());
  // Read again, as the sync left the file.
  cards_.load(chemin_);
  lister();
  // Read again: another program may have changed the settings meanwhile.
  ProgramSettings settings = ProgramSettings::load();
  const Status kept = keepSyncAccount(settings, url, user, askedAgainAfter(report));

  const std::vector<AnsiText> lines = syncReportLines(report, chemin_, address);
  if (report.status.ok())
    services_.messages.show(joined(lines), MessageButtons::Ok, MessageIcon::Information, title);
  else
    tell(lines, title);
  if (!kept.inPlace())
    tell({ansi("تعذر حفظ عنوان دفتر العناوين واسم المستخدم في ملف الإعدادات :"), settings.path(),
          reasonOf(kept)},
         title);
}

}  // namespace vardelo
