#include "card/vcard_syntax.h"

#include <algorithm>

namespace vardelo::vcard {
namespace {

// The text without the double quotes around it, when it has them.
std::string_view unquoted(std::string_view text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    return text.substr(1, text.size() - 2);
  return text;
}

// Where the first delimiter outside double quotes stands, or npos.
size_t findOutsideQuotes(std::string_view text, char delimiter) {
  // Most params have no quote before the delimiter, which then needs no look at each byte.
  const size_t first = text.find(delimiter);
  if (text.substr(0, first).find('"') == std::string_view::npos) return first;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"')
      quoted = !quoted;
    else if (!quoted && text[i] == delimiter)
      return i;
  }
  return std::string_view::npos;
}

// Whether the head of a content line (its name and params) says its value is quoted-printable.
bool isQuotedPrintable(std::string_view line) {
  constexpr std::string_view kWord = "quoted-printable";
  const std::string_view head = line.substr(0, line.find(':'));
  for (size_t at = 0; at < head.size(); ++at)
    if (lowerAscii(head[at]) == 'q' && startsWithWord(head.substr(at), kWord)) return true;
  return false;
}

}  // namespace

PhysicalLines::PhysicalLines(std::string_view bytes, size_t from)
    : bytes_(bytes), at_(from), lineFeed_(std::min(bytes.find('\n', from), bytes.size())) {}

std::string_view PhysicalLines::next() {
  if (atEnd()) return {};
  if (lineFeed_ < at_) lineFeed_ = std::min(bytes_.find('\n', at_), bytes_.size());
  const std::string_view upToFeed = bytes_.substr(at_, lineFeed_ - at_);
  const size_t cr = upToFeed.find('\r');
  const size_t start = at_;
  if (cr == std::string_view::npos) {
    at_ = std::min(lineFeed_ + 1, bytes_.size());
    return upToFeed;
  }
  // CR LF and CR CR LF end where the line feed does; any other CR ends the line alone.
  const std::string_view afterCr = upToFeed.substr(cr + 1);
  const bool endsAtFeed = lineFeed_ < bytes_.size() && (afterCr.empty() || afterCr == "\r");
  at_ = endsAtFeed ? lineFeed_ + 1 : start + cr + 1;
  return upToFeed.substr(0, cr);
}

bool LineReader::continues(std::string_view soFar, std::string_view first,
                           std::optional<bool>& quotedPrintable) const {
  const std::string_view rest = lines_.rest();
  if (rest.empty()) return false;
  if (soFar.ends_with('=') && !quotedPrintable) quotedPrintable = isQuotedPrintable(first);
  if (rest.front() == ' ' || rest.front() == '\t') return true;
  if (!soFar.ends_with('=')) return false;
  // A writer that ends a value in a stray "=" must not swallow the end of its vCard.
  return *quotedPrintable && !startsWithWord(rest, "end:vcard");
}

bool LineReader::next(std::string_view& line) {
  if (lines_.atEnd()) return false;
  line = lines_.next();
  const std::string_view first = line;
  std::optional<bool> quotedPrintable;
  if (!continues(line, first, quotedPrintable)) return true;
  joined_.assign(line);
  while (continues(joined_, first, quotedPrintable)) {
    if (joined_.ends_with('=') && *quotedPrintable) {
      joined_.pop_back();
      joined_ += lines_.next();
    } else {
      const std::string_view continuation = lines_.next();
      joined_ += keepFoldSpace_ ? continuation : continuation.substr(1);
    }
  }
  line = joined_;
  return true;
}

std::optional<ContentLine> splitContentLine(std::string_view line) {
  const size_t nameEnd = static_cast<size_t>(
      std::find_if(line.begin(), line.end(), [](char c) { return c == ';' || c == ':'; }) -
      line.begin());
  if (nameEnd == 0 || nameEnd == line.size()) return std::nullopt;
  ContentLine parts;
  parts.name = line.substr(0, nameEnd);
  if (const size_t dot = parts.name.rfind('.'); dot != std::string_view::npos) {
    parts.group = parts.name.substr(0, dot);
    parts.name.remove_prefix(dot + 1);
  }
  std::string_view rest = line.substr(nameEnd);
  size_t colon = rest.front() == ':' ? 0 : findOutsideQuotes(rest, ':');
  // A quote left open in the params: the value starts at the first ":" after all.
  if (colon == std::string_view::npos) colon = rest.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  parts.params = colon == 0 ? std::string_view() : rest.substr(1, colon - 1);
  parts.value = rest.substr(colon + 1);
  return parts;
}

bool nextParam(std::string_view& params, std::string_view& name, std::string_view& value) {
  while (!params.empty()) {
    const size_t end = findOutsideQuotes(params, ';');
    const std::string_view param = params.substr(0, end);
    params.remove_prefix(end == std::string_view::npos ? params.size() : end + 1);
    if (param.empty()) continue;
    const size_t equals = param.find('=');
    name = equals == std::string_view::npos ? std::string_view() : param.substr(0, equals);
    value = unquoted(equals == std::string_view::npos ? param : param.substr(equals + 1));
    return true;
  }
  return false;
}

bool nextListItem(std::string_view& list, std::string_view& item) {
  while (!list.empty()) {
    const size_t end = findOutsideQuotes(list, ',');
    item = unquoted(list.substr(0, end));
    list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
    if (!item.empty()) return true;
  }
  return false;
}

std::string_view withoutCaretEscapes(std::string_view value, std::string& scratch) {
  if (value.find('^') == std::string_view::npos) return value;
  scratch.clear();
  for (size_t i = 0; i < value.size(); ++i) {
    const char next = i + 1 < value.size() ? value[i + 1] : '\0';
    if (value[i] == '^' && (next == 'n' || next == '\'' || next == '^')) {
      scratch += next == '\'' ? '"' : next == '^' ? '^' : '\n';
      ++i;
    } else {
      scratch += value[i];
    }
  }
  return scratch;
}

}  // namespace vardelo::vcard
