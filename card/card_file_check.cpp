#include "card/card_file_check.h"

#include <algorithm>

#include "card/card.h"

namespace vardelo {
namespace {

bool beginsWrapped(AnsiView line) {
  return line.size() >= kCodecWrapperLength &&
         line.bytes().find_first_not_of('\x01') >= kCodecWrapperLength;
}

// The first line of a file whose lines do not pair up where a name stands in a body's place
// or a body in a name's: where a line went missing, or one came in.
std::optional<size_t> firstOutOfPlace(const CardFileContent& content, const CodecKey& key) {
  AnsiText title, body;
  const auto separators = [](const AnsiText& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), kBodySeparator));
  };
  for (size_t card = 0; 2 * card + 2 <= content.lines; ++card) {
    // A line at fault is named for its own fault.
    if (!decodes(key, content.titles[card]) || !decodes(key, content.bodies[card])) continue;
    readStored(key, content.titles[card], title);
    readStored(key, content.bodies[card], body);
    if (separators(title) >= kBodyFieldCount) return 2 * card + 1;
    if (separators(body) == 0) return 2 * card + 2;
  }
  return std::nullopt;
}

}  // namespace

std::optional<CardFileCheck> CardFileChecker::refused(const CardFileContent& content) {
  CardFileCheck check;
  if (content.state != CardFileState::Read || content.lines == 0) return check;
  if (!beginsWrapped(content.titles.front())) {
    check.verdict = CardFileVerdict::NotCardFile;
    return check;
  }
  if (content.titles.size() > kMostCards) {
    check.verdict = CardFileVerdict::TooManyCards;
    return check;
  }
  return std::nullopt;
}

CardFileChecker::CardFileChecker(const CodecKey& key) : key_(key) {}

void CardFileChecker::checkLine(const CardFileContent& content, AnsiView text, size_t line,
                                bool decoded) {
  std::optional<LineFault> fault;
  if (!decoded) fault = isWrapped(text) ? LineFault::Undecodable : LineFault::NotEncoded;
  // A line that runs to the end of the file, with no line end, and is no whole encoded text
  // is where the file was cut.
  const char* const fileEnd = content.bytes.data() + content.bytes.size();
  if (fault && text.data() + text.size() == fileEnd) fault = LineFault::CutShort;
  const bool name = line % 2 == 1;
  if (name && !fault) aNameDecodes_ = true;
  if (name && fault == LineFault::Undecodable) aNameIsOfAnotherKey_ = true;
  if (fault) check_.damaged.push_back({line, *fault});
}

void CardFileChecker::card(const CardFileContent& content, size_t index) {
  card(content, index, decodes(key_, content.titles[index]));
}

void CardFileChecker::card(const CardFileContent& content, size_t index, bool titleDecodes) {
  checkLine(content, content.titles[index], 2 * index + 1, titleDecodes);
  // The body given to a name the file ends after is no line of the file.
  if (const AnsiView body = content.bodies[index]; 2 * index + 2 <= content.lines)
    checkLine(content, body, 2 * index + 2, decodes(key_, body));
}

CardFileCheck CardFileChecker::finish(const CardFileContent& content) {
  if (content.lines % 2 == 1) {
    check_.nameWithoutBody = content.lines;
    if (const std::optional<size_t> line = firstOutOfPlace(content, key_)) {
      const auto after = std::find_if(check_.damaged.begin(), check_.damaged.end(),
                                      [&](const DamagedLine& d) { return d.line > *line; });
      check_.damaged.insert(after, {*line, LineFault::OutOfPlace});
    }
  }
  if (!aNameDecodes_ && aNameIsOfAnotherKey_) {
    check_.verdict = CardFileVerdict::OtherKey;
    check_.damaged.clear();
    check_.nameWithoutBody.reset();
  } else if (!check_.damaged.empty() || check_.nameWithoutBody) {
    check_.verdict = CardFileVerdict::Damaged;
  }
  return std::move(check_);
}

CardFileCheck checkCardFile(const CardFileContent& content, const CodecKey& key) {
  if (std::optional<CardFileCheck> check = CardFileChecker::refused(content)) return *check;
  CardFileChecker checker(key);
  for (size_t card = 0; card < content.titles.size(); ++card) checker.card(content, card);
  return checker.finish(content);
}

}  // namespace vardelo
