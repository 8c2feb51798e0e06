// The card window's message boxes: every text of more than one line is joined by the line
// break, and most boxes carry the window's caption.
#include "window/card_window.h"

namespace vardelo {

AnsiText CardWindow::joined(std::initializer_list<AnsiText> lines) const {
  AnsiText text;
  for (const AnsiText& line : lines) {
    if (&line != lines.begin()) text += lineBreak_;
    text += line;
  }
  return text;
}

void CardWindow::tell(std::initializer_list<AnsiText> lines) { tell(lines, caption()); }

void CardWindow::tell(std::initializer_list<AnsiText> lines, const AnsiText& title) {
  services_.messages.show(joined(lines), MessageButtons::Ok, MessageIcon::Critical, title);
}

void CardWindow::inform(std::initializer_list<AnsiText> lines) { inform(lines, caption()); }

void CardWindow::inform(std::initializer_list<AnsiText> lines, const AnsiText& title) {
  services_.messages.show(joined(lines), MessageButtons::Ok, MessageIcon::Information, title);
}

bool CardWindow::confirm(const AnsiText& question) { return confirm(question, caption()); }

bool CardWindow::confirm(const AnsiText& question, const AnsiText& title) {
  return services_.messages.show(question, MessageButtons::YesNo, MessageIcon::Question, title) ==
         MessageAnswer::Yes;
}

bool CardWindow::confirmLoss(const AnsiText& question) {
  return services_.messages.show(question, MessageButtons::YesNoDefaultNo, MessageIcon::Question,
                                 caption()) == MessageAnswer::Yes;
}

AnsiText CardWindow::reasonOf(const Status& status) {
  switch (status.kind()) {
    case Failure::ForeignLink:
      return ansi("في هذا المسار رابط رمزي صنعه مستخدم آخر، فلم يتبعه البرنامج ولم يُكتب عبره شيء");
    case Failure::NotRegularFile:
      return ansi("في مكان هذا الملف مجلد أو عقدة من نوع آخر ليست ملفاً عادياً، فلم يُكتب فيها شيء");
    case Failure::DanglingLink:
      return ansi("هذا المسار رابط رمزي إلى ملف غير موجود، فلم يُكتب عبره شيء");
    case Failure::NotDurable:
      return ansi("لم يؤكد النظام أنه صار على القرص، فقد يعود الملف السابق إن انقطعت الكهرباء");
    case Failure::Other:
      break;
  }
  return fromUtf8Replacing(status.reason());
}

void CardWindow::warnNotFlushed(const AnsiText& path, const Status& written) {
  tell({ansi("كُتب هذا الملف في مكانه :"), path, reasonOf(written)});
}

}  // namespace vardelo
