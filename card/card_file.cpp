#include "card/card_file.h"

#include "system/file_system.h"

namespace vardelo {
namespace {

// How much of a mapped card file a reader goes through before it lets go of what it passed.
constexpr size_t kReadThroughStep = 1 << 20;

// A line feed would end the line early. A carriage return is kept: the reader drops only
// the one that comes just before the line feed of the line's end.
bool holdsLineFeed(AnsiView line) { return line.find('\n') != AnsiView::npos; }

// About how many cards held has, from the lines of its beginning, a little over rather than
// under: room for them is made at once, and a count of every line would be a pass through
// the whole file of its own.
size_t cardsReckoned(std::string_view held) {
  constexpr size_t kSample = 256 * 1024;
  const std::string_view sample = held.substr(0, kSample);
  const size_t lines = lineCount(sample);
  const size_t reckoned =
      sample.size() == held.size() ? lines : lines * (held.size() / sample.size() + 1);
  return (reckoned + 1) / 2;
}

// The cards in bytes, which holder keeps, each visited as it is read.
CardFileContent cardsIn(std::shared_ptr<const void> holder, std::string_view held,
                        std::function<void(std::string_view)> letGo = {},
                        const CardVisitor& visit = {}) {
  CardFileContent content;
  content.holder = std::move(holder);
  content.bytes = held;
  content.letGo = std::move(letGo);
  const size_t cards = cardsReckoned(held);
  content.titles.reserve(cards);
  content.bodies.reserve(cards);
  size_t passed = 0;
  for (size_t at = 0; at < held.size();) {
    content.titles.push_back(AnsiView::fromBytes(nextLine(held, at)));
    const bool bodyLine = at < held.size();
    content.bodies.push_back(AnsiView::fromBytes(bodyLine ? nextLine(held, at) : ""));
    content.lines += bodyLine ? 2 : 1;
    if (visit && !visit(content)) break;
    if (content.letGo && at - passed >= kReadThroughStep) {
      content.letGo(held.substr(passed, at - passed));
      passed = at;
    }
  }
  return content;
}

}  // namespace

CardFileContent readCardFile(const AnsiText& path) { return readCardFile(path, {}); }

CardFileContent readCardFile(const AnsiText& path, const CardVisitor& visit) {
  auto file = std::make_shared<MappedFile>();
  if (Status opened = file->open(path); !opened.ok()) {
    CardFileContent content;
    content.state = files::exists(path) ? CardFileState::Unreadable : CardFileState::Missing;
    content.status = std::move(opened);
    content.titles.emplace_back();
    content.bodies.emplace_back();
    return content;
  }
  const std::string_view bytes = file->bytes();
  const MappedFile& mapped = *file;
  return cardsIn(
      std::move(file), bytes, [&mapped](std::string_view part) { mapped.letGo(part); }, visit);
}

CardFileContent cardFileContent(std::string bytes) {
  auto held = std::make_shared<const std::string>(std::move(bytes));
  const std::string_view view = *held;
  return cardsIn(std::move(held), view);
}

CardFileContent cardFileContent(std::shared_ptr<const InputBytes> input) {
  const std::string_view view = input->bytes();
  const InputBytes& bytes = *input;
  return cardsIn(std::move(input), view, [&bytes](std::string_view part) { bytes.letGo(part); });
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
