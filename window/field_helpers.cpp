// The aids on the card fields: the size and font of the general information, the special
// characters, mail and web from their fields, and the help page.
#include "system/file_system.h"
#include "system/text_file.h"
#include "text/addresses.h"
#include "window/card_window.h"

namespace vardelo {
namespace {

constexpr const char* kHelpPageName = "aide.html";
// A page this size or smaller is taken for one cut short, and written anew.
constexpr std::int64_t kSmallestWholeHelpPage = 9000;

bool isBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7F'; }

// "mailto:" and the address, for a field that holds one plain address and nothing else:
// no header, body, attachment or second recipient can come with it.
std::optional<std::string> mailAddressFor(const AnsiText& text) {
  const size_t at = text.find('@');
  if (at == 0 || at == AnsiText::npos || at + 1 == text.size() ||
      text.find('@', at + 1) != AnsiText::npos)
    return std::nullopt;
  for (const char c : text)
    if (isBlankOrControl(c) || std::string_view("?&<>,;").find(c) != std::string_view::npos)
      return std::nullopt;
  return "mailto:" + percentEncoded(toUtf8(text), "@");
}

// Whether the text before the first ":" is a scheme ("javascript:..."), not a host and its
// port ("localhost:8080/x").
bool startsWithScheme(const AnsiText& text) {
  const size_t colon = text.find(':');
  if (colon == AnsiText::npos || colon == 0) return false;
  const size_t portEnd = text.find('/', colon);
  const AnsiText port =
      text.substr(colon + 1, portEnd == AnsiText::npos ? AnsiText::npos : portEnd - colon - 1);
  return port.empty() || port.bytes().find_first_not_of("0123456789") != std::string::npos;
}

// The site of the web field: an http or https address, or an address without a scheme,
// which the desktop would take for a file and so gets "http://". Nothing else is opened.
std::optional<std::string> webAddressFor(const AnsiText& text) {
  for (const char c : text)
    if (isBlankOrControl(c)) return std::nullopt;
  const AnsiText lower = foldCase(text);
  for (const char* scheme : {"http://", "https://"}) {
    const AnsiText prefix = ansi(scheme);
    if (lower.starts_with(prefix))
      return text.size() > prefix.size() && text[prefix.size()] != '/'
                 ? std::optional<std::string>(toUtf8(text))
                 : std::nullopt;
  }
  if (text.front() == '/' || startsWithScheme(text)) return std::nullopt;
  return "http://" + toUtf8(text);
}

}  // namespace

void CardWindow::sizeText() {
  const Bounds b = Text2.bounds();
  if (b.width > 4400) Text2.setBounds({b.left, b.top, 4250, 980});
  if (b.width < 4400) {
    // Over the fields it is to cover before it covers them: the focus in it stays there.
    Text2.bringToFront();
    Text2.setBounds({b.left, b.top, 5025, 4635});
  }
}

void CardWindow::Text2_KeyDown(int keyCode) {
  if (keyCode == key::F4) sizeText();
}

void CardWindow::bolder_Click() {
  Font font = Text2.font();
  font.bold = !font.bold;
  Text2.setFont(font);
}

void CardWindow::caracts_Click() {
  if (Text2.top() < 500) return;
  List1.move(130, 120);
  List1.bringToFront();
  List1.setFocus();  // the arrows pick, Escape puts it away
}

void CardWindow::List1_DblClick() {
  services_.clipboard.setText(List1.selectedText());
  putAwayCharacters();
}

void CardWindow::putAwayCharacters() { List1.move(List1.left(), -5000); }

void CardWindow::openMailTo(const TextBox& field, int keyCode) {
  if (keyCode != key::F9 || field.text().empty()) return;
  if (const std::optional<std::string> address = mailAddressFor(field.text())) {
    (void)services_.desktop.open(*address);  // a desktop with no mail program says so itself
    return;
  }
  inform({ansi("لا يحمل هذا الحقل عنوان بريد إلكتروني واحداً، فلم يفتح برنامج البريد :"),
          field.text()});
}

void CardWindow::Text9_KeyDown(int keyCode) {
  if (keyCode != key::F9 || Text9.text().empty()) return;
  if (const std::optional<std::string> site = webAddressFor(Text9.text());
      site && services_.desktop.takes(*site)) {
    (void)services_.desktop.open(*site);
    return;
  }
  inform({ansi("لا يفتح البرنامج إلا مواقع الإنترنت (http أو https)، ولم يفتح هذا العنوان :"),
          Text9.text()});
}

void CardWindow::ayuda_Click() {
  const AnsiText page = road.caption() + ansi(kHelpPageName);
  const std::optional<std::int64_t> size = files::size(page);
  if (size.value_or(0) <= kSmallestWholeHelpPage) {
    // A page cut short is there, and is written again rather than made.
    inform({ansi(size ? "       ملف المساعد ناقص" : "       ملف المساعد غير موجود"),
            ansi(size ? "سيكتبه البرنامج من جديد" : "سيقوم البرنامج بإنشاء ملف جديد")},
           ansi("     المساعد     ") + caption());
    AtomicFileWriter writer(page);
    writer.write(crypto.text().bytes());
    writer.write(lineBreak_.bytes());
    if (const Status written = writer.commit(); !written.inPlace()) {
      tell({ansi("تعذر كتابة ملف المساعد :"), page, reasonOf(written)});
      return;
    } else if (!written.ok()) {
      warnNotFlushed(page, written);
    }
  }
  (void)services_.desktop.open(fileAddress(page));
}

}  // namespace vardelo
