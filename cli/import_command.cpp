#include "cli/import_command.h"

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "card/card_import.h"
#include "card/card_list.h"
#include "card/codec.h"
#include "card/csv_cards.h"
#include "card/vcard_reader.h"
#include "cli/progress_bar.h"
#include "cli/standard_streams.h"
#include "system/file_lock.h"
#include "system/file_system.h"
#include "system/text_file.h"

namespace vardelo::cli {
namespace {

// How the summary counts the contacts left out for each reason, in the order of LeftOut.
constexpr std::array<std::string_view, kLeftOutCount> kLeftOutCounted = {
    "with a problem",
    "without a name",
    "with a name another card has",
    "beyond the most cards a file holds",
};

// A name as standard error shows it: in quotes, a control character as "?", so that no
// input can move the cursor or end the line.
std::string shown(std::string_view name) {
  std::string text = "\"";
  for (const char c : name) text += static_cast<unsigned char>(c) < 0x20 || c == '\x7F' ? '?' : c;
  return text + "\"";
}

std::string why(const ImportVerdict& verdict, const std::string& problem) {
  switch (*verdict.leftOut) {
    case LeftOut::Problem:
      return problem;
    case LeftOut::NoName:
      return "it has no name";
    case LeftOut::NameTaken:
      return "another card has that name";
    case LeftOut::FileFull:
      return "the card file holds " + std::to_string(kMostCards) + " cards, the most it can";
  }
  return {};
}

// Puts into bytes those of the input, a file or else standard input.
Status readInput(const std::optional<AnsiText>& input, std::string& bytes) {
  if (!input) {
    const Status read = readAll(stdin, bytes);
    return read.ok() ? read : Status::failure("cannot read the standard input: " + read.reason());
  }
  TextFileReader reader;
  if (const Status opened = reader.open(*input); !opened.ok())
    return Status::failure("cannot read " + toUtf8(*input) + ": " + opened.reason());
  bytes = reader.takeAll();
  return Status::success();
}

// A contact prepared to be a card, with what a message about it needs when it cannot be one
// for a reason of its own.
struct Prepared {
  PreparedContact card;
  std::string name, problem;  // as the contact had them; only when it is left out already
};

Prepared prepared(const CardImport& import, const ReadContact& contact) {
  Prepared p{import.prepare(contact), {}, {}};
  if (p.card.verdict.leftOut) {
    p.name = contact.texts[static_cast<size_t>(CardText::Name)];
    p.problem = contact.problem;
  }
  return p;
}

// How many threads share the preparing of a large input, which is most of an import's work.
unsigned preparingThreads() {
  return std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
}

// Runs work(piece) for each of count pieces, each on a thread of its own but the first.
void onThreads(size_t count, const std::function<void(size_t)>& work) {
  std::vector<std::thread> workers;
  for (size_t piece = 1; piece < count; ++piece) workers.emplace_back(work, piece);
  if (count > 0) work(0);
  for (std::thread& worker : workers) worker.join();
}

// The contacts of a vCard file, prepared in the order of the file: a large file in runs of
// whole vCards, read side by side.
std::vector<Prepared> preparedVCards(const CardImport& import, std::string_view bytes) {
  const std::vector<std::string_view> runs = vCardRuns(bytes, preparingThreads());
  std::vector<std::vector<Prepared>> done(runs.size());
  onThreads(runs.size(), [&](size_t r) {
    readVCards(runs[r],
               [&](const ReadContact& contact) { done[r].push_back(prepared(import, contact)); });
  });
  if (done.size() == 1) return std::move(done[0]);
  size_t total = 0;
  for (const std::vector<Prepared>& run : done) total += run.size();
  std::vector<Prepared> all;
  all.reserve(total);
  for (std::vector<Prepared>& run : done)
    std::move(run.begin(), run.end(), std::back_inserter(all));
  return all;
}

// The contacts of a CSV file, prepared: many of them in slices side by side.
std::vector<Prepared> preparedRows(const CardImport& import, const std::vector<ReadContact>& rows) {
  constexpr size_t kLeastSlice = 4096;
  const size_t slices =
      std::max<size_t>(1, std::min<size_t>(preparingThreads(), rows.size() / kLeastSlice));
  std::vector<Prepared> all(rows.size());
  onThreads(slices, [&](size_t slice) {
    const size_t end = rows.size() * (slice + 1) / slices;
    for (size_t row = rows.size() * slice / slices; row < end; ++row)
      all[row] = prepared(import, rows[row]);
  });
  return all;
}

// The summary of a run, with where the cards went after their count.
std::string summary(size_t added, const std::string& where,
                    const std::array<size_t, kLeftOutCount>& leftOut) {
  size_t total = 0;
  std::string reasons;
  for (size_t r = 0; r < kLeftOutCount; ++r) {
    if (leftOut[r] == 0) continue;
    total += leftOut[r];
    reasons += (reasons.empty() ? "" : ", ") + std::to_string(leftOut[r]) + " " +
               std::string(kLeftOutCounted[r]);
  }
  std::string text = "added " + std::to_string(added) + (added == 1 ? " card" : " cards") + where;
  if (total > 0)
    text += ", left out " + std::to_string(total) + (total == 1 ? " contact" : " contacts") + " (" +
            reasons + ")";
  return text;
}

}  // namespace

int runImport(const AnsiText& path, const AnsiText& key, InterchangeFormat format,
              const std::optional<AnsiText>& input) {
  std::string bytes;
  if (const Status read = readInput(input, bytes); !read.ok()) {
    complain(read.reason());
    return kFailure;
  }
  const std::string source = input ? toUtf8(*input) : "the standard input";
  // A CSV file is read whole before any card is made: a fault anywhere in it adds nothing.
  std::vector<ReadContact> rows;
  if (format == InterchangeFormat::Csv) {
    const ContactSource csv =
        readCsvContacts(bytes, [&rows](const ReadContact& row) { rows.push_back(row); });
    if (!csv.status.ok()) {
      complain(source + ": " + csv.status.reason());
      return kFailure;
    }
    for (const std::string& column : csv.unusedColumns)
      complain(source + ": the column " + shown(column) + " is no field of a card, left out");
  }

  // Held to the end: a window saving meanwhile waits, then adds its card to these.
  FileLock lock;
  if (const Status locked = lock.take(path); !locked.ok()) {
    complain("cannot lock " + toUtf8(path) + ": " + locked.reason());
    return kFailure;
  }
  const bool made = !files::exists(path);
  const CodecKey codec(key);
  CardList cards(codec);
  cards.load(path);
  if (const std::optional<Unopened> unopened = cards.unopened()) {
    switch (*unopened) {
      case Unopened::Unreadable:
        complain("cannot read " + toUtf8(path) + ": " + cards.status().reason());
        break;
      case Unopened::TooManyCards:
        complain(toUtf8(path) + " holds more than " + std::to_string(kMostCards) +
                 " cards; nothing is added");
        break;
      case Unopened::OtherKey:
        // Cards added with another key than the file's would not read back with either.
        complain("card " + std::to_string(cards.firstUndecoded() + 1) + " of " + toUtf8(path) +
                 ": its name cannot be decoded: made with another key, or damaged; nothing is "
                 "added");
        break;
    }
    return kFailure;
  }
  const size_t held = cards.size();
  CardImport import(codec, cards);

  std::vector<Prepared> contacts =
      format == InterchangeFormat::Csv ? preparedRows(import, rows) : preparedVCards(import, bytes);
  cards.reserve(contacts.size());

  std::array<size_t, kLeftOutCount> leftOut{};
  ProgressBar progress(contacts.size());
  for (size_t c = 0; c < contacts.size(); ++c) {
    Prepared& contact = contacts[c];
    const ImportVerdict verdict = import.take(std::move(contact.card));
    if (verdict.leftOut) {
      ++leftOut[static_cast<size_t>(*verdict.leftOut)];
      // A name in the code page reads back as it was written.
      const std::string name = contact.name.empty() ? toUtf8(contact.card.name) : contact.name;
      progress.clear();
      complain("contact " + std::to_string(c + 1) + (name.empty() ? "" : " " + shown(name)) +
               " is left out: " + why(verdict, contact.problem));
    }
    progress.show(c + 1);
  }
  progress.clear();

  const size_t added = cards.size() - held;
  const bool allAdded = added == contacts.size();
  if (added == 0) {
    complain(summary(added, "", leftOut) + "; " + toUtf8(path) +
             (made ? " is not made" : " is left as it was"));
    return allAdded ? kSuccess : kFailure;
  }
  if (const Status written = cards.write(); !written.ok()) {
    complain("cannot write " + toUtf8(path) + ", left as it was: " + written.reason());
    return kFailure;
  }
  complain(summary(added, " to " + toUtf8(path), leftOut));
  return allAdded ? kSuccess : kFailure;
}

}  // namespace vardelo::cli
