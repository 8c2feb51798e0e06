/*
 * Turns the outcome of a sync into the lines of its closing box, and decides what the next sync
 * must ask again. The report's status picks one of two layouts: a success gives counts and the
 * cards left out, a failure gives the cause, the card file and what will be asked again. That last
 * line and the account the window keeps in its settings rest on the same function, so the two must
 * not be decided separately.
 */
#include "window/sync_report.h"

#include <algorithm>

#include "window/card_window.h"
#include "window/report_lines.h"

namespace vardelo {
namespace {

// The cards named one by one: the box still fits a small screen.
constexpr size_t kMostNamed = 10;

AnsiText leftOutWhy(const SyncOutcome& outcome) {
  switch (outcome.why) {
    case SyncLeftOut::Unreadable:
      return ansi("لا تُقرأ بطاقة vCard التي على الخادم");
    case SyncLeftOut::NameTaken:
      return ansi("على الخادم بطاقة أخرى بهذا الاسم، فأُخذت الأولى منهما");
    case SyncLeftOut::FileFull:
      return ansi("بلغ ملف البطاقات أقصى عدد من البطاقات (32767)");
    // The detail is text from outside, so it goes through onOneLine: a line break in it would
    // split the card's line. An empty detail drops the brackets too.
    case SyncLeftOut::Refused:
      // The detail is the server's own status, or what changed there meanwhile, in English.
      return ansi("رفض الخادم حفظها") + (outcome.detail.empty()
                                             ? AnsiText()
                                             : ansi(" (") + onOneLine(outcome.detail) + ansi(")"));
  }
  return {};
}

std::vector<AnsiText> doneLines(const SyncReport& report, const AnsiText& cardFile,
                                const AnsiText& address) {
  std::vector<AnsiText> lines = {
      ansi("تمت مزامنة ملف البطاقات مع دفتر العناوين :"),
      cardFile,
      address,
      ansi("البطاقات المرسلة إلى الخادم : ") + number(report.sent),
      ansi("البطاقات المستلمة من الخادم : ") + number(report.received),
      ansi("البطاقات التي تغيرت في الجهتين : ") + number(report.merged),
  };
  if (report.merged > 0)
    lines.push_back(
        ansi("بقيت في كل منها نسخة ملف البطاقات، وحُفظت نسخة الخادم في معلوماتها العامة"));
  lines.push_back(ansi("البطاقات المتروكة : ") + number(report.leftOut.size()));
  // The smaller of the two counts keeps the index inside the list and the subtraction below from
  // wrapping. With 13 cards left out, ten are named and the closing line counts the other 3; with
  // ten or fewer that line is not added.
  const size_t named = std::min(report.leftOut.size(), kMostNamed);
  for (size_t i = 0; i < named; ++i) {
    const SyncOutcome& outcome = report.leftOut[i];
    lines.push_back(ansi("البطاقة « ") + onOneLine(outcome.name) + ansi(" » تُركت : ") +
                    leftOutWhy(outcome));
  }
  if (report.leftOut.size() > named) lines.push_back(othersLine(report.leftOut.size() - named));
  return lines;
}

// What went wrong, in the window's words, before the card file is named: the server's own
// reason where it tells more than they do (what the system or the network said).
std::vector<AnsiText> whatFailed(const SyncReport& report, const AnsiText& address) {
  const AnsiText reason = CardWindow::reasonOf(report.status);
  switch (report.failure) {
    case SyncFailure::CardFile:
      return {ansi("تعذرت قراءة ملف البطاقات كاملاً أو قفله أو كتابته، فلم تتم المزامنة :"), reason};
    case SyncFailure::State:
      return {ansi("تعذرت قراءة سجل المزامنة لهذا الملف وهذا العنوان أو حفظه :"), address, reason};
    case SyncFailure::Insecure:
      return {unencryptedAddressLine(), address};
    case SyncFailure::Unreachable:
      return {ansi("تعذر الوصول إلى خادم في هذا العنوان :"), address, reason};
    case SyncFailure::Authentication:
      return {ansi("رفض الخادم اسم المستخدم أو كلمة المرور :"), address};
    case SyncFailure::Forbidden:
      return {ansi("لا يأذن الخادم لهذا المستخدم بالوصول إلى دفتر العناوين :"), address};
    case SyncFailure::NotAddressBook:
      return {ansi("لا يوجد دفتر عناوين في هذا العنوان :"), address};
    case SyncFailure::WentAway:
      return {ansi("توقف الخادم عن الإجابة في أثناء المزامنة، فأعد المحاولة بعد قليل :"), address,
              reason};
    case SyncFailure::None:
      break;
  }
  // A failed status that carries no particular cause ends here, so the box still gives the address
  // and the reason.
  return {ansi("تعذرت المزامنة مع دفتر العناوين :"), address, reason};
}

std::vector<AnsiText> failureLines(const SyncReport& report, const AnsiText& cardFile,
                                   const AnsiText& address) {
  std::vector<AnsiText> lines = whatFailed(report, address);
  // Cards sent before the failure are already on the server, so their count is told even though
  // the sync failed; a zero is not mentioned.
  if (report.sent > 0)
    lines.push_back(ansi("البطاقات التي أخذها الخادم قبل ذلك : ") + number(report.sent));
  // What the last sync kept may fail to be written once the card file is: the file is
  // named, and the name list shows it as it is.
  lines.push_back(report.failure == SyncFailure::State ? ansi("ملف البطاقات :")
                                                       : ansi("بقي ملف البطاقات كما كان :"));
  lines.push_back(cardFile);
  switch (askedAgainAfter(report)) {
    case AskedAgain::Address:
      lines.push_back(ansi("سيُطلب عنوان دفتر العناوين من جديد في المزامنة القادمة"));
      break;
    case AskedAgain::UserName:
      lines.push_back(ansi("سيُطلب اسم المستخدم من جديد في المزامنة القادمة"));
      break;
    case AskedAgain::Nothing:
      break;
  }
  return lines;
}

}  // namespace

// The status is tested first, so a successful sync asks nothing again whatever its failure field
// holds. The answer also drives what keepSyncAccount stores: UserName empties the kept user name
// alone, while Address empties both. After Unreachable, for instance, the next sync finds no
// address and asks for the address and then the user name.
AskedAgain askedAgainAfter(const SyncReport& report) {
  if (report.status.ok()) return AskedAgain::Nothing;
  switch (report.failure) {
    case SyncFailure::Authentication:
      return AskedAgain::UserName;
    case SyncFailure::Insecure:
    case SyncFailure::Unreachable:
    case SyncFailure::Forbidden:
    case SyncFailure::NotAddressBook:
      return AskedAgain::Address;
    // These do not speak against the kept address or user name, so both stay. They are listed
    // without a default so that a compiler checking enum switches can point out a new kind.
    case SyncFailure::None:
    case SyncFailure::CardFile:
    case SyncFailure::State:
    case SyncFailure::WentAway:
      break;
  }
  return AskedAgain::Nothing;
}

// The text ends in a colon because callers put the address on the line after it.
AnsiText unencryptedAddressLine() {
  return ansi(
      "لا تُرسل كلمة المرور دون تشفير إلا إلى هذا الجهاز، فعنوان دفتر العناوين على خادم آخر "
      "يبدأ بـ https:// :");
}

std::vector<AnsiText> syncReportLines(const SyncReport& report, const AnsiText& cardFile,
                                      const AnsiText& address) {
  return report.status.ok() ? doneLines(report, cardFile, address)
                            : failureLines(report, cardFile, address);
}

}  // namespace vardelo
