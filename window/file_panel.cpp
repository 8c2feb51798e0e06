// The file panel and the file commands: open another card file, start a new one, back up.
#include <limits.h>

#include <algorithm>
#include <charconv>
#include <clocale>

#include "system/file_system.h"
#include "system/path.h"
#include "window/card_window.h"

namespace vardelo {
namespace {

// Where the panel stands when in view, and where each way of putting it away sends it.
constexpr int kPanelLeftInView = 80;
constexpr int kPanelTopPutAway = -7000;
constexpr int kPanelLeftAfterOpening = 12000;

// The user's decimal separator, or "." where the code page has no form of it.
AnsiText decimalSeparator() {
  const std::lconv* numbers = std::localeconv();
  const std::optional<AnsiText> separator =
      numbers && numbers->decimal_point ? fromUtf8(numbers->decimal_point) : std::nullopt;
  return separator && !separator->empty() ? *separator : ansi(".");
}

// A number as plain decimal text, with at most 15 significant digits and no exponent.
AnsiText plainDecimal(double value) {
  // to_chars, unlike printf, writes "." whatever the locale: the user's separator goes in
  // below, where the code page has it.
  char text[64];
  char* end =
      std::to_chars(text, text + sizeof text - 1, value, std::chars_format::general, 15).ptr;
  if (std::find(text, end, 'e') != end)
    end = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, 0).ptr;
  *end = '\0';
  AnsiText plain = ansi(text);
  if (const size_t point = plain.find('.'); point != AnsiText::npos)
    plain.replace(point, 1, decimalSeparator());
  return plain;
}

}  // namespace

void CardWindow::openfile_Click() {
  Picture1.move(kPanelLeftInView, Text1.top() - 5);
  Picture1.bringToFront();
  // Two patterns in turn make the list read its folder afresh.
  File1.setPattern("*.*");
  File1.setPattern("*.hat");
  Picture1.setBackColour(Colour::rgb(100, 205, 71));
  Dir1.setPath(road.caption());  // a folder that is gone is skipped
  filesize.setCaption(AnsiText());
  File1.setFocus();  // the arrows go through the card files at once
}

void CardWindow::Annuler_Click() { Picture1.move(Picture1.left(), kPanelTopPutAway); }

void CardWindow::Drive1_Change() {
  if (!files::setCurrentFolder(Drive1.drive())) return;  // a drive that is not ready
  Dir1.setPath(Drive1.drive());
}

void CardWindow::Dir1_Change() {
  (void)files::setCurrentFolder(Dir1.path());  // a folder that cannot be entered is skipped
  File1.setPath(Dir1.path());
}

void CardWindow::File1_Click() {
  if (const std::optional<std::int64_t> bytes =
          files::size(paths::joined(Dir1.path(), File1.selectedFile())))
    filesize.setCaption(plainDecimal(static_cast<double>(*bytes) / 1024));
  filesize.setCaption(filesize.caption().substr(0, 7) + ansi(" ko"));
  // The file's folder becomes the data folder: the double-click loads the file from there.
  road.setCaption(Dir1.path());
  elcamino();
}

void CardWindow::File1_DblClick() {
  // The card being edited belongs to the file that is open.
  if (refusesWhileEditing()) return;
  filename.setCaption(File1.selectedFile());
  nomFichier_ = filename.caption();
  aff();
  Picture1.move(kPanelLeftAfterOpening, Picture1.top());
  if (List2.count() > 0) List2.setSelectedIndex(0);
}

std::optional<AnsiText> CardWindow::whyNotANewCardFile(const AnsiText& answer,
                                                       const AnsiText& name) const {
  // The name is put after the data folder: a "/" would name a file in another folder.
  for (const char c : name) {
    if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == '\x7F')
      return joined(
          {ansi("لا يمكن أن يحتوي اسم الملف الجديد على الحرف / ولا على حروف التحكم :"), answer});
  }
  // The panel lists no hidden file, so such a file could never be opened again.
  if (name.front() == '.')
    return joined({ansi("لا يمكن أن يبدأ اسم الملف الجديد بنقطة، فمثله ملف مخفي لا تعرضه قائمة "
                        "الملفات :"),
                   answer});
  if (toUtf8(name).size() > NAME_MAX)
    return joined({ansi("اسم الملف الجديد أطول مما يسمح به النظام :"), answer});
  // Its cards would be replaced by the first card of the "new" file.
  if (files::exists(road.caption() + name))
    return joined({ansi("يوجد في المجلد ملف بهذا الإسم، ولا يمكن إنشاء ملف جديد مكانه :"),
                   road.caption() + name, ansi("لفتحه استخدم أمر فتح ملف")});
  return std::nullopt;
}

void CardWindow::newfile_Click() {
  if (refusesWhileEditing()) return;
  const AnsiText answer =
      services_.input.ask(joined({ansi("                 يرجى كتابة اسم الملف الجديد"),
                                  ansi("* /: \\?  لا تستخدم الحروف الممنوعة ضمن ويندوز مثل")}),
                          AnsiText());
  if (answer.empty()) return;
  const AnsiText name = answer.ends_with(ansi(".hat")) ? answer : answer + ansi(".hat");
  if (const std::optional<AnsiText> why = whyNotANewCardFile(answer, name)) {
    tell({*why});
    return;
  }
  nomFichier_ = name;
  inform({ansi("هذه هي البطاقة الأولى من الملف الجديد ")}, ansi("ملف جديد"));
  // The new file is missing until its first card is saved: it loads with no card, and the
  // first card saved is added to whatever is then on disk.
  aff();
  newfiche_Click();
}

void CardWindow::archiver_Click() {
  // A new card file is on disk only once its first card is saved.
  if (!files::exists(chemin_)) {
    inform({ansi("لا بطاقة محفوظة في ملف البطاقات هذا بعد، فلا شيء يُنسخ :"), chemin_});
    return;
  }
  if (!confirm(ansi("إنشاء نسخة احتياطية للملف النشط"))) return;
  // The earlier backup is replaced only by a whole new one.
  const AnsiText backup = chemin_ + ansi(".bak");
  bool readFailed = false;
  const Status copied = files::copy(chemin_, backup, readFailed);
  if (copied.ok()) return;
  if (copied.inPlace()) {
    warnNotFlushed(backup, copied);
    return;
  }
  // What is said of the earlier backup is what is true now: there may be none, and a link or
  // node refused in its place is no backup.
  if (readFailed)
    tell({ansi("تعذرت قراءة ملف البطاقات، فلم تُنشأ النسخة الاحتياطية :"), chemin_,
          reasonOf(copied)});
  else if (copied.kind() == Failure::Other && files::size(backup))
    tell({ansi("تعذر إنشاء النسخة الاحتياطية، وبقيت النسخة السابقة كما كانت :"), backup,
          reasonOf(copied)});
  else
    tell({ansi("تعذر إنشاء النسخة الاحتياطية :"), backup, reasonOf(copied)});
}

}  // namespace vardelo
