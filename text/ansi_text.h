#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace vardelo {

class AnsiText;

// A part of a text of the code page, held elsewhere; what an AnsiText is to std::string, this
// is to std::string_view. Any AnsiText is one; bytes are one only when named as such.
class AnsiView {
 public:
  static constexpr size_t npos = std::string_view::npos;

  constexpr AnsiView() = default;
  AnsiView(const AnsiText& text);  // NOLINT: a text is a view of itself
  // Bytes known to be Windows-1256.
  static constexpr AnsiView fromBytes(std::string_view bytes) { return AnsiView(bytes); }

  constexpr std::string_view bytes() const { return bytes_; }

  constexpr size_t size() const { return bytes_.size(); }
  constexpr bool empty() const { return bytes_.empty(); }
  constexpr const char* data() const { return bytes_.data(); }
  constexpr char operator[](size_t i) const { return bytes_[i]; }
  constexpr char front() const { return bytes_.front(); }
  constexpr char back() const { return bytes_.back(); }
  constexpr auto begin() const { return bytes_.begin(); }
  constexpr auto end() const { return bytes_.end(); }
  constexpr AnsiView substr(size_t pos, size_t count = npos) const {
    return AnsiView(bytes_.substr(pos, count));
  }
  constexpr size_t find(char c, size_t pos = 0) const { return bytes_.find(c, pos); }
  constexpr size_t find(AnsiView part, size_t pos = 0) const {
    return bytes_.find(part.bytes_, pos);
  }

  friend constexpr bool operator==(AnsiView, AnsiView) = default;
  friend constexpr auto operator<=>(AnsiView a, AnsiView b) { return a.bytes_ <=> b.bytes_; }

 private:
  constexpr explicit AnsiView(std::string_view bytes) : bytes_(bytes) {}
  std::string_view bytes_;
};

// A text as the program holds it: one byte a character, in the Windows-1256 code page. It
// meets UTF-8 texts only through toUtf8 and fromUtf8, and raw bytes only through fromBytes
// and bytes, so that one cannot stand for the other.
class AnsiText {
 public:
  static constexpr size_t npos = std::string::npos;
  using iterator = std::string::iterator;
  using const_iterator = std::string::const_iterator;

  AnsiText() = default;
  AnsiText(size_t count, char c) : bytes_(count, c) {}
  explicit AnsiText(AnsiView view) : bytes_(view.bytes()) {}
  // Bytes known to be Windows-1256, as a card file or the recovery file holds them.
  static AnsiText fromBytes(std::string bytes) { return AnsiText(std::move(bytes)); }
  static AnsiText fromBytes(std::string_view bytes) { return AnsiText(std::string(bytes)); }
  static AnsiText fromBytes(const char* bytes) { return AnsiText(std::string(bytes)); }

  const std::string& bytes() const { return bytes_; }

  size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  const char* data() const { return bytes_.data(); }
  char* data() { return bytes_.data(); }
  char& operator[](size_t i) { return bytes_[i]; }
  char operator[](size_t i) const { return bytes_[i]; }
  char front() const { return bytes_.front(); }
  char back() const { return bytes_.back(); }
  iterator begin() { return bytes_.begin(); }
  iterator end() { return bytes_.end(); }
  const_iterator begin() const { return bytes_.begin(); }
  const_iterator end() const { return bytes_.end(); }

  size_t find(char c, size_t pos = 0) const { return bytes_.find(c, pos); }
  size_t find(AnsiView part, size_t pos = 0) const { return bytes_.find(part.bytes(), pos); }
  size_t rfind(char c, size_t pos = npos) const { return bytes_.rfind(c, pos); }
  size_t rfind(AnsiView part, size_t pos = npos) const { return bytes_.rfind(part.bytes(), pos); }
  bool starts_with(AnsiView part) const { return bytes_.starts_with(part.bytes()); }
  bool ends_with(AnsiView part) const { return bytes_.ends_with(part.bytes()); }
  AnsiText substr(size_t pos, size_t count = npos) const {
    return AnsiText(bytes_.substr(pos, count));
  }

  void clear() { bytes_.clear(); }
  void reserve(size_t size) { bytes_.reserve(size); }
  void resize(size_t size, char c = '\0') { bytes_.resize(size, c); }
  void push_back(char c) { bytes_.push_back(c); }
  void pop_back() { bytes_.pop_back(); }
  AnsiText& assign(AnsiView text) {
    bytes_.assign(text.bytes());
    return *this;
  }
  AnsiText& append(AnsiView text) {
    bytes_.append(text.bytes());
    return *this;
  }
  AnsiText& append(size_t count, char c) {
    bytes_.append(count, c);
    return *this;
  }
  AnsiText& operator+=(AnsiView text) { return append(text); }
  AnsiText& operator+=(char c) {
    bytes_ += c;
    return *this;
  }
  AnsiText& insert(size_t pos, AnsiView text) {
    bytes_.insert(pos, text.bytes());
    return *this;
  }
  AnsiText& replace(size_t pos, size_t count, AnsiView text) {
    bytes_.replace(pos, count, text.bytes());
    return *this;
  }
  AnsiText& erase(size_t pos = 0, size_t count = npos) {
    bytes_.erase(pos, count);
    return *this;
  }
  iterator erase(const_iterator first, const_iterator last) { return bytes_.erase(first, last); }

  friend AnsiText operator+(AnsiText a, AnsiView b) { return std::move(a += b); }
  friend AnsiText operator+(AnsiText a, char c) { return std::move(a += c); }
  friend AnsiText operator+(char c, const AnsiText& b) { return AnsiText(1, c) += b; }

  friend bool operator==(const AnsiText&, const AnsiText&) = default;
  friend auto operator<=>(const AnsiText&, const AnsiText&) = default;

 private:
  explicit AnsiText(std::string bytes) : bytes_(std::move(bytes)) {}
  std::string bytes_;
};

inline AnsiView::AnsiView(const AnsiText& text) : bytes_(text.bytes()) {}

// Converts Windows-1256 bytes to UTF-8. Every byte has a character, so this cannot fail.
std::string toUtf8(AnsiView ansi);
// The UTF-8 form of one byte of the code page.
std::string_view utf8Of(unsigned char byte);

// Converts UTF-8 to Windows-1256; empty when a character has no place in the code page
// or the input is not valid UTF-8.
std::optional<AnsiText> fromUtf8(std::string_view utf8);
// Converts UTF-8 to Windows-1256 onto the end of out; false on failure, with out then holding
// part of the text.
bool appendFromUtf8(std::string_view utf8, AnsiText& out);
// Converts UTF-8 to Windows-1256 onto the end of out as far as every character has a byte:
// how many bytes of utf8 it took, all of them when the code page holds the whole text.
size_t appendHeldFromUtf8(std::string_view utf8, AnsiText& out);
// The same for a text that must be shown whatever it holds, as the system's reason for a
// failure: each character the code page lacks, and each byte that begins no character of
// UTF-8, becomes "?".
AnsiText fromUtf8Replacing(std::string_view utf8);
// How many bytes at the start of a text are valid UTF-8: its size when all are.
size_t validUtf8Length(std::string_view text);

// The Unicode character of one byte of the code page; every one of them is in the Basic
// Multilingual Plane, so it is one UTF-16 unit.
char16_t unicodeOf(unsigned char byte);
// The byte of a character in the code page; empty when the code page has none for it.
std::optional<unsigned char> byteOf(char32_t character);

// The text with each letter folded to one case (Latin "Zoé" and "ZOé" both give "zoé");
// letters without case, as the Arabic ones, stay.
AnsiText foldCase(AnsiView text);

// The program's own literals, written in UTF-8 in the sources. Aborts on a character the
// code page cannot hold: that is a fault in the program, not in its input.
AnsiText ansi(std::string_view utf8Literal);

// Tests print a text in UTF-8, as a person reads it.
void PrintTo(const AnsiText& text, std::ostream* out);
void PrintTo(AnsiView text, std::ostream* out);

}  // namespace vardelo

template <>
struct std::hash<vardelo::AnsiText> {
  size_t operator()(const vardelo::AnsiText& text) const noexcept {
    return std::hash<std::string>()(text.bytes());
  }
};
