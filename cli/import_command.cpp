#include "cli/import_command.h"

#include <unistd.h>

#include <array>
#include <string>
#include <string_view>

#include "card/card_import.h"
#include "card/card_list.h"
#include "card/codec.h"
#include "card/contact_import.h"
#include "cli/card_output.h"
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
    "empty",
    "with a name another card has",
    "beyond the most cards a file holds",
};

// The same in quotes.
std::string& appendShown(std::string& out, std::string_view text) {
  return appendHarmless(out += '"', text) += '"';
}

std::string shown(std::string_view text) {
  std::string quoted;
  return appendShown(quoted, text);
}

// The first characters of a text that may be long, with "…" where the rest was.
std::string beginning(std::string_view text, size_t most) {
  size_t characters = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
    if (++characters > most) return std::string(text.substr(0, at)) + "\xE2\x80\xA6";
  }
  return std::string(text);
}

// How much of a text cut off a contact, and of a name as read, a line shows: enough to know
// them by, however long they were.
constexpr size_t kMostOfCut = 40, kMostOfName = 80;

// Appends what the reading or the fitting did to a contact taken.
void appendWhat(std::string& out, const ContactChange& change) {
  const std::string_view field = kCardKeys[static_cast<size_t>(change.text)];
  switch (change.kind) {
    case ContactChangeKind::Replaced:
      appendShown(out.append("its ").append(field).append(" had "), change.detail)
          .append(" replaced");
      return;
    case ContactChangeKind::Undecodable: {
      // The property it came from, which a person finds in the file.
      const size_t start = out.size() + 4;
      appendHarmless(out.append("its "), change.detail.empty() ? field : change.detail);
      for (size_t at = start; at < out.size(); ++at)
        if (out[at] >= 'A' && out[at] <= 'Z') out[at] = static_cast<char>(out[at] - 'A' + 'a');
      out.append(" could not be decoded and was read with replacement characters");
      return;
    }
    case ContactChangeKind::LineBreak:
      out.append("its ").append(field).append(" had a line break, made a blank");
      return;
    case ContactChangeKind::Moved:
      out.append("its ").append(field).append(
          " was too long for its field, kept whole in the info");
      return;
    case ContactChangeKind::Cut:
      appendShown(out.append("the ").append(field).append(" could not hold "),
                  beginning(change.detail, kMostOfCut))
          .append(", cut");
      return;
  }
}

// Why a contact was left out.
std::string why(const ContactOutcome& outcome) {
  switch (*outcome.verdict.leftOut) {
    case LeftOut::Problem:
      return outcome.problem;
    case LeftOut::NoName:
      return "it is empty";
    case LeftOut::NameTaken:
      return "another card has that name";
    case LeftOut::FileFull:
      return "the card file holds " + std::to_string(kMostCards) + " cards, the most it can";
  }
  return {};
}

// The line that names a contact left out or changed.
std::string told(const ContactOutcome& outcome) {
  std::string line = "contact " + std::to_string(outcome.number);
  if (!outcome.name.empty()) appendShown(line += ' ', beginning(outcome.name, kMostOfName));
  if (outcome.verdict.leftOut) return line.append(" is left out: ").append(why(outcome));
  for (size_t c = 0; c < outcome.changes.size(); ++c)
    appendWhat(line.append(c == 0 ? ": " : "; "), outcome.changes[c]);
  return line;
}

// What the reader learnt of the input as a whole that a person should know.
void tellOfSource(const std::string& input, const ContactSource& source) {
  if (!source.guessedCharset.empty())
    complain(input + ": no character set named: read as " + source.guessedCharset + ", a guess");
  for (const std::string& column : source.unusedColumns)
    complain(input + ": the column " + shown(column) +
             " is no field of a card, its values are kept in the info");
  for (const std::string& column : source.repeatedColumns)
    complain(input + ": the column " + shown(column) +
             " comes again, its values there are kept in the info");
}

// The summary of a run, with where the cards went after their count.
std::string summary(const ImportReport& report, const std::string& where) {
  std::string reasons;
  for (size_t r = 0; r < kLeftOutCount; ++r) {
    if (report.leftOut[r] == 0) continue;
    reasons += (reasons.empty() ? "" : ", ") + std::to_string(report.leftOut[r]) + " " +
               std::string(kLeftOutCounted[r]);
  }
  std::string text =
      "added " + std::to_string(report.added) + (report.added == 1 ? " card" : " cards") +
      (report.changed ? " (" + std::to_string(report.changed) + " changed)" : "") + where;
  if (const size_t total = report.leftOutTotal(); total > 0)
    text += ", left out " + std::to_string(total) + (total == 1 ? " contact" : " contacts") + " (" +
            reasons + ")";
  return text;
}

// Loads the card file, or says why it cannot take cards.
bool loaded(const AnsiText& path, CardList& cards) {
  cards.load(path);
  if (!cards.unopened()) return true;
  if (cards.unopened() == Unopened::Unreadable)
    complain("cannot read " + toUtf8(path) + ": " + cards.status().reason());
  else
    tellOfCheck(toUtf8(path), cards.check());
  // Cards added to what could not be read whole would be written over what it holds.
  complain("nothing is added, and " + toUtf8(path) + " is left as it was");
  return false;
}

}  // namespace

int runImport(const AnsiText& path, const AnsiText& key, InterchangeFormat format,
              const std::optional<AnsiText>& named) {
  // "-" is standard input, as no IN is.
  const std::optional<AnsiText> input = named == ansi("-") ? std::nullopt : named;
  const std::string source = input ? toUtf8(*input) : "the standard input";
  InputBytes bytes;
  if (const Status read = input ? bytes.open(*input) : bytes.open(STDIN_FILENO); !read.ok()) {
    complain("cannot read " + source + ": " + read.reason());
    return kFailure;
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
  if (!loaded(path, cards)) return kFailure;
  const size_t held = cards.size();
  CardImport import(codec, cards);

  // The first count of the contacts makes room for them and sizes the bar; the later ones,
  // truer, only move it.
  std::optional<ProgressBar> bar;
  size_t barItems = 0;
  const ImportReport report = importContacts(
      bytes.bytes(), format == InterchangeFormat::Csv ? ContactFormat::Csv : ContactFormat::VCard,
      import,
      [&](size_t done, size_t total) {
        if (!bar) {
          cards.reserve(total - done);
          bar.emplace(barItems = total);
        }
        if (total > 0) bar->show(done * barItems / total);
      },
      [&bytes](std::string_view part) { bytes.letGo(part); });
  if (bar) bar->clear();
  if (!report.source.status.ok()) {
    complain(source + ": " + report.source.status.reason());
    return kFailure;
  }
  tellOfSource(source, report.source);
  Complaints outcomes;
  for (const ContactOutcome& outcome : report.outcomes) outcomes.add(told(outcome));
  outcomes.flush();

  const int status = report.leftOutTotal() == 0 ? kSuccess : kFailure;
  if (cards.size() == held) {
    complain(summary(report, "") + "; " + toUtf8(path) +
             (made ? " is not made" : " is left as it was"));
    return status;
  }
  if (const Status written = cards.write(); !written.ok()) {
    complain("cannot write " + toUtf8(path) + ", left as it was: " + written.reason());
    return kFailure;
  }
  complain(summary(report, " to " + toUtf8(path)));
  return status;
}

}  // namespace vardelo::cli
