#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "text/ascii.h"

namespace vardelo::vcard {

// Whether text starts with the prefix, letter case not counted; the prefix is lower-case ASCII.
// Inline, as both are asked several times on every line of a file.
inline bool startsWithWord(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  for (size_t i = 0; i < lowerPrefix.size(); ++i)
    if (lowerAscii(text[i]) != lowerPrefix[i]) return false;
  return true;
}
// Whether text is the word, letter case not counted; the word is lower-case ASCII.
inline bool isWord(std::string_view text, std::string_view lowerWord) {
  return text.size() == lowerWord.size() && startsWithWord(text, lowerWord);
}

// The physical lines of a file, each without its line end: CR LF, LF, a CR alone (old Mac
// programs) and CR CR LF (an iPhone's export) each end one line.
class PhysicalLines {
 public:
  explicit PhysicalLines(std::string_view bytes, size_t from = 0);
  bool atEnd() const { return at_ >= bytes_.size(); }
  // Where the next line starts, and all from there on.
  size_t position() const { return at_; }
  std::string_view rest() const { return bytes_.substr(std::min(at_, bytes_.size())); }
  // Takes the next line; an empty view at the end.
  std::string_view next();

 private:
  std::string_view bytes_;
  size_t at_;
  // The next line feed from at_ on, or the size: kept, so that a file of CR line ends is
  // searched for one once and not at every line.
  size_t lineFeed_;
};

// The logical lines of a vCard file, read in one pass: a physical line that starts with a
// space or a tab continues the one before (folding), and a quoted-printable value that ends
// in "=" goes on with the next line (a soft line break).
class LineReader {
 public:
  explicit LineReader(std::string_view bytes) : lines_(bytes) {}
  // The next logical line, valid until the next call; false at the end of the file.
  bool next(std::string_view& line);
  // vCard 2.1 folds only where there was white space, so unfolding keeps it; 3.0 and 4.0
  // insert the space that starts a continuation, and unfolding drops it.
  void keepFoldSpace(bool keep) { keepFoldSpace_ = keep; }

 private:
  // Whether the next physical line continues the logical line read so far, whose first
  // physical line is first; quotedPrintable says of first whether its value is so, asked
  // once, and only when what was read so far ends in "=".
  bool continues(std::string_view soFar, std::string_view first,
                 std::optional<bool>& quotedPrintable) const;

  PhysicalLines lines_;
  std::string joined_;  // a logical line of several physical lines; reused from line to line
  bool keepFoldSpace_ = false;
};

// A content line cut into its parts: [group "."] name *(";" param) ":" value.
struct ContentLine {
  std::string_view group;   // "item1" of "item1.TEL", which ties it to the item1.X-ABLabel
  std::string_view name;    // without its group
  std::string_view params;  // between the name and the value, without the first ";"
  std::string_view value;
};
// None for a line without a name and a ":" (a blank line, the rest of a 2.1 BASE64 value).
std::optional<ContentLine> splitContentLine(std::string_view line);

// The next parameter of params, taken from its front: a bare one (2.1's "CELL") has an empty
// name. Quotes around the value are removed. False when none is left.
bool nextParam(std::string_view& params, std::string_view& name, std::string_view& value);
// The next item of a comma-separated parameter value ("WORK,VOICE"), taken from its front,
// its quotes removed. False when none is left.
bool nextListItem(std::string_view& list, std::string_view& item);

// A 4.0 parameter value with its RFC 6868 escapes undone: ^n a line break, ^' a double
// quote, ^^ a caret. The value itself when it has none, else the text made in
// scratch.
std::string_view withoutCaretEscapes(std::string_view value, std::string& scratch);

}  // namespace vardelo::vcard
