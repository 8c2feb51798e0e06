// The card window's message boxes: every text of more than one line is joined by the line
// break, and most boxes carry the window's caption.
#include <cerrno>
#include <cstring>

#include "window/card_window.h"

namespace vardelo {

// The explicit vector picks the other overload, where the one joining loop is. Passing the list on
// as it stands would call this overload again without end.
AnsiText CardWindow::joined(std::initializer_list<AnsiText> lines) const {
  return joined(std::vector<AnsiText>(lines));
}

AnsiText CardWindow::joined(const std::vector<AnsiText>& lines) const {
  AnsiText text;
  for (const AnsiText& line : lines) {
    // The first line is known by its address, not its text, so empty or repeated lines keep their
    // breaks: "a", "", "b" gives a, two breaks, b. The loop variable must stay a reference, since
    // a copy would have another address. With no lines the body never runs, and front() is not
    // reached.
    if (&line != &lines.front()) text += lineBreak_;
    text += line;
  }
  return text;
}

void CardWindow::tell(const std::vector<AnsiText>& lines) { tell(lines, caption()); }

void CardWindow::tell(const std::vector<AnsiText>& lines, const AnsiText& title) {
  services_.messages.show(joined(lines), MessageButtons::Ok, MessageIcon::Critical, title);
}

void CardWindow::inform(std::initializer_list<AnsiText> lines) { inform(lines, caption()); }

void CardWindow::inform(std::initializer_list<AnsiText> lines, const AnsiText& title) {
  services_.messages.show(joined(lines), MessageButtons::Ok, MessageIcon::Information, title);
}

bool CardWindow::confirm(const AnsiText& question) { return confirm(question, caption()); }

// The question is shown as given, so a caller with several lines joins them first. Any answer
// other than Yes counts as a refusal.
bool CardWindow::confirm(const AnsiText& question, const AnsiText& title) {
  return services_.messages.show(question, MessageButtons::YesNo, MessageIcon::Question, title) ==
         MessageAnswer::Yes;
}

// For a step that replaces what is there, such as exporting over an existing file: No is the
// default button, so a hasty Enter loses nothing.
bool CardWindow::confirmLoss(const AnsiText& question) {
  return services_.messages.show(question, MessageButtons::YesNoDefaultNo, MessageIcon::Question,
                                 caption()) == MessageAnswer::Yes;
}

namespace {

// The system's reasons a person meets most, in their words; empty for any other.
AnsiText systemReasonInArabic(int error) {
  switch (error) {
    case ENOENT:
      return ansi("لا يوجد ملف أو مجلد بهذا الاسم");
    case EACCES:
    case EPERM:
      return ansi("لا يملك البرنامج إذن الوصول إلى هذا الملف أو المجلد");
    case ENOSPC:
      return ansi("لم يبق على القرص مكان فارغ");
    case EROFS:
      return ansi("القرص للقراءة فقط، فلا يُكتب عليه شيء");
    case EISDIR:
      return ansi("هذا مجلد وليس ملفاً");
    default:
      // Empty tells reasonOf to fall back on the system's own message.
      return {};
  }
}

}  // namespace

AnsiText CardWindow::reasonOf(const Status& status) {
  // Each kind but Other has its full sentence here, and the error number is not looked at for it.
  switch (status.kind()) {
    case Failure::ForeignLink:
      return ansi("في هذا المسار رابط رمزي صنعه مستخدم آخر، فلم يتبعه البرنامج ولم يُكتب عبره شيء");
    case Failure::NotRegularFile:
      return ansi("في مكان هذا الملف مجلد أو عقدة من نوع آخر ليست ملفاً عادياً، فلم يُكتب فيها شيء");
    case Failure::DanglingLink:
      return ansi("هذا المسار رابط رمزي إلى ملف غير موجود، فلم يُكتب عبره شيء");
    case Failure::NotDurable:
      return ansi("لم يؤكد النظام أنه صار على القرص، فقد يعود الملف السابق إن انقطعت الكهرباء");
    case Failure::Busy:
      return ansi("يكتب برنامج آخر في هذا الملف الآن، فأعد المحاولة بعد قليل");
    case Failure::UnusableLock:
      return ansi("ملف القفل المخفي بجانبه رابط رمزي أو ليس ملفاً عادياً، فلم يُكتب شيء");
    case Failure::Other:
      break;
  }
  // Without an error number strerror would have no failure to describe, so the status's own text
  // is shown.
  if (status.error() == 0) return fromUtf8Replacing(status.reason());
  const AnsiText inArabic = systemReasonInArabic(status.error());
  // The system's own message, in whatever language it speaks, shows whole, without what a
  // lower layer said it was doing in English.
  return inArabic.empty()
             ? ansi("رسالة النظام : ") + fromUtf8Replacing(std::strerror(status.error()))
             : inArabic;
}

// For a status that is inPlace() but not ok(): the box says first that the file was written, then
// what remains uncertain.
void CardWindow::warnNotFlushed(const AnsiText& path, const Status& written) {
  tell({ansi("كُتب هذا الملف في مكانه :"), path, reasonOf(written)});
}

}  // namespace vardelo
