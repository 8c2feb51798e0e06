#include "card/csv_cards.h"

#include <algorithm>
#include <optional>

#include "card/csv.h"
#include "text/ansi_text.h"
#include "text/ascii.h"

namespace vardelo {
namespace {

// The text of a card that each column fills, found by the names of the header; none for a
// column that is no key, or repeats one.
std::vector<std::optional<size_t>> columnTexts(const std::vector<std::string>& header,
                                               std::vector<std::string>& ignored) {
  std::vector<std::optional<size_t>> texts;
  std::array<bool, kCardTextCount> taken{};
  for (const std::string& name : header) {
    const auto key = std::find(kCardKeys.begin(), kCardKeys.end(), lowerAscii(trimmed(name)));
    const size_t text = static_cast<size_t>(key - kCardKeys.begin());
    if (key == kCardKeys.end() || taken[text]) {
      ignored.push_back(name);
      texts.emplace_back();
      continue;
    }
    taken[text] = true;
    texts.emplace_back(text);
  }
  return texts;
}

}  // namespace

CsvCardWriter::CsvCardWriter(CsvHeader) {
  // The keys are ASCII, the same bytes in the code page.
  std::array<AnsiView, kCardTextCount> keys;
  std::transform(kCardKeys.begin(), kCardKeys.end(), keys.begin(), AnsiView::fromBytes);
  appendCsvRecord(buffer_, keys);
}

void CsvCardWriter::add(std::span<const AnsiView, kCardTextCount> texts) {
  appendCsvRecord(buffer_, texts);
}

ContactSource readCsvContacts(std::string_view text,
                              const std::function<void(const ReadContact&)>& take) {
  ContactSource read;
  if (const size_t valid = validUtf8Length(text); valid < text.size()) {
    read.status = Status::failure(
        "line " + std::to_string(1 + std::count(text.begin(), text.begin() + valid, '\n')) +
        " is not UTF-8");
    return read;
  }
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // the mark some programs lead with
  CsvReader reader(text);
  std::vector<std::string> fields;
  if (!reader.next(fields)) {
    read.status =
        reader.status().ok() ? Status::failure("there is no header row") : reader.status();
    return read;
  }
  const std::vector<std::optional<size_t>> columns = columnTexts(fields, read.unusedColumns);
  if (std::find(columns.begin(), columns.end(), std::optional<size_t>(0)) == columns.end()) {
    read.status = Status::failure("the header row has no column \"name\"");
    return read;
  }
  ReadContact contact;
  while (reader.next(fields)) {
    if (fields.size() == 1 && fields[0].empty()) continue;
    contact = {};
    if (fields.size() > columns.size()) {
      contact.problem = "line " + std::to_string(reader.line()) + " has " +
                        std::to_string(fields.size()) + " fields, the header row " +
                        std::to_string(columns.size());
    }
    for (size_t i = 0; i < std::min(fields.size(), columns.size()); ++i)
      if (columns[i]) contact.texts[*columns[i]] = std::move(fields[i]);
    ++read.contacts;
    take(contact);
  }
  if (!reader.status().ok()) read.status = reader.status();
  return read;
}

}  // namespace vardelo
