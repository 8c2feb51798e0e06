#include "card/codec.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

namespace vardelo {
namespace {

using Byte = unsigned char;

constexpr Byte kEscape = 1;
constexpr std::size_t kWrapperLength = kCodecWrapperLength;
constexpr std::size_t kHeaderLength = 9;
constexpr std::size_t kMaxExpandedLength = kLongestCodecKey + 4;

// The characters that a line of a text file cannot hold, and the escape itself.
bool mustEscape(Byte code) {
  return code == 0 || code == kEscape || code == 10 || code == 13 || code == 26;
}

const Byte* bytes(std::string_view text) { return reinterpret_cast<const Byte*>(text.data()); }

// The key with two characters before and two after, built the same way for both directions.
class ExpandedKey {
 public:
  explicit ExpandedKey(std::string_view key) : length_(key.size() + 4) {
    const auto keyLength = static_cast<Byte>(key.size());
    const Byte first = bytes(key)[0];
    const Byte last = bytes(key)[key.size() - 1];
    const Byte front = keyLength ^ first;
    const Byte back = keyLength ^ last;
    codes_[0] = front ^ first;
    codes_[1] = front;
    std::memcpy(&codes_[2], key.data(), key.size());
    codes_[length_ - 2] = back;
    codes_[length_ - 1] = last ^ back;
  }

  std::size_t length() const { return length_; }
  const Byte* data() const { return codes_.data(); }

  // Its first three characters, then its last character's code and its length, each as
  // three decimal digits.
  std::array<Byte, kHeaderLength> header() const {
    std::array<Byte, kHeaderLength> header{codes_[0], codes_[1], codes_[2]};
    putDigits(codes_[length_ - 1], &header[3]);
    putDigits(length_, &header[6]);
    return header;
  }

 private:
  static void putDigits(std::size_t number, Byte* out) {
    out[0] = static_cast<Byte>('0' + number / 100);
    out[1] = static_cast<Byte>('0' + number / 10 % 10);
    out[2] = static_cast<Byte>('0' + number % 10);
  }

  std::size_t length_;
  std::array<Byte, kMaxExpandedLength> codes_;
};

// A position in the codes XORed into the text: the expanded key's odd positions 1, 3, 5 ...
// over and over, from the header's first character.
class KeyStream {
 public:
  KeyStream(const ExpandedKey& key, std::size_t position)
      : codes_(key.data()), length_(key.length()), position_(position) {}

  // The expanded key's index of the next code.
  std::size_t position() const { return position_; }
  void moveTo(std::size_t position) { position_ = position; }
  Byte next() {
    const Byte code = codes_[position_];
    position_ += 2;
    if (position_ >= length_) position_ = 0;
    return code;
  }

 private:
  const Byte* codes_;
  std::size_t length_;
  std::size_t position_;
};

Byte* putEscaped(Byte code, Byte* out) {
  if (mustEscape(code)) {
    *out++ = kEscape;
    ++code;
  }
  *out++ = code;
  return out;
}

// XORs [text, end) with the stream and escapes the result into out; returns the result's end.
// Works on a copy of the stream, which stays in registers: the compiler cannot tell that the
// stores to out leave the caller's stream alone, and would read it back after each of them.
Byte* encodeRun(const Byte* text, const Byte* end, KeyStream& callerStream, Byte* out) {
  KeyStream stream = callerStream;
  for (; text != end; ++text) out = putEscaped(*text ^ stream.next(), out);
  callerStream = stream;
  return out;
}

// Whether text, short of end, is an escape whose partner lies past end: it waits for the
// next block, or makes a text that ends in it undecodable.
bool partnerBeyond(const Byte* text, const Byte* end) {
  return end - text == 1 && *text == kEscape;
}

// Takes one stored character or escape pair from text, whose escape has its partner after
// it; false for a partner of code 0.
bool takeOne(const Byte*& text, Byte& code) {
  if (*text != kEscape) {
    code = *text++;
    return true;
  }
  if (text[1] == 0) return false;
  code = text[1] - 1;
  text += 2;
  return true;
}

// Unescapes [text, end) and XORs it with the stream into out; the result's end, or null when
// an escape's partner is of code 0. Leaves text at end, or before a last escape whose partner
// lies past end.
// Works on copies, as encodeRun does.
Byte* decodeRun(const Byte*& callerText, const Byte* end, KeyStream& callerStream, Byte* out) {
  const Byte* text = callerText;
  KeyStream stream = callerStream;
  while (text != end && !partnerBeyond(text, end)) {
    Byte code;
    if (!takeOne(text, code)) return nullptr;
    *out++ = code ^ stream.next();
  }
  callerText = text;
  callerStream = stream;
  return out;
}

Byte* putWrapper(Byte* out) { return std::fill_n(out, kWrapperLength, kEscape); }

// Whether the key is one that the codec takes.
bool keyFits(std::string_view key) { return !key.empty() && key.size() <= kLongestCodecKey; }

// Whether every code is the escape, as a wrapper's are.
bool allEscapes(std::string_view codes) {
  return std::all_of(codes.begin(), codes.end(),
                     [](char c) { return static_cast<Byte>(c) == kEscape; });
}

// The part of a block that falls within [from, to) of the whole text, where the block begins
// at its position at.
std::string_view within(std::string_view block, std::size_t at, std::size_t from, std::size_t to) {
  const std::size_t begin = std::clamp(from, at, at + block.size());
  const std::size_t end = std::clamp(to, begin, at + block.size());
  return block.substr(begin - at, end - begin);
}

// The header of every text a key encodes: its codes, and the same as the encoder stores
// them, which every text of the key begins with, and where the key stream stands after it.
struct Header {
  explicit Header(const ExpandedKey& key) : codes(key.header()) {
    KeyStream stream(key, 0);
    std::array<Byte, 2 * kHeaderLength> written;
    Byte* const end = encodeRun(codes.begin(), codes.end(), stream, written.data());
    stored.assign(written.data(), end);
    streamAfter = stream.position();
  }
  std::array<Byte, kHeaderLength> codes;
  std::vector<Byte> stored;
  std::size_t streamAfter;
};

// Reads the stored header on from its first read codes, checking each against header;
// false at the first that is wrong. Stops when the header is whole, at end, or before an
// escape whose partner lies past end, and leaves text there.
bool readHeader(const Byte*& text, const Byte* end, KeyStream& stream, const Header& header,
                std::size_t& read) {
  // A whole header as the encoder writes it, as in every text of a card file, is taken at
  // once; any other form, escapes the encoder would not write included, code by code.
  const std::size_t storedLength = header.stored.size();
  if (read == 0 && static_cast<std::size_t>(end - text) >= storedLength &&
      std::equal(header.stored.begin(), header.stored.end(), text)) {
    text += storedLength;
    stream.moveTo(header.streamAfter);
    read = kHeaderLength;
    return true;
  }
  for (; read < kHeaderLength && text != end && !partnerBeyond(text, end); ++read) {
    Byte code;
    if (!takeOne(text, code) || (code ^ stream.next()) != header.codes[read]) return false;
  }
  return true;
}

// What the header and the inner text of a stored text decode to, taken on from a block
// before: how much of the header is read, found right, and whether an escape waits for its
// partner.
struct InnerDecoding {
  const Header& header;
  KeyStream& stream;
  std::size_t& headerRead;
  bool& escapePending;

  // Decodes [text, end), which begins where an escape may stand; null when it is bad. An
  // empty range leaves an escape waiting.
  Byte* run(const Byte* text, const Byte* end, Byte* out) {
    if (text == end) return out;
    if (!readHeader(text, end, stream, header, headerRead)) return nullptr;
    if (headerRead == kHeaderLength) out = decodeRun(text, end, stream, out);
    escapePending = text != end;
    return out;
  }
};

// Decodes the inner text of a stored text, the part between its wrappers, whole: the end of
// what it wrote into out, which has room for inner's size, or null when it does not decode.
// A text met whole needs none of a stream's keeping of what came before.
Byte* decodeInner(std::string_view inner, const ExpandedKey& key, const Header& header, Byte* out) {
  const Byte* text = bytes(inner);
  const Byte* const end = text + inner.size();
  KeyStream stream(key, 0);
  std::size_t headerRead = 0;
  if (!readHeader(text, end, stream, header, headerRead) || headerRead != kHeaderLength ||
      text == end)
    return nullptr;
  out = decodeRun(text, end, stream, out);
  return text == end ? out : nullptr;  // else an escape whose partner never came
}

// Why a text gives no result: the codec cannot tell the cases apart until the end.
Status noResult() {
  return Status::failure(
      "the input is empty, or it is an encoded text that is damaged or was made with another "
      "key");
}

}  // namespace

struct CodecKey::Tables {
  explicit Tables(std::string_view key) : expanded(key), header(expanded) {}
  ExpandedKey expanded;
  Header header;
};

CodecKey::CodecKey(AnsiView key)
    : tables_(keyFits(key.bytes()) ? std::make_shared<const Tables>(key.bytes()) : nullptr) {}

CodecStream::CodecStream(const CodecKey& key, bool decodes, std::size_t size)
    : decodes_(decodes), tables_(key.tables_), failed_(!key.fits()), size_(size) {}

CodecStream CodecStream::encoding(const CodecKey& key) { return CodecStream(key, false, 0); }

CodecStream CodecStream::decoding(const CodecKey& key, std::size_t size) {
  return CodecStream(key, true, size);
}

std::size_t CodecStream::maxOutputSize(std::size_t size) const {
  // Encoding: every character escaped, both wrappers and the header; decoding gives at most a
  // character for each one stored.
  return decodes_ ? size : 2 * (kHeaderLength + size) + 2 * kWrapperLength;
}

char* CodecStream::fail() {
  failed_ = true;
  return nullptr;
}

char* CodecStream::putBlock(std::string_view block, char* out) {
  if (failed_) return nullptr;
  const Header& header = tables_->header;
  KeyStream stream(tables_->expanded, streamPosition_);
  Byte* const start = reinterpret_cast<Byte*>(out);
  Byte* end = start;
  if (!decodes_) {
    if (block.empty()) return out;
    if (!gave_) {
      end = encodeRun(header.codes.begin(), header.codes.end(), stream, putWrapper(end));
    }
    end = encodeRun(bytes(block), bytes(block) + block.size(), stream, end);
  } else {
    const std::size_t at = fed_;
    fed_ += block.size();
    if (fed_ > size_ || size_ < 2 * kWrapperLength) return fail();
    const std::size_t innerEnd = size_ - kWrapperLength;
    if (!allEscapes(within(block, at, 0, kWrapperLength)) ||
        !allEscapes(within(block, at, innerEnd, size_))) {
      return fail();
    }
    const std::string_view inner = within(block, at, kWrapperLength, innerEnd);
    InnerDecoding decoding{header, stream, headerRead_, escapePending_};
    const Byte* text = bytes(inner);
    const Byte* const textEnd = text + inner.size();
    if (escapePending_ && text != textEnd) {
      // The escape from the block before and its partner, worked as one pair.
      const std::array<Byte, 2> pair{kEscape, *text++};
      end = decoding.run(pair.begin(), pair.end(), end);
    }
    if (end != nullptr) end = decoding.run(text, textEnd, end);
    if (end == nullptr) return fail();
  }
  streamPosition_ = stream.position();
  gave_ = gave_ || end != start;
  return reinterpret_cast<char*>(end);
}

char* CodecStream::finishAt(char* out) {
  if (failed_ || !gave_) return nullptr;
  if (!decodes_) return reinterpret_cast<char*>(putWrapper(reinterpret_cast<Byte*>(out)));
  // A text cut short, or ending in an escape without its partner, does not decode.
  if (fed_ != size_ || escapePending_) return fail();
  return out;
}

Status CodecStream::put(std::string_view block, char*& out) {
  char* const end = putBlock(block, out);
  if (end == nullptr) return noResult();
  out = end;
  return Status::success();
}

Status CodecStream::finish(char*& out) {
  char* const end = finishAt(out);
  if (end == nullptr) return noResult();
  out = end;
  return Status::success();
}

AnsiText codeur(const CodecKey& key, AnsiView text) {
  if (!key.fits() || text.empty()) return {};
  AnsiText result;
  if (isWrapped(text)) return readStored(key, text, result) ? result : AnsiText();
  CodecStream codec = CodecStream::encoding(key);
  result.resize(codec.maxOutputSize(text.size()));
  char* end = codec.putBlock(text.bytes(), result.data());
  if (end != nullptr) end = codec.finishAt(end);
  if (end == nullptr) return {};
  result.resize(static_cast<std::size_t>(end - result.data()));
  return result;
}

bool isWrapped(AnsiView text) {
  constexpr std::string_view kWrapper("\x01\x01\x01\x01", kWrapperLength);
  return text.bytes().starts_with(kWrapper) && text.bytes().ends_with(kWrapper);
}

bool decodes(const CodecKey& key, AnsiView stored) {
  if (!key.fits() || !isWrapped(stored) || stored.size() < 2 * kWrapperLength) return false;
  const std::string_view inner =
      stored.bytes().substr(kWrapperLength, stored.size() - 2 * kWrapperLength);
  const Byte* text = bytes(inner);
  const Byte* const end = text + inner.size();
  KeyStream stream(key.tables_->expanded, 0);
  std::size_t headerRead = 0;
  if (!readHeader(text, end, stream, key.tables_->header, headerRead) ||
      headerRead != kHeaderLength || text == end)
    return false;
  // Past the header only the escapes can fail: one with no partner, or a partner of code 0.
  // Every character but an escape leaves the reading between pairs, so a character is an
  // escape's partner exactly when an odd run of escapes comes just before it. Only the codes
  // 0 and the end are looked at: about one stored character in eight is an escape, too many
  // to go from one to the next.
  const auto partnered = [&](const Byte* at) {
    std::size_t run = 0;
    while (at != text && at[-1] == kEscape) --at, ++run;
    return run % 2 == 1;
  };
  for (const Byte* zero = text; (zero = static_cast<const Byte*>(
                                     std::memchr(zero, 0, static_cast<std::size_t>(end - zero))));
       ++zero) {
    if (partnered(zero)) return false;
  }
  return !partnered(end);
}

bool appendStored(const CodecKey& key, AnsiView stored, AnsiText& texts) {
  const std::size_t at = texts.size();
  if (key.fits() && isWrapped(stored) && stored.size() >= 2 * kWrapperLength) {
    const std::string_view inner =
        stored.bytes().substr(kWrapperLength, stored.size() - 2 * kWrapperLength);
    texts.resize(at + inner.size());
    Byte* const out = reinterpret_cast<Byte*>(texts.data());
    if (const Byte* end =
            decodeInner(inner, key.tables_->expanded, key.tables_->header, out + at)) {
      texts.resize(static_cast<std::size_t>(end - out));
      return true;
    }
    texts.resize(at);
  }
  texts.append(stored);
  return !isWrapped(stored);
}

bool readStored(const CodecKey& key, AnsiView stored, AnsiText& plain) {
  plain.clear();
  return appendStored(key, stored, plain);
}

AnsiText decodedOrUnchanged(const CodecKey& key, AnsiView stored) {
  AnsiText text;
  readStored(key, stored, text);
  return text;
}

AnsiText codeurOrUnchanged(const CodecKey& key, AnsiView text) {
  AnsiText result = codeur(key, text);
  return result.empty() ? AnsiText(text) : result;
}

}  // namespace vardelo
