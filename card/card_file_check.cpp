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

CardFileCheck checkCardFile(const CardFileContent& content, const CodecKey& key) {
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
  const bool lastLineEnded = content.bytes.back() == '\n';
  bool aNameDecodes = false, aNameIsOfAnotherKey = false;
  const auto checkLine = [&](AnsiView text, size_t line) {
    std::optional<LineFault> fault;
    if (!decodes(key, text))
      fault = isWrapped(text) ? LineFault::Undecodable : LineFault::NotEncoded;
    // A last line with no line end that is no whole encoded text is where the file was cut.
    if (fault && line == content.lines && !lastLineEnded) fault = LineFault::CutShort;
    const bool name = line % 2 == 1;
    if (name && !fault) aNameDecodes = true;
    if (name && fault == LineFault::Undecodable) aNameIsOfAnotherKey = true;
    if (fault) check.damaged.push_back({line, *fault});
  };
  for (size_t card = 0; card < content.titles.size(); ++card) {
    checkLine(content.titles[card], 2 * card + 1);
    // The body given to a name the file ends after is no line of the file.
    if (2 * card + 2 <= content.lines) checkLine(content.bodies[card], 2 * card + 2);
  }
  if (content.lines % 2 == 1) {
    check.nameWithoutBody = content.lines;
    if (const std::optional<size_t> line = firstOutOfPlace(content, key)) {
      const auto after = std::find_if(check.damaged.begin(), check.damaged.end(),
                                      [&](const DamagedLine& d) { return d.line > *line; });
      check.damaged.insert(after, {*line, LineFault::OutOfPlace});
    }
  }
  if (!aNameDecodes && aNameIsOfAnotherKey) {
    check.verdict = CardFileVerdict::OtherKey;
    check.damaged.clear();
    check.nameWithoutBody.reset();
  } else if (!check.damaged.empty() || check.nameWithoutBody) {
    check.verdict = CardFileVerdict::Damaged;
  }
  return check;
}

}  // namespace vardelo
