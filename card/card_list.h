#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card/card.h"
#include "card/card_file_check.h"
#include "card/codec.h"
#include "card/name_index.h"
#include "system/file_system.h"
#include "system/status.h"
#include "text/ansi_text.h"

namespace vardelo {

class FileLock;

// Why a card file that is there was not opened: it is shown as far as it can be, and never
// written over nor deleted, since a save would lose what could not be read.
enum class Unopened {
  Unreadable,    // a folder, no permission, a read that failed ...
  NotCardFile,   // lines that are not a card file's at all
  TooManyCards,  // more than kMostCards
  OtherKey,      // no name decodes: made with another codec key
  Damaged,       // lines cut short, not encoded or not decoding: check() names them
};

// Where the card that a change replaces or removes stood when the change was applied.
enum class OnDisk {
  AsLoaded,  // as this list last read or wrote it
  Changed,   // changed since by someone else: a card of its name is there, with another body
  Gone,      // no card of its name is there any more
};

// What became of a change to the card file. Nothing was written unless done().
struct ChangeResult {
  std::optional<CardRefusal> refusal;  // the card may not be stored
  std::optional<Unopened> unopened;    // the card file was not opened
  Status written = Status::success();  // a failure when the lock or the write failed
  Status flushed = Status::success();  // a failure when the file written could not be flushed
  OnDisk original = OnDisk::AsLoaded;  // for a replacement or a removal
  bool reread = false;                 // the file had changed on disk and was read again
  std::optional<size_t> saved;         // the card stored, by its place in the file
  bool removed = false;                // the card named was taken out (replaced or removed)
  bool done() const { return !refusal && !unopened && written.ok(); }
};

// The cards of one card file, in file order, and the one way they change. Each card is
// held as stored (its title and body, encoded) with its name decoded for the name list.
// A list is moved, never copied: a list loaded elsewhere (on another thread) takes the
// place of one in use in one step.
// Every change (add a card, replace one, remove one) is applied to the file as it is on
// disk at that moment: under the file's lock, the file is read again when someone else
// wrote it since, the change is made on what is there, and the file is written again in
// one atomic replacement. Two windows, or the window and the command-line tool, on one
// file thus never drop each other's cards.
class CardList {
 public:
  explicit CardList(CodecKey key);
  CardList(CardList&&) = default;
  CardList& operator=(CardList&&) = default;
  // The key its cards are encoded with.
  const CodecKey& key() const { return key_; }

  // Reads the card file at path. A missing file holds no card and comes into being with its
  // first one.
  void load(const AnsiText& path);
  std::optional<Unopened> unopened() const { return unopened_; }
  // The file as it was just before the last read or write of it; none when it was missing.
  const std::optional<files::FileStamp>& stamp() const { return stamp_; }
  // The read of the file: a failure when it is Unreadable.
  const Status& status() const { return status_; }
  // What the lines of the file said of it when it was last read.
  const CardFileCheck& check() const { return check_; }

  size_t size() const { return titles_.size(); }
  // The decoded names, in file order; a title that does not decode appears as it is stored.
  // They stay valid, even past the next load, for as long as namesHolder() is kept.
  const std::vector<AnsiView>& names() const { return names_; }
  std::shared_ptr<const void> namesHolder() const { return texts_; }
  // The card at a place of the file, decoded.
  Card card(size_t index) const;
  // The same as the file stores it: its title and body, encoded.
  struct StoredView {
    AnsiView title, body;
  };
  StoredView stored(size_t index) const { return {titles_[index], bodies_[index]}; }
  // The last card of the file with this name, which is the one shown for it.
  std::optional<size_t> lastNamed(AnsiView name) const;

  // Why this card may not be stored in the list: the card's own refusal, a name that
  // another card has (the one at own, which it replaces, does not count), or a full list.
  std::optional<CardRefusal> refusal(const Card& card, std::optional<size_t> own) const;
  // Whether another card than the one at own has this name.
  bool nameTaken(const AnsiText& name, std::optional<size_t> own = std::nullopt) const;

  // The changes. The card at index is named by its place in the list as it is now; if the
  // file changed on disk since, it is looked for there by its stored texts, then by its name.
  ChangeResult add(const Card& card);
  // The card replaced goes, and the new one takes the end of the file. With no index, or a
  // card gone from the disk meanwhile, the card is added: the person's version is what they
  // saw last.
  ChangeResult replace(std::optional<size_t> index, const Card& card);
  // A card file left with no card is deleted. With no index nothing is removed.
  ChangeResult remove(std::optional<size_t> index);

  // In memory only, for a writer that holds the file's lock itself. startNew makes an empty
  // list for the file at path, whose cards write() puts in place of what the file holds;
  // reserve makes space for about this many more cards; append adds a card already stored
  // (its title and body encoded); write writes every card to the file.
  void startNew(const AnsiText& path);
  void reserve(size_t more);
  void append(AnsiView title, AnsiView body, AnsiView name);
  Status write() const;

 private:
  // Under the lock: reads the file again when it changed since this list last saw it.
  // False when it can no longer be opened.
  bool catchUp(ChangeResult& result);
  // A card as this list knew it before a change: to find it again, or to put it back.
  struct Held {
    StoredCard stored;
    AnsiText name;
  };
  Held held(size_t index) const;
  // Takes the file's lock and catches up, then says where the card held at index stands in
  // the file as it now is (result.original). None when it is gone, or the change stops at
  // the lock or the read (result says why).
  std::optional<size_t> lockAndFind(FileLock& lock, const Held& card, size_t index,
                                    ChangeResult& result);
  void putBack(size_t index, const Held& card);
  void eraseAt(size_t index);
  void insertAt(size_t index, AnsiView title, AnsiView body, AnsiView name);
  // Writes the list, or deletes the file when it holds no card.
  // A write in place that could not be flushed is made, and result.flushed says so.
  Status store(ChangeResult& result);
  void indexNames() const;

  CodecKey key_;
  AnsiText path_;
  std::optional<Unopened> unopened_;
  Status status_ = Status::success();
  CardFileCheck check_;
  // The file as this list last read or wrote it: none when it was missing.
  std::optional<files::FileStamp> stamp_;
  // Keeps a copy of a text added for as long as the list holds what it loaded.
  AnsiView keep(AnsiView text);
  // Checks the lines of the last card of a file read so far and decodes its name, which it
  // keeps; whether to read on.
  bool checkAndDecodeLast(const CardFileContent& sofar, CardFileChecker& checker);

  // What the titles, bodies and names look into, made anew at each load and shared with
  // whoever shows the names.
  struct Texts;
  std::shared_ptr<Texts> texts_;
  std::vector<AnsiView> titles_, bodies_;
  std::vector<AnsiView> names_;
  // Where each name stands, made when first asked for, and again after a card left or came
  // in between others, which moves the places of those after it.
  mutable NameIndex nameIndex_;
  mutable bool namesIndexed_ = false;
};

}  // namespace vardelo
