#include "card/card_file.h"

#include "platform/file_system.h"
#include "platform/text_file.h"

namespace vardelo {
namespace {

// Two searches for one character each, since they run in vector registers; a search for a
// set of characters tests the text one character at a time.
bool holdsLineBreak(const AnsiText& line) {
  return line.find('\n') != AnsiText::npos || line.find('\r') != AnsiText::npos;
}

}  // namespace

CardFileContent readCardFile(const AnsiText& path) {
  CardFileContent content;
  TextFileReader reader;
  if (!reader.open(path)) {
    content.state = files::exists(path) ? CardFileState::Unreadable : CardFileState::Missing;
    content.error = reader.error();
    content.titles.emplace_back();
    content.bodies.emplace_back();
    return content;
  }
  const size_t cards = (reader.linesLeft() + 1) / 2;
  content.titles.reserve(cards);
  content.bodies.reserve(cards);
  while (std::optional<AnsiText> title = reader.readLine()) {
    content.titles.push_back(std::move(*title));
    content.bodies.push_back(reader.readLine().value_or(AnsiText()));
  }
  return content;
}

std::optional<std::string> writeCardFile(const AnsiText& path, std::span<const AnsiText> titles,
                                         std::span<const AnsiText> bodies) {
  if (titles.size() != bodies.size()) return "every card needs a title and a body";
  size_t bytes = 0;
  for (size_t i = 0; i < titles.size(); ++i) {
    if (holdsLineBreak(titles[i]) || holdsLineBreak(bodies[i]))
      return "card " + std::to_string(i + 1) + " holds a line break";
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
