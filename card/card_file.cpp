#include "card/card_file.h"

#include "platform/file_system.h"

namespace vardelo {
namespace {

// A line feed would end the line early. A carriage return is kept: the reader drops only
// the one that comes just before the line feed of the line's end.
bool holdsLineFeed(const AnsiText& line) { return line.find('\n') != AnsiText::npos; }

}  // namespace

std::optional<StoredCard> CardFileReader::next() {
  std::optional<AnsiText> title = lines_.readLine();
  if (!title) return std::nullopt;
  return StoredCard{std::move(*title), lines_.readLine().value_or(AnsiText())};
}

CardFileContent readCardFile(const AnsiText& path) {
  CardFileContent content;
  CardFileReader reader;
  if (!reader.open(path)) {
    content.state = files::exists(path) ? CardFileState::Unreadable : CardFileState::Missing;
    content.error = reader.error();
    content.titles.emplace_back();
    content.bodies.emplace_back();
    return content;
  }
  const size_t cards = reader.cardsLeft();
  content.titles.reserve(cards);
  content.bodies.reserve(cards);
  while (std::optional<StoredCard> card = reader.next()) {
    content.titles.push_back(std::move(card->title));
    content.bodies.push_back(std::move(card->body));
  }
  return content;
}

std::optional<std::string> writeCardFile(const AnsiText& path, std::span<const AnsiText> titles,
                                         std::span<const AnsiText> bodies) {
  if (titles.size() != bodies.size()) return "every card needs a title and a body";
  size_t bytes = 0;
  for (size_t i = 0; i < titles.size(); ++i) {
    if (holdsLineFeed(titles[i]) || holdsLineFeed(bodies[i]))
      return "card " + std::to_string(i + 1) + " holds a line feed";
    bytes += titles[i].size() + bodies[i].size() + 4;
  }
  AtomicFileWriter writer(path);
  writer.reserve(bytes);
  for (size_t i = 0; i < titles.size(); ++i) {
    writer.writeLine(titles[i]);
    writer.writeLine(bodies[i]);
  }
  return writer.commit();
}

}  // namespace vardelo
