// The card list: the current card file in memory and its operations.
#include "card/card_file.h"
#include "card/codec.h"
#include "window/card_window.h"

namespace vardelo {

void CardWindow::vider() {
  List2.clear();
  Combo1.clear();
  fiches_.clear();
  dernier_ = -1;
  storedBytes_.reset();
  storedTexts_.clear();
  blankEntryPending_ = false;
}

void CardWindow::aff() {
  chemin_ = road.caption() + nomFichier_;
  vider();
  CardFileContent content = readCardFile(chemin_);
  // Past the most cards the window can place, cards would be shown under other names: such
  // a file is not opened, nor written over.
  if (content.titles.size() > kMostCards) {
    services_.messages.show(
        ansi("يحتوي ملف البطاقات على أكثر من 32767 بطاقة، ولا يستطيع البرنامج فتحه ولا الحفظ "
             "فيه :") +
            lineBreak_ + chemin_,
        MessageButtons::Ok, MessageIcon::Critical, caption());
    content = CardFileContent{nullptr,
                              {std::string_view()},
                              {std::string_view()},
                              CardFileState::Unreadable,
                              "it holds more than 32,767 cards"};
  }
  // A file that exists but could not be read must survive the next save.
  unreadableReason_.reset();
  if (content.state == CardFileState::Unreadable) unreadableReason_ = content.error;
  blankEntryPending_ = content.state != CardFileState::Read;
  // The titles and bodies stay where the file's bytes are read: no line is copied.
  storedBytes_ = std::move(content.bytes);
  dernier_ = static_cast<int>(content.titles.size()) - 1;
  fiches_ = std::move(content.bodies);
  Combo1.setItems(std::move(content.titles));
  lister();
  filename.setCaption(nomFichier_);
  Labgnd.setCaption(nomFichier_);
}

void CardWindow::lister() {
  List2.clear();
  // Every title decoded (or kept as stored) through one room, each name then held at its
  // own size, and all handed to the list in one step.
  std::vector<AnsiText> names;
  names.reserve(static_cast<size_t>(Combo1.count()));
  AnsiText name;
  for (const std::string_view title : Combo1.items()) {
    readStored(codecKey_, title, name);
    names.emplace_back(name);
  }
  List2.setItems(std::move(names));
  Combo1.setCurrentIndex(-1);
  posCode_ = -1;
  if (List2.count() > 0) List2.setSelectedIndex(0);
  counter.setCaption(ansi(" عـدد المسجلـين : ") + std::to_string(List2.count()));
}

void CardWindow::sauver() {
  std::optional<std::string> failure = unreadableReason_;
  if (!failure) {
    const size_t n = static_cast<size_t>(Combo1.count());
    failure = writeCardFile(
        chemin_, Combo1.items(),
        std::span<const std::string_view>(fiches_.data(), std::min(n, fiches_.size())));
  }
  if (failure) showSaveFailure(*failure);
  Timetemp.setInterval(0);
  counter.setCaption(ansi(" عددالبطاقات : ") + std::to_string(List2.count()));
  mode_ = 0;
  Text1.setLocked(true);
  Text2.setLocked(true);
  countme.setInterval(0);
}

void CardWindow::showSaveFailure(const std::string& reason) {
  const AnsiText why = fromUtf8(reason).value_or(AnsiText());
  services_.messages.show(ansi("تعذر حفظ ملف البطاقات، وبقي الملف القديم كما كان :") + lineBreak_ +
                              chemin_ + lineBreak_ + why,
                          MessageButtons::Ok, MessageIcon::Critical, caption());
}

int CardWindow::ajout() {
  const int entry = List2.addItem(Text1.text());
  all();
  converter.setText(Text1.text());
  codetitre();
  codecom();
  ++dernier_;
  if (fiches_.size() < static_cast<size_t>(dernier_) + 1)
    fiches_.resize(static_cast<size_t>(dernier_) + 1);
  Combo1.append(storedTexts_.emplace_back(converter.text()));
  fiches_[static_cast<size_t>(dernier_)] = storedTexts_.emplace_back(tampon_);
  return entry;
}

void CardWindow::suppress() {
  posListe_ = static_cast<std::int16_t>(List2.selectedIndex());
  posCode_ = static_cast<std::int16_t>(Combo1.currentIndex());
  if (posListe_ == -1 || posCode_ == -1) return;
  List2.removeItem(posListe_);
  Combo1.remove(posCode_);
  for (int i = posCode_ + 1; i <= dernier_; ++i)
    fiches_[static_cast<size_t>(i - 1)] = fiches_[static_cast<size_t>(i)];
  --dernier_;
}

void CardWindow::trouver() {
  Combo1.setCurrentIndex(-1);
  posCode_ = -1;
  const AnsiText& wanted = converter.text();
  const AnsiText name = List2.selectedText();
  const std::vector<std::string_view>& titles = Combo1.items();
  for (int i = static_cast<int>(titles.size()) - 1; i >= 0; --i) {
    const std::string_view title = titles[static_cast<size_t>(i)];
    // A title stored unencoded is listed as it is, so its name finds it as it is.
    if (title == wanted || (title == name && !isWrapped(title))) {  // the last one wins
      Combo1.setCurrentIndex(i);
      posCode_ = static_cast<std::int16_t>(i);
      sh(posCode_);
      break;
    }
  }
  Text1.setText(name);
  tampon_ = decodedOrKept(codecKey_, tampon_);
  repartir();
}

void CardWindow::sh(std::int16_t i) {
  if (i >= 0 && i <= dernier_ && static_cast<size_t>(i) < fiches_.size())
    tampon_.assign(fiches_[static_cast<size_t>(i)]);
}

void CardWindow::codecom() { tampon_ = codedOrKept(codecKey_, tampon_); }

void CardWindow::codetitre() { converter.setText(codedOrKept(codecKey_, converter.text())); }

void CardWindow::all() { tampon_ = shownCard().body(); }

void CardWindow::repartir() {
  Card card;
  card.setBody(tampon_);
  for (size_t i = 1; i < kCardTextCount; ++i) fields_[i]->setText(std::move(card.texts[i]));
}

}  // namespace vardelo
