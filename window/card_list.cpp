// The card window's view of the card list: the name list, the count and the card shown.
#include "system/file_system.h"
#include "system/path.h"
#include "window/card_file_damage.h"
#include "window/card_window.h"

namespace vardelo {

// Shows the card file that road and nomFichier_ name. A load begun at start-up for this same path
// is used up here; otherwise the file is read now. A file that could not be opened properly is
// told of first, and the list is filled all the same from what cards_ holds.
void CardWindow::aff() {
  chemin_ = road.caption() + nomFichier_;
  std::optional<StartUpLoad::Loaded> loaded = startUpLoad_.take(chemin_);
  if (loaded)
    cards_ = std::move(loaded->cards);
  else
    cards_.load(chemin_);
  if (cards_.unopened() == Unopened::Unreadable) {
    tell({ansi("تعذرت قراءة ملف البطاقات، فلا يُعرض منه شيء ولا يُكتب فوقه شيء :"), chemin_,
          unopenedReason()});
  } else if (cards_.unopened() == Unopened::TooManyCards) {
    tell({ansi("يحتوي ملف البطاقات على أكثر من 32767 بطاقة، ولا يستطيع البرنامج فتحه ولا الحفظ "
               "فيه :"),
          chemin_});
  } else if (cards_.unopened() == Unopened::NotCardFile) {
    tell({ansi("ليس هذا الملف ملف بطاقات، فلا يُعرض منه شيء ولا يُكتب فوقه شيء :"), chemin_,
          unopenedReason()});
  } else if (cards_.unopened() == Unopened::OtherKey) {
    tell({ansi("لا تُقرأ أسماء البطاقات في هذا الملف بمفتاح الترميز المضبوط في الإعدادات، فلعله "
               "صُنع بمفتاح آخر أو تلف. يُعرض الملف كما هو، ولا يُحفظ فيه شيء :"),
          chemin_, settingsSource_});
  } else if (cards_.unopened() == Unopened::Damaged) {
    std::vector<AnsiText> lines = {ansi("ملف البطاقات هذا تالف، فيُعرض كما هو ولا يُحفظ فيه شيء :"),
                                   chemin_};
    for (AnsiText& line : damageLines(cards_.check(), kMostDamageLinesShown))
      lines.push_back(std::move(line));
    tell(lines);
  }
  // The start-up load brings its names already sorted; only a file read just now has them sorted
  // here.
  if (loaded)
    lister(std::move(loaded->names));
  else
    lister();
  filename.setCaption(nomFichier_);
  Labgnd.setCaption(nomFichier_);
}

void CardWindow::lister() { lister(ListBox::sort(cards_.names(), cards_.namesHolder())); }

void CardWindow::lister(ListBox::Sorted names) {
  List2.setItems(std::move(names));
  // While browsing, this runs List2_Click, which shows the first card and sets posListe_.
  if (List2.count() > 0) List2.setSelectedIndex(0);
  counter.setCaption(ansi(" عـدد المسجلـين : ") + ansi(std::to_string(List2.count())));
}

// Brings the list in line with a change to the cards. True means the change was made and the
// window is browsing again; false leaves the edit state as it was, with the reason shown.
bool CardWindow::sauver(const ChangeResult& change) {
  // Copied now, since the calls below may replace the items and the selection with them.
  const AnsiText highlighted = List2.selectedText();
  // Read again, the list is shown whole as it now is; else only the change is shown.
  if (change.reread) {
    List2.setItems(cards_.names(), cards_.namesHolder());
  } else if (change.done()) {
    // The old entry goes first: posListe_ counts in the list as it was, and an added name could
    // shift it.
    if (change.removed) List2.removeItem(posListe_);
    if (change.saved) List2.addItem(cards_.names()[*change.saved]);
  }
  if (!change.done()) {
    if (change.reread) {
      // The highlight stays on the card it stood on, wherever the new list puts it.
      restoringSelection_ = true;
      // The flag makes List2_Click return at once during an edit, so no refusal appears and the
      // typed fields are not overwritten.
      List2.setSelectedIndex(entryOf(highlighted));
      restoringSelection_ = false;
      // That early return skips the handler's own update of posListe_, and the next save removes
      // the entry found there.
      posListe_ = static_cast<std::int16_t>(List2.selectedIndex());
    }
    if (change.refusal) {
      showRefusal(*change.refusal);
    } else if (change.unopened) {
      showSaveFailure(unopenedReason());
    } else {
      showSaveFailure(reasonOf(change.written));
    }
    return false;
  }
  enter(EditState::Browsing);
  counter.setCaption(ansi(" عددالبطاقات : ") + ansi(std::to_string(List2.count())));
  // The save still counts as done; this only adds a warning.
  if (!change.flushed.ok()) warnNotFlushed(chemin_, change.flushed);
  return true;
}

// Call only when cards_.unopened() holds a value, as it is read without a check.
AnsiText CardWindow::unopenedReason() const {
  switch (*cards_.unopened()) {
    case Unopened::Unreadable:
      return reasonOf(cards_.status());
    case Unopened::TooManyCards:
      return ansi("يحتوي الملف على أكثر من 32767 بطاقة");
    case Unopened::NotCardFile:
      return ansi("سطره الأول ليس نصاً مرمَّزاً كأسطر ملفات البطاقات");
    case Unopened::OtherKey:
      return ansi("لا تُقرأ أسماء بطاقاته بمفتاح الترميز المضبوط في الإعدادات");
    case Unopened::Damaged:
      return ansi("فيه أسطر مقطوعة أو لا تُقرأ، فهو تالف");
  }
  return {};
}

void CardWindow::showSaveFailure(const AnsiText& reason) {
  // Said as things are now: the folder may have gone while the program ran, and a first
  // save has no old file to keep.
  const AnsiText folder = paths::folderOf(chemin_);
  // The folder is asked about first: without it the file is gone too, and the last message would
  // pass for a failed first save.
  if (!files::isFolder(folder))
    tell({ansi("لم يعد مجلد البيانات موجوداً، فلم يُحفظ شيء :"), folder, reason});
  else if (files::size(chemin_))
    tell({ansi("تعذر حفظ ملف البطاقات، وبقي الملف القديم كما كان :"), chemin_, reason});
  else
    tell({ansi("تعذر حفظ البطاقة :"), chemin_, reason});
}

// A list entry's place is not the card's place in cards_, so the name leads from one to the other.
std::optional<size_t> CardWindow::cardOfEntry(int entry) const {
  if (entry < 0 || entry >= List2.count()) return std::nullopt;
  return cards_.lastNamed(List2.item(entry));  // of two cards of one name, the last is shown
}

// With nothing selected, an empty card is shown, which blanks the fields.
void CardWindow::trouver() {
  const std::optional<size_t> at = cardOfEntry(List2.selectedIndex());
  showCard(at ? cards_.card(*at) : Card());
}

// Finds the first entry with exactly this name, or -1, which cardOfEntry takes as no entry.
int CardWindow::entryOf(const AnsiText& name) const {
  const std::vector<AnsiView>& names = List2.items();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace vardelo
