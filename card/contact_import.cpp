#include "card/contact_import.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "card/csv_cards.h"
#include "card/input_text.h"
#include "card/vcard_reader.h"

namespace vardelo {
namespace {

// A contact made ready to be a card, with what the report needs of it should it name it.
struct Prepared {
  PreparedContact card;
  std::string name, problem;  // as read; only for a contact left out already, or changed
};

Prepared prepared(const CardImport& import, const ReadContact& contact) {
  Prepared p{import.prepare(contact), {}, {}};
  if (!p.card.verdict.leftOut && p.card.changes.empty()) return p;
  p.name = contact.texts[static_cast<size_t>(CardText::Name)];
  if (p.card.verdict.leftOut) p.problem = contact.problem;
  return p;
}

// A value read with replacement characters is told so already: those characters, replaced
// in their turn when the text is fitted to its field, are no news of their own.
void dropReplacementNews(std::vector<ContactChange>& changes) {
  constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  for (const ContactChange& undecodable : changes) {
    if (undecodable.kind != ContactChangeKind::Undecodable) continue;
    for (ContactChange& change : changes) {
      if (change.kind != ContactChangeKind::Replaced || change.text != undecodable.text) continue;
      for (size_t at; (at = change.detail.find(kReplacement)) != std::string::npos;)
        change.detail.erase(at, kReplacement.size());
    }
  }
  std::erase_if(changes, [](const ContactChange& change) {
    return change.kind == ContactChangeKind::Replaced && change.detail.empty();
  });
}

// A text cut off a contact, as the report keeps it: its first characters, whole.
void keepBeginningOfCuts(std::vector<ContactChange>& changes) {
  for (ContactChange& change : changes) {
    if (change.kind != ContactChangeKind::Cut || change.detail.size() <= kMostOfCutKept) continue;
    size_t end = kMostOfCutKept;
    while (end > 0 && (static_cast<unsigned char>(change.detail[end]) & 0xC0) == 0x80) --end;
    change.detail.resize(end);
    change.detail.shrink_to_fit();
  }
}

// Takes the prepared contacts into the cards one after the other, in the order of the input,
// and counts each in the report.
class Taker {
 public:
  Taker(CardImport& import, ImportReport& report, const ImportProgress& progress)
      : import_(import), report_(report), progress_(progress) {}

  void take(Prepared& contact) {
    ++taken_;
    std::vector<ContactChange> changes = std::move(contact.card.changes);
    dropReplacementNews(changes);
    keepBeginningOfCuts(changes);
    const ImportVerdict verdict = import_.take(std::move(contact.card));
    if (verdict.leftOut) {
      ++report_.leftOut[static_cast<size_t>(*verdict.leftOut)];
    } else {
      ++report_.added;
      if (changes.empty()) return;
      ++report_.changed;
    }
    // One left out keeps its name, in the code page, which reads back as it was written.
    std::string name = contact.name.empty() ? toUtf8(contact.card.name) : std::move(contact.name);
    report_.outcomes.push_back(
        {taken_, std::move(name), verdict, std::move(contact.problem), std::move(changes)});
  }

  // Tells how far the taking has come, of about how many contacts in all.
  void tell(size_t total) const {
    if (progress_) progress_(taken_, std::max(taken_, total));
  }
  // Tells it now and then, often enough for a bar to move smoothly.
  void tellNowAndThen(size_t total) const {
    if (taken_ % std::max<size_t>(1, total / 200) == 0) tell(total);
  }
  size_t taken() const { return taken_; }

 private:
  CardImport& import_;
  ImportReport& report_;
  const ImportProgress& progress_;
  size_t taken_ = 0;
};

// How many threads read the runs of a large vCard file side by side.
size_t readingThreads() { return std::max(1u, std::min(8u, std::thread::hardware_concurrency())); }

// What the readers of the runs of one input learnt of it, as of the whole input.
ContactSource joined(std::vector<ContactSource>& runs) {
  ContactSource whole = std::move(runs.front());
  for (size_t r = 1; r < runs.size(); ++r) {
    whole.contacts += runs[r].contacts;
    if (whole.guessedCharset.empty()) whole.guessedCharset = std::move(runs[r].guessedCharset);
  }
  if (whole.contacts > 0) whole.status = Status::success();
  return whole;
}

// The contacts of a vCard file. A large one is cut into runs of whole vCards, read and
// prepared by a few threads side by side, each run handed whole to the one thread that
// takes them, in the order of the file: the runs waiting to be taken are all that is held
// of the contacts besides the cards. A small file is read and taken at once.
class VCardReading {
 public:
  VCardReading(const CardImport& import, std::string_view text, const ImportBytesRead& read)
      : import_(import),
        // Many short runs for each thread: what is held of them besides the cards stays
        // small, and the threads end about together.
        pieces_(vCardRuns(text, 16 * readingThreads())),
        guess_(text),
        runs_(pieces_.size()),
        read_(read) {}

  ContactSource takeAll(Taker& taker) {
    if (pieces_.size() == 1) return takeAtOnce(taker);
    {
      std::vector<std::jthread> readers;
      for (size_t t = 0; t < std::min(readingThreads(), runs_.size()); ++t)
        readers.emplace_back([this] { readRuns(); });
      size_t bytes = 0, textBytes = 0;
      for (const std::string_view piece : pieces_) textBytes += piece.size();
      for (size_t r = 0; r < runs_.size(); ++r) {
        std::vector<Prepared> contacts = ready(r);
        // How many the whole file holds, judged by the runs read so far.
        bytes += pieces_[r].size();
        taker.tell((taker.taken() + contacts.size()) * textBytes / bytes);
        for (Prepared& contact : contacts) taker.take(contact);
      }
    }
    std::vector<ContactSource> sources;
    for (Run& run : runs_) sources.push_back(std::move(run.source));
    return joined(sources);
  }

 private:
  ContactSource takeAtOnce(Taker& taker) {
    ContactSource source = readVCards(pieces_[0], guess_, [&](const ReadContact& contact) {
      Prepared one = prepared(import_, contact);
      taker.take(one);
    });
    if (read_) read_(pieces_[0]);
    return source;
  }

  struct Run {
    ContactSource source;
    std::vector<Prepared> contacts;
    bool ready = false;
  };

  void readRuns() {
    for (size_t r; (r = next_.fetch_add(1)) < runs_.size();) {
      std::vector<Prepared> contacts;
      ContactSource source = readVCards(pieces_[r], guess_, [&](const ReadContact& contact) {
        contacts.push_back(prepared(import_, contact));
      });
      if (read_) read_(pieces_[r]);
      {
        const std::lock_guard lock(mutex_);
        runs_[r].source = std::move(source);
        runs_[r].contacts = std::move(contacts);
        runs_[r].ready = true;
      }
      readyOne_.notify_all();
    }
  }

  // Waits for a run to be read, and hands its contacts over.
  std::vector<Prepared> ready(size_t r) {
    std::unique_lock lock(mutex_);
    readyOne_.wait(lock, [&] { return runs_[r].ready; });
    return std::move(runs_[r].contacts);
  }

  const CardImport& import_;
  const std::vector<std::string_view> pieces_;
  const VCardCharsetGuess guess_;  // one for every run
  std::vector<Run> runs_;
  const ImportBytesRead& read_;
  std::atomic<size_t> next_ = 0;
  std::mutex mutex_;
  std::condition_variable readyOne_;
};

// How far a reading of a text has come, judged by what it handed on: a field takes at
// least its own length in the text, and most take about that. Behind that point the pages
// of the text are told read now and then, so that a mapping of its file need not hold the
// whole text; a page let go too early is only read in again.
class ReadingPoint {
 public:
  ReadingPoint(std::string_view text, const ImportBytesRead& read) : text_(text), read_(read) {}

  void pass(const ReadContact& contact) {
    size_t bytes = 0;
    for (const std::string& field : contact.texts) bytes += field.size() + 1;
    pass(bytes);
  }
  void pass(size_t bytes) {
    reached_ += bytes;
    constexpr size_t kStep = 256 << 10;
    if (read_ && reached_ - told_ >= kStep && told_ < text_.size()) {
      read_(text_.substr(told_, reached_ - told_));
      told_ = reached_;
    }
  }

 private:
  std::string_view text_;
  const ImportBytesRead& read_;
  size_t reached_ = 0, told_ = 0;
};

// The contacts of a CSV text: looked through once, making no contact, to learn whether it is
// CSV at all and how many rows it holds, then read again to take them, each prepared as it
// is read.
ContactSource takeRows(const CardImport& import, std::string_view text, Taker& taker,
                       const ImportBytesRead& read) {
  const CsvText csv(text);  // made in UTF-8 once, for both readings
  ReadingPoint checked(text, read);
  const ContactSource source = checkCsvContacts(csv, [&](size_t bytes) { checked.pass(bytes); });
  if (read) read(text);
  if (source.status.ok() && source.contacts > 0) {
    taker.tell(source.contacts);
    ReadingPoint taken(text, read);
    (void)readCsvContacts(csv, [&](const ReadContact& contact) {
      taken.pass(contact);
      Prepared row = prepared(import, contact);
      taker.take(row);
      taker.tellNowAndThen(source.contacts);
    });
  }
  if (read) read(text);
  return source;
}

}  // namespace

size_t ImportReport::leftOutTotal() const {
  size_t total = 0;
  for (const size_t count : leftOut) total += count;
  return total;
}

ImportReport importContacts(std::string_view bytes, ContactFormat format, CardImport& import,
                            const ImportProgress& progress, const ImportBytesRead& read) {
  std::string scratch;
  const InputText input = inputText(bytes, scratch);
  // Converted, the bytes themselves are done with.
  if (read && !input.encoding.empty()) read(bytes);
  ImportReport report;
  Taker taker(import, report, progress);
  if (format == ContactFormat::VCard)
    report.source = VCardReading(import, input.text, read).takeAll(taker);
  else
    report.source = takeRows(import, input.text, taker, read);
  if (report.source.status.ok() && report.source.contacts == 0)
    report.source.status = Status::failure(format == ContactFormat::VCard ? "it holds no vCard"
                                                                          : "it holds no CSV row");
  if (report.source.status.ok()) taker.tell(taker.taken());
  return report;
}

}  // namespace vardelo
