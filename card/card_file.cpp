#include "card/card_file.h"

#include "system/file_system.h"

namespace vardelo {
namespace {

// A line feed would end the line early. A carriage return is kept: the reader drops only
// the one that comes just before the line feed of the line's end.
bool holdsLineFeed(AnsiView line) { return line.find('\n') != AnsiView::npos; }

}  // namespace

CardFileContent readCardFile(const AnsiText& path) {
  TextFileReader reader;
  if (Status opened = reader.open(path); !opened.ok()) {
    CardFileContent content;
    content.state = files::exists(path) ? CardFileState::Unreadable : CardFileState::Missing;
    content.status = std::move(opened);
    content.titles.emplace_back();
    content.bodies.emplace_back();
    return content;
  }
  return cardFileContent(reader.takeAll());
}

CardFileContent cardFileContent(std::string bytes) {
  CardFileContent content;
  content.bytes = std::make_shared<const std::string>(std::move(bytes));
  const std::string_view held = *content.bytes;
  content.lines = lineCount(held);
  const size_t cards = (content.lines + 1) / 2;
  content.titles.reserve(cards);
  content.bodies.reserve(cards);
  for (size_t at = 0; at < held.size();) {
    content.titles.push_back(AnsiView::fromBytes(nextLine(held, at)));
    content.bodies.push_back(AnsiView::fromBytes(at < held.size() ? nextLine(held, at) : ""));
  }
  return content;
}

Status writeCardFile(const AnsiText& path, std::span<const AnsiView> titles,
                     std::span<const AnsiView> bodies) {
  if (titles.size() != bodies.size()) return Status::failure("every card needs a title and a body");
  for (size_t i = 0; i < titles.size(); ++i) {
    if (holdsLineFeed(titles[i]) || holdsLineFeed(bodies[i]))
      return Status::failure("card " + std::to_string(i + 1) + " holds a line feed");
  }
  // Sent on in blocks, so that a large file is not held twice, once as cards and once as
  // the text of the file.
  constexpr size_t kBlock = 64 * 1024;
  AtomicFileWriter writer(path);
  size_t held = 0;
  for (size_t i = 0; i < titles.size(); ++i) {
    writer.writeLine(titles[i].bytes());
    writer.writeLine(bodies[i].bytes());
    held += titles[i].size() + bodies[i].size() + 4;
    if (held < kBlock) continue;
    if (Status flushed = writer.flush(); !flushed.ok()) return flushed;
    held = 0;
  }
  return writer.commit();
}

Status writeCardFile(const AnsiText& path, std::span<const AnsiText> titles,
                     std::span<const AnsiText> bodies) {
  const std::vector<AnsiView> titleViews(titles.begin(), titles.end());
  const std::vector<AnsiView> bodyViews(bodies.begin(), bodies.end());
  return writeCardFile(path, titleViews, bodyViews);
}

}  // namespace vardelo
