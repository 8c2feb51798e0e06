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
    case SyncLeftOut::Refused:
      // The detail is the server's own status, as it wrote it.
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
  const size_t named = std::min(report.leftOut.size(), kMostNamed);
  for (size_t i = 0; i < named; ++i) {
    const SyncOutcome& outcome = report.leftOut[i];
    lines.push_back(ansi("البطاقة « ") + onOneLine(outcome.name) + ansi(" » تُركت : ") +
                    leftOutWhy(outcome));
  }
  if (report.leftOut.size() > named) lines.push_back(othersLine(report.leftOut.size() - named));
  return lines;
}

std::vector<AnsiText> failureLines(const SyncReport& report, const AnsiText& cardFile,
                                   const AnsiText& address) {
  const AskedAgain again = askedAgainAfter(report);
  std::vector<AnsiText> lines;
  switch (again) {
    case AskedAgain::Address:
      lines = {ansi("تعذر الوصول إلى دفتر عناوين في هذا العنوان :"), address,
               CardWindow::reasonOf(report.status)};
      break;
    case AskedAgain::UserName:
      // The server's own words would only say the same, in English.
      lines = {ansi("رفض الخادم اسم المستخدم أو كلمة المرور :"), address};
      break;
    case AskedAgain::Nothing:
      lines = {ansi("تعذرت المزامنة مع دفتر العناوين :"), address,
               CardWindow::reasonOf(report.status)};
      break;
  }
  lines.push_back(ansi("لم تتم المزامنة، وبقي ملف البطاقات كما كان :"));
  lines.push_back(cardFile);
  if (again == AskedAgain::Address)
    lines.push_back(ansi("سيُطلب عنوان دفتر العناوين من جديد في المزامنة القادمة"));
  if (again == AskedAgain::UserName)
    lines.push_back(ansi("سيُطلب اسم المستخدم من جديد في المزامنة القادمة"));
  return lines;
}

}  // namespace

AskedAgain askedAgainAfter(const SyncReport& report) {
  // A card file written but not flushed is synced.
  if (report.status.inPlace()) return AskedAgain::Nothing;
  if (report.authenticationFailed) return AskedAgain::UserName;
  // The card file's failures come from the system, with its error number, or are of a kind
  // the program words (a link, a lock); the server's are told by their reason alone.
  if (report.status.error() != 0 || report.status.kind() != Failure::Other)
    return AskedAgain::Nothing;
  return AskedAgain::Address;
}

std::vector<AnsiText> syncReportLines(const SyncReport& report, const AnsiText& cardFile,
                                      const AnsiText& address) {
  return report.status.inPlace() ? doneLines(report, cardFile, address)
                                 : failureLines(report, cardFile, address);
}

}  // namespace vardelo
