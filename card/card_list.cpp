#include "card/card_list.h"

#include <algorithm>
#include <deque>

#include "card/card_file.h"
#include "system/file_lock.h"

namespace vardelo {

// The file's bytes as read, its names decoded one after the other, and the texts added
// since, in blocks that each keep the room they were made with, so that nothing they hold
// ever moves (a deque, which never moves what it holds).
struct CardList::Texts {
  std::shared_ptr<const void> file;
  AnsiText names;
  std::deque<AnsiText> added;
  size_t room = 0;  // what the last block may still take
};

CardList::CardList(CodecKey key) : key_(std::move(key)), texts_(std::make_shared<Texts>()) {}

void CardList::startNew(const AnsiText& path) {
  path_ = path;
  unopened_.reset();
  status_ = Status::success();
  // Whoever still shows the names of the file before keeps them.
  texts_ = std::make_shared<Texts>();
  titles_.clear();
  bodies_.clear();
  names_.clear();
  nameIndex_.clear();
  namesIndexed_ = false;
  stamp_.reset();
  check_ = {};
}

void CardList::reserve(size_t more) {
  const size_t capacity = size() + std::min(more, kMostCards);
  titles_.reserve(capacity);
  bodies_.reserve(capacity);
  names_.reserve(capacity);
  namesIndexed_ = false;  // made again, with room for them
}

void CardList::load(const AnsiText& path) {
  startNew(path);
  // Taken before the read: a write that comes between is then seen at the next change.
  stamp_ = files::stamp(path);
  // One pass through the file, letting go of it behind: each card's lines checked and its
  // name decoded as it is read.
  CardFileChecker checker(key_);
  CardFileContent content = readCardFile(
      path, [&](const CardFileContent& sofar) { return checkAndDecodeLast(sofar, checker); });
  if (content.state == CardFileState::Missing) return;
  if (content.state == CardFileState::Unreadable) {
    unopened_ = Unopened::Unreadable;
    status_ = std::move(content.status);
    return;
  }
  if (std::optional<CardFileCheck> refused = CardFileChecker::refused(content)) {
    check_ = std::move(*refused);
    names_.clear();
  } else {
    check_ = checker.finish(content);
  }
  switch (check_.verdict) {
    case CardFileVerdict::Sound:
      break;
    case CardFileVerdict::NotCardFile:
      unopened_ = Unopened::NotCardFile;
      return;
    // Past the most cards the window can place, cards would be shown under other names.
    case CardFileVerdict::TooManyCards:
      unopened_ = Unopened::TooManyCards;
      return;
    case CardFileVerdict::OtherKey:
      unopened_ = Unopened::OtherKey;
      break;
    case CardFileVerdict::Damaged:
      unopened_ = Unopened::Damaged;
      break;
  }
  texts_->file = std::move(content.holder);
  titles_ = std::move(content.titles);
  bodies_ = std::move(content.bodies);
}

bool CardList::checkAndDecodeLast(const CardFileContent& sofar, CardFileChecker& checker) {
  // Not a card file, or too many cards: nothing more is read, and nothing is shown.
  if (CardFileChecker::refused(sofar)) return false;
  const size_t card = sofar.titles.size() - 1;
  AnsiText& names = texts_->names;
  if (card == 0) {
    // The names go into one text rather than one each, as a list of many cards would spend
    // more in allocations than in decoding. A name reads in no more characters than it is
    // stored in, so the file's size is room enough: the text never moves, and the names can
    // be viewed in it as they come. Of its room, only what they fill is ever touched.
    names.reserve(sofar.bytes.size());
    names_.reserve(sofar.titles.capacity());
  }
  // A plain text reads as itself, but is no encoded text.
  const AnsiView title = sofar.titles[card];
  const size_t start = names.size();
  checker.card(sofar, card, appendStored(key_, title, names) && isWrapped(title));
  names_.push_back(AnsiView(names).substr(start));
  return true;
}

Card CardList::card(size_t index) const {
  return Card::fromPlain(AnsiText(names_[index]), decodedOrUnchanged(key_, bodies_[index]));
}

std::optional<size_t> CardList::lastNamed(AnsiView name) const {
  for (size_t i = names_.size(); i-- > 0;)
    if (names_[i] == name) return i;
  return std::nullopt;
}

void CardList::indexNames() const {
  if (namesIndexed_) return;
  nameIndex_.build(names_);
  namesIndexed_ = true;
}

bool CardList::nameTaken(const AnsiText& name, std::optional<size_t> own) const {
  indexNames();
  size_t others = nameIndex_.count(name, names_);
  if (own && *own < names_.size() && names_[*own] == name) --others;
  return others > 0;
}

std::optional<CardRefusal> CardList::refusal(const Card& card, std::optional<size_t> own) const {
  if (std::optional<CardRefusal> why = card.refusal()) return why;
  if (nameTaken(card.name(), own)) return CardRefusal{Refusal::NameTaken};
  if (!own && size() >= kMostCards) return CardRefusal{Refusal::FileFull};
  return std::nullopt;
}

void CardList::insertAt(size_t index, AnsiView title, AnsiView body, AnsiView name) {
  const auto at = static_cast<std::ptrdiff_t>(index);
  titles_.insert(titles_.begin() + at, title);
  bodies_.insert(bodies_.begin() + at, body);
  const bool last = index == names_.size();
  names_.insert(names_.begin() + at, name);
  if (!namesIndexed_) return;
  if (last)
    nameIndex_.addLast(names_);
  else
    namesIndexed_ = false;
}

void CardList::eraseAt(size_t index) {
  const auto at = static_cast<std::ptrdiff_t>(index);
  namesIndexed_ = false;
  titles_.erase(titles_.begin() + at);
  bodies_.erase(bodies_.begin() + at);
  names_.erase(names_.begin() + at);
}

AnsiView CardList::keep(AnsiView text) {
  // Blocks of many cards: one for each card would cost more in its keeping than most cards
  // hold.
  constexpr size_t kBlock = 64 * 1024;
  Texts& texts = *texts_;
  if (texts.added.empty() || text.size() > texts.room) {
    texts.room = std::max(kBlock, text.size());
    texts.added.emplace_back().reserve(texts.room);
  }
  AnsiText& block = texts.added.back();
  const size_t start = block.size();
  block.append(text);
  texts.room -= text.size();
  return AnsiView(block).substr(start, text.size());
}

void CardList::append(AnsiView title, AnsiView body, AnsiView name) {
  const AnsiView storedTitle = keep(title);
  const AnsiView storedBody = keep(body);
  insertAt(size(), storedTitle, storedBody, keep(name));
}

Status CardList::write() const { return writeCardFile(path_, titles_, bodies_); }

Status CardList::store(ChangeResult& result) {
  if (titles_.empty()) {
    (void)files::remove(path_);  // already gone is as good
  } else if (Status written = write(); !written.inPlace()) {
    return written;
  } else if (!written.ok()) {
    result.flushed = std::move(written);  // on disk as the list now is, only not flushed
  }
  stamp_ = files::stamp(path_);
  return Status::success();
}

bool CardList::catchUp(ChangeResult& result) {
  if (files::stamp(path_) == stamp_) return true;
  load(path_);
  result.reread = true;
  result.unopened = unopened_;
  return !unopened_;
}

CardList::Held CardList::held(size_t index) const {
  return {{AnsiText(titles_[index]), AnsiText(bodies_[index])}, AnsiText(names_[index])};
}

std::optional<size_t> CardList::lockAndFind(FileLock& lock, const Held& card, size_t index,
                                            ChangeResult& result) {
  if (!(result.written = lock.take(path_)).ok() || !catchUp(result)) return std::nullopt;
  if (!result.reread) return index;
  for (size_t i = titles_.size(); i-- > 0;) {
    if (titles_[i] == card.stored.title && bodies_[i] == card.stored.body) {
      result.original = OnDisk::AsLoaded;
      return i;
    }
  }
  const std::optional<size_t> named = lastNamed(card.name);
  result.original = named ? OnDisk::Changed : OnDisk::Gone;
  return named;
}

void CardList::putBack(size_t index, const Held& card) {
  insertAt(index, keep(card.stored.title), keep(card.stored.body), keep(card.name));
}

ChangeResult CardList::add(const Card& card) {
  ChangeResult result;
  if ((result.refusal = card.refusal())) return result;
  if ((result.unopened = unopened_)) return result;
  FileLock lock;
  if (!(result.written = lock.take(path_)).ok() || !catchUp(result)) return result;
  if ((result.refusal = refusal(card, std::nullopt))) return result;
  StoredCard stored = card.encoded(key_);
  const size_t at = size();
  append(stored.title, stored.body, card.name());
  if (!(result.written = store(result)).ok()) {
    eraseAt(at);
    return result;
  }
  result.saved = at;
  return result;
}

ChangeResult CardList::replace(std::optional<size_t> wanted, const Card& card) {
  if (!wanted || *wanted >= size()) return add(card);
  const size_t index = *wanted;
  ChangeResult result;
  if ((result.refusal = card.refusal())) return result;
  if ((result.unopened = unopened_)) return result;
  const Held was = held(index);
  FileLock lock;
  const std::optional<size_t> at = lockAndFind(lock, was, index, result);
  if (!result.written.ok() || result.unopened || (result.refusal = refusal(card, at)))
    return result;
  if (at) eraseAt(*at);
  StoredCard stored = card.encoded(key_);
  append(stored.title, stored.body, card.name());
  if (!(result.written = store(result)).ok()) {
    eraseAt(size() - 1);
    if (at) putBack(*at, was);
    return result;
  }
  result.saved = size() - 1;
  result.removed = at.has_value();
  return result;
}

ChangeResult CardList::remove(std::optional<size_t> wanted) {
  ChangeResult result;
  if ((result.unopened = unopened_)) return result;
  if (!wanted || *wanted >= size()) return result;
  const size_t index = *wanted;
  const Held was = held(index);
  FileLock lock;
  const std::optional<size_t> at = lockAndFind(lock, was, index, result);
  if (!at) return result;  // not opened, or someone else took it away already
  eraseAt(*at);
  if (!(result.written = store(result)).ok())
    putBack(*at, was);
  else
    result.removed = true;
  return result;
}

}  // namespace vardelo
