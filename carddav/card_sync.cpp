#include "carddav/card_sync.h"

#include <map>
#include <optional>
#include <set>

#include "card/card_list.h"
#include "carddav/address_book.h"
#include "carddav/card_vcard.h"
#include "carddav/sync_state.h"
#include "system/file_lock.h"
#include "system/file_system.h"

namespace vardelo {
namespace {

constexpr const char* kServerVersionLine = "نسخة الخادم:";

// A change the sync makes to the card file: put in place of the card of that name, or
// removed. It is made only if that card is still as the sync saw it.
struct LocalChange {
  AnsiText name;                     // the card it replaces or removes, if there is one
  std::optional<uint64_t> expected;  // that card's hash as seen; none when there was none
  std::optional<StoredCard> card;    // none: removed
  AnsiText newName;                  // the name of card
  // The entries of the state that stand on the change; put back as they were if it is not
  // made.
  std::vector<AnsiText> stateNames;
  bool merged = false;  // the card's own version with the server's in its notes, which the
                        // server has already: counted as merged, not as received
};

// A card with the server's version of it written into its notes, below its own, so that
// neither is lost: each text of the server's that differs, under its label. Empty when the
// two are the same.
std::optional<Card> withServerVersion(const Card& local, const Card& server) {
  const AnsiText lineBreak = ansi("\r\n");
  AnsiText lines;
  for (size_t t = 0; t < kCardTextCount; ++t) {
    if (server.texts[t] == local.texts[t]) continue;
    lines += lineBreak + ansi(kCardTextShortNames[t]) + ansi(": ") + server.texts[t];
  }
  if (lines.empty()) return std::nullopt;
  Card merged = local;
  AnsiText& info = merged[CardText::Info];
  if (!info.empty()) info += lineBreak;
  info += ansi(kServerVersionLine) + lines;
  // As the import keeps a text too long for the notes: cut at what they hold, never inside
  // a line break.
  const size_t most = kCardTextLimits[static_cast<size_t>(CardText::Info)];
  if (info.size() > most) {
    size_t cut = most;
    if (cut > 0 && info[cut - 1] == '\r') --cut;
    info = info.substr(0, cut);
  }
  return merged;
}

class Sync {
 public:
  Sync(const SyncRequest& request, const SyncProgress& progress)
      : request_(request),
        progress_(progress),
        book_(request.url, request.user, request.password),
        cards_(request.key) {}

  SyncReport run() {
    if (!readCardFile() || !readState() || !openBook() || !readServer() || !fetchChanged())
      return std::move(report_);
    step();
    if (!syncServerChanges() || !syncLocalChanges()) return std::move(report_);
    if (!writeCardFile()) return std::move(report_);
    // What was left out comes again at the next sync, which asks from the same point.
    if (!report_.leftOut.empty()) next_.syncToken = state_.syncToken;
    if (const Status saved = next_.save(statePath_); !saved.inPlace())
      fail(saved.after("the cards are synced, but what was synced could not be kept: "),
           SyncFailure::State);
    step();
    return std::move(report_);
  }

 private:
  bool fail(Status status, SyncFailure failure = SyncFailure::WentAway) {
    report_.status = std::move(status);
    report_.failure = failure;
    return false;
  }
  void step() {
    ++done_;
    if (progress_) progress_(done_, std::max(done_, total_));
  }

  bool readCardFile() {
    cards_.load(request_.cardFile);
    if (cards_.unopened())
      return fail(cards_.unopened() == Unopened::Unreadable
                      ? cards_.status().after("cannot read the card file: ")
                      : Status::failure("the card file cannot be read whole, so it is not synced"),
                  SyncFailure::CardFile);
    for (size_t i = 0; i < cards_.size(); ++i) local_[AnsiText(cards_.names()[i])] = i;
    return true;
  }

  bool readState() {
    statePath_ = SyncState::pathFor(request_.cardFile, request_.url);
    if (const Status read = state_.load(statePath_); !read.ok())
      return fail(read.after("cannot read what the last sync kept: "), SyncFailure::State);
    next_ = state_;
    for (const auto& [name, card] : state_.cards) byHref_[card.href] = name;
    return true;
  }

  bool openBook() {
    const Status opened = book_.open();
    return opened.ok() || fail(opened, book_.failure());
  }

  // What changed on the server since the last sync: by its sync token where it has one and
  // knows the last, else by the versions of every member.
  bool readServer() {
    bool listAll = state_.syncToken.empty() || book_.syncToken().empty();
    if (!listAll) {
      ServerChanges changes;
      bool expired = false;
      if (const Status asked = book_.changesSince(state_.syncToken, changes, expired); !asked.ok())
        return fail(asked);
      listAll = expired;
      if (!expired) {
        for (ServerItem& item : changes.changed) noteServerItem(std::move(item));
        for (const std::string& href : changes.removed)
          if (byHref_.contains(href)) removed_.insert(href);
        next_.syncToken = changes.syncToken;
      }
    }
    if (listAll) {
      std::vector<ServerItem> items;
      if (const Status listed = book_.list(items); !listed.ok()) return fail(listed);
      std::set<std::string> there;
      for (ServerItem& item : items) {
        there.insert(item.href);
        noteServerItem(std::move(item));
      }
      for (const auto& [href, name] : byHref_)
        if (!there.contains(href)) removed_.insert(href);
      next_.syncToken = book_.syncToken();
    }
    step();
    return true;
  }

  // A member is new or changed when the last sync did not leave it at this version.
  void noteServerItem(ServerItem item) {
    if (const auto known = byHref_.find(item.href);
        known != byHref_.end() && state_.cards.at(known->second).etag == item.etag &&
        !item.etag.empty())
      return;
    changed_.insert(std::move(item.href));
  }

  bool fetchChanged() {
    const std::vector<std::string> hrefs(changed_.begin(), changed_.end());
    std::vector<AddressBook::Fetched> fetched;
    if (const Status got = book_.fetch(hrefs, fetched); !got.ok()) return fail(got);
    for (AddressBook::Fetched& card : fetched) fetched_[card.href] = std::move(card);
    total_ = done_ + 2 + fetched_.size() + cards_.size() / 64;
    return true;
  }

  std::optional<size_t> localIndex(const AnsiText& name) const {
    const auto found = local_.find(name);
    return found == local_.end() ? std::nullopt : std::optional<size_t>(found->second);
  }
  uint64_t localHash(size_t index) const {
    const CardList::StoredView stored = cards_.stored(index);
    return cardHash(stored.title, stored.body);
  }
  bool changedHere(const AnsiText& name, size_t index) const {
    return localHash(index) != state_.cards.at(name).hash;
  }

  void leaveOut(const AnsiText& name, SyncLeftOut why, std::string detail = {}) {
    report_.leftOut.push_back({toUtf8(name), why, std::move(detail)});
  }

  // Puts a card on the server at href: over the version etag, or, with none, where nothing
  // is. False when the server went away; a refusal leaves the card out.
  bool send(const AnsiText& name, const Card& card, const std::string& href,
            const std::string& etag, std::string uid, bool& stored) {
    stored = false;
    if (uid.empty()) uid = newUid();
    WriteOutcome outcome;
    long code = 0;
    std::string newEtag;
    if (const Status sent =
            book_.put(href, vCardOf(card, uid, book_.version()), etag, outcome, code, newEtag);
        !sent.ok())
      return fail(sent);
    step();
    if (outcome == WriteOutcome::Conflict) {
      // Another device wrote it meanwhile: the next sync sees its version.
      leaveOut(name, SyncLeftOut::Refused, "it changed on the server meanwhile");
      return true;
    }
    if (outcome == WriteOutcome::Refused) {
      leaveOut(name, SyncLeftOut::Refused, "HTTP " + std::to_string(code));
      return true;
    }
    const StoredCard kept = card.encoded(request_.key);
    next_.cards[name] = {href, newEtag, uid, cardHash(kept.title, kept.body)};
    ++report_.sent;
    stored = true;
    return true;
  }

  // Takes the server's card into the card file, in place of the card of that name here (none:
  // added), and keeps where it came from in place of what the last sync knew as was.
  void receive(const std::string& href, const IncomingCard& incoming, const std::string& etag,
               const std::optional<AnsiText>& replaced, const std::optional<AnsiText>& was) {
    const AnsiText& name = incoming.card.name();
    std::optional<uint64_t> expected;
    if (replaced)
      if (const std::optional<size_t> at = localIndex(*replaced)) expected = localHash(*at);
    if (was) next_.cards.erase(*was);
    next_.cards[name] = {href, etag, incoming.uid,
                         cardHash(incoming.stored.title, incoming.stored.body)};
    std::vector<AnsiText> names = {name};
    if (was && *was != name) names.push_back(*was);
    changes_.push_back({.name = replaced.value_or(name),
                        .expected = expected,
                        .card = incoming.stored,
                        .newName = name,
                        .stateNames = std::move(names)});
  }

  // The members changed or removed on the server, each against the card here.
  bool syncServerChanges() {
    for (const auto& [href, fetched] : fetched_) {
      const IncomingCard incoming = cardOfVCard(fetched.vCard, request_.key);
      const auto known = byHref_.find(href);
      const std::optional<AnsiText> was =
          known == byHref_.end() ? std::nullopt : std::optional<AnsiText>(known->second);
      if (!incoming.problem.empty()) {
        leaveOut(was.value_or(AnsiText::fromBytes(href)), SyncLeftOut::Unreadable,
                 incoming.problem);
        if (was) handled_.insert(*was);
        continue;
      }
      const AnsiText& name = incoming.card.name();
      // The card the last sync knew there is settled by the server's change, whatever it is;
      // the server's name only once taken.
      if (was) handled_.insert(*was);
      // Another member of the server has this name already.
      if (taken_.contains(name) ||
          (!was && state_.cards.contains(name) && !removed_.contains(state_.cards.at(name).href) &&
           localIndex(name))) {
        leaveOut(name, SyncLeftOut::NameTaken);
        continue;
      }
      taken_.insert(name);
      const std::optional<size_t> here = localIndex(was.value_or(name));
      const bool changedHereToo = here && (was ? changedHere(*was, *here) : true);
      if (!here || !changedHereToo) {
        // New to this file, or changed only there.
        if (!here && cards_.size() + added_ >= kMostCards) {
          leaveOut(name, SyncLeftOut::FileFull);
          continue;
        }
        if (name != was.value_or(name) && localIndex(name)) {
          leaveOut(name, SyncLeftOut::NameTaken);
          continue;
        }
        if (!here) ++added_;
        handled_.insert(name);
        receive(href, incoming, fetched.etag, here ? was : std::nullopt, was);
        step();
        continue;
      }
      // Changed on both sides, or met for the first time with a card of its name here.
      const AnsiText& localName = was.value_or(name);
      handled_.insert(localName);
      const Card card = cards_.card(*here);
      const std::optional<Card> merged = withServerVersion(card, incoming.card);
      if (!merged) {
        // The same on both sides: only where it is is new.
        next_.cards[localName] = {href, fetched.etag, incoming.uid, localHash(*here)};
        step();
        continue;
      }
      bool stored = false;
      if (!send(localName, *merged, href, fetched.etag, incoming.uid, stored)) return false;
      if (!stored) continue;
      --report_.sent;
      ++report_.merged;
      changes_.push_back({.name = localName,
                          .expected = localHash(*here),
                          .card = merged->encoded(request_.key),
                          .newName = localName,
                          .stateNames = {localName},
                          .merged = true});
    }
    for (const std::string& href : removed_) {
      const AnsiText& name = byHref_.at(href);
      handled_.insert(name);
      const std::optional<size_t> here = localIndex(name);
      if (!here) {
        next_.cards.erase(name);
        continue;
      }
      if (changedHere(name, *here)) {
        // Deleted there, changed here: kept, and put back on the server.
        bool stored = false;
        if (!send(name, cards_.card(*here), href, {}, state_.cards.at(name).uid, stored))
          return false;
        continue;
      }
      next_.cards.erase(name);
      changes_.push_back({.name = name,
                          .expected = localHash(*here),
                          .card = std::nullopt,
                          .newName = name,
                          .stateNames = {name}});
    }
    return true;
  }

  // The cards changed, made or deleted here, for the server.
  bool syncLocalChanges() {
    for (const auto& [name, index] : local_) {
      if (handled_.contains(name)) continue;
      const auto known = state_.cards.find(name);
      if (known == state_.cards.end()) {
        bool stored = false;
        const std::string uid = newUid();
        if (!send(name, cards_.card(index), book_.hrefFor(uid), {}, uid, stored)) return false;
      } else if (changedHere(name, index)) {
        bool stored = false;
        if (!send(name, cards_.card(index), known->second.href, known->second.etag,
                  known->second.uid, stored))
          return false;
      }
    }
    for (const auto& [name, card] : state_.cards) {
      if (handled_.contains(name) || localIndex(name)) continue;
      WriteOutcome outcome;
      long code = 0;
      if (const Status removed = book_.remove(card.href, card.etag, outcome, code); !removed.ok())
        return fail(removed);
      step();
      if (outcome == WriteOutcome::Done) {
        next_.cards.erase(name);
        ++report_.sent;
      } else {
        leaveOut(name, SyncLeftOut::Refused,
                 outcome == WriteOutcome::Conflict ? "it changed on the server meanwhile"
                                                   : "HTTP " + std::to_string(code));
      }
    }
    return true;
  }

  // Makes the changes to the card file as it is now, under its lock, in one write; a card
  // that changed here meanwhile keeps its new version, and the next sync takes it up.
  bool writeCardFile() {
    if (changes_.empty()) return true;
    FileLock lock;
    if (const Status locked = lock.take(request_.cardFile); !locked.ok())
      return fail(locked.after("cannot lock the card file: "), SyncFailure::CardFile);
    CardList now(request_.key);
    now.load(request_.cardFile);
    if (now.unopened())
      return fail(Status::failure("the card file changed meanwhile and cannot be read whole"),
                  SyncFailure::CardFile);
    std::map<AnsiText, size_t> at;
    for (size_t i = 0; i < now.size(); ++i) at[AnsiText(now.names()[i])] = i;
    std::map<size_t, const LocalChange*> inPlace;
    std::vector<const LocalChange*> added;
    for (const LocalChange& change : changes_) {
      const auto found = at.find(change.name);
      std::optional<uint64_t> current;
      if (found != at.end()) {
        const CardList::StoredView stored = now.stored(found->second);
        current = cardHash(stored.title, stored.body);
      }
      if (current != change.expected) {
        for (const AnsiText& name : change.stateNames) {
          if (const auto old = state_.cards.find(name); old != state_.cards.end())
            next_.cards[name] = old->second;
          else
            next_.cards.erase(name);
        }
        continue;
      }
      if (!change.merged) ++report_.received;
      if (found != at.end())
        inPlace[found->second] = &change;
      else if (change.card)
        added.push_back(&change);
    }
    CardList out(request_.key);
    out.startNew(request_.cardFile);
    out.reserve(now.size() + added.size());
    for (size_t i = 0; i < now.size(); ++i) {
      const auto replaced = inPlace.find(i);
      if (replaced == inPlace.end()) {
        const CardList::StoredView stored = now.stored(i);
        out.append(stored.title, stored.body, now.names()[i]);
      } else if (const LocalChange& change = *replaced->second; change.card) {
        out.append(change.card->title, change.card->body, change.newName);
      }
    }
    for (const LocalChange* change : added)
      out.append(change->card->title, change->card->body, change->newName);
    if (out.size() == 0) {
      (void)files::remove(request_.cardFile);
      return true;
    }
    const Status written = out.write();
    if (!written.inPlace())
      return fail(written.after("cannot write the card file: "), SyncFailure::CardFile);
    step();
    return true;
  }

  const SyncRequest& request_;
  const SyncProgress& progress_;
  AddressBook book_;
  CardList cards_;
  SyncReport report_;
  size_t done_ = 0, total_ = 0;
  AnsiText statePath_;
  SyncState state_, next_;
  std::map<AnsiText, size_t> local_;        // the card of each name here, by its place
  std::map<std::string, AnsiText> byHref_;  // the card of each member, as last synced
  std::set<std::string> changed_;           // the members new or changed there
  std::set<std::string> removed_;           // the members removed there since
  std::map<std::string, AddressBook::Fetched> fetched_;
  std::set<AnsiText> handled_;  // the names the server's changes settled
  std::set<AnsiText> taken_;    // the names of the server's changed members
  size_t added_ = 0;
  std::vector<LocalChange> changes_;
};

}  // namespace

SyncReport syncCardFile(const SyncRequest& request, const SyncProgress& progress) {
  if (!request.url.starts_with("http://") && !request.url.starts_with("https://")) {
    SyncReport report;
    report.status = Status::failure("the address of an address book begins with https://");
    report.failure = SyncFailure::NotAddressBook;
    return report;
  }
  return Sync(request, progress).run();
}

}  // namespace vardelo
