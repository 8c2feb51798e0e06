#include "card/codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vardelo {
namespace {

using Byte = unsigned char;

constexpr Byte kEscape = 1;
constexpr std::size_t kWrapperLength = 4;
constexpr std::size_t kHeaderLength = 9;
constexpr std::size_t kMaxKeyLength = 255;
constexpr std::size_t kMaxExpandedLength = kMaxKeyLength + 4;
constexpr std::size_t kMaxPeriod = (kMaxExpandedLength + 1) / 2;

// Sixteen codes in one vector register. GCC and Clang lower these to SSE2 or NEON, so a block
// of text is XORed and checked at once; only its escapes are handled one by one.
using Block = Byte __attribute__((vector_size(16)));
// What comparing two blocks gives: -1 in each lane where the comparison holds, else 0.
using Lanes = signed char __attribute__((vector_size(16)));
constexpr std::size_t kBlock = sizeof(Block);

Block loadBlock(const Byte* codes) {
  Block block;
  std::memcpy(&block, codes, kBlock);
  return block;
}

void storeBlock(Block block, Byte* out) { std::memcpy(out, &block, kBlock); }

// Bit i set where lane i of a comparison holds.
std::uint32_t lanesSet(Lanes lanes) {
  std::uint64_t halves[2];
  std::memcpy(halves, &lanes, kBlock);
  std::uint32_t bits = 0;
  for (std::size_t half = 0; half < 2; ++half) {
    // One bit from each byte, then all eight gathered into the top byte by one multiplication.
    const std::uint64_t ones = halves[half] & 0x0101010101010101;
    bits |= static_cast<std::uint32_t>((ones * 0x0102040810204080) >> 56) << (8 * half);
  }
  return bits;
}

static_assert(std::endian::native == std::endian::little, "lanesSet reads lanes in order");

// The characters that a line of a text file cannot hold, and the escape itself; for one code
// or for a block's lanes.
template <typename Codes>
auto mustEscape(Codes codes) {
  return (codes == 0) | (codes == kEscape) | (codes == 10) | (codes == 13) | (codes == 26);
}

const Byte* bytes(std::string_view text) { return reinterpret_cast<const Byte*>(text.data()); }
Byte* bytes(AnsiText& text) { return reinterpret_cast<Byte*>(text.data()); }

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
  Byte operator[](std::size_t index) const { return codes_[index]; }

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

// The codes XORed into the text: the expanded key's odd positions 1, 3, 5 ... over and
// over, from the text's first character. Laid out so that two blocks can be read at once.
class KeyStream {
 public:
  explicit KeyStream(const ExpandedKey& key) {
    const std::size_t period = (key.length() + 1) / 2;
    cycle_ = (kBlock + period - 1) / period * period;
    for (std::size_t i = 0; i < period; ++i) codes_[i] = key[2 * i];
    for (std::size_t i = period; i < cycle_ + 2 * kBlock; ++i) codes_[i] = codes_[i - period];
  }

  // The next 2 * kBlock codes of the stream.
  const Byte* ahead() const { return &codes_[position_]; }
  // Moves on by count codes, at most kBlock.
  void skip(std::size_t count) {
    position_ += count;
    if (position_ >= cycle_) position_ -= cycle_;
  }
  Byte next() {
    const Byte code = codes_[position_];
    skip(1);
    return code;
  }

 private:
  // A whole number of periods, at least one block long.
  std::size_t cycle_;
  std::size_t position_ = 0;
  std::array<Byte, kMaxPeriod + 3 * kBlock> codes_;
};

Byte* putEscaped(Byte code, Byte* out) {
  if (mustEscape(code)) {
    *out++ = kEscape;
    ++code;
  }
  *out++ = code;
  return out;
}

// XORs [text, end) with the stream and escapes the result into out, which has kBlock bytes of
// room past the result; returns the result's end. The result is reached through out alone,
// which lets the compiler keep the stream's position in a register.
Byte* encodeRun(const Byte* text, const Byte* end, KeyStream& stream, Byte* __restrict out) {
  // A block's stretches between escapes are written as whole blocks read from where they
  // start, so a block needs one more block behind it; the excess is overwritten.
  for (; end - text >= static_cast<std::ptrdiff_t>(2 * kBlock); text += kBlock) {
    const Byte* key = stream.ahead();
    std::size_t from = 0;
    for (auto escapes = lanesSet(mustEscape(loadBlock(text) ^ loadBlock(key))); escapes != 0;
         escapes &= escapes - 1) {
      const auto at = static_cast<std::size_t>(std::countr_zero(escapes));
      storeBlock(loadBlock(text + from) ^ loadBlock(key + from), out);
      out = putEscaped(text[at] ^ key[at], out + (at - from));
      from = at + 1;
    }
    storeBlock(loadBlock(text + from) ^ loadBlock(key + from), out);
    out += kBlock - from;
    stream.skip(kBlock);
  }
  for (; text != end; ++text) out = putEscaped(*text ^ stream.next(), out);
  return out;
}

// Takes one stored character or escape pair from text; false for an escape without a partner
// or with a partner of code 0.
bool takeOne(const Byte*& text, const Byte* end, Byte& code) {
  if (*text != kEscape) {
    code = *text++;
    return true;
  }
  if (end - text < 2 || text[1] == 0) return false;
  code = text[1] - 1;
  text += 2;
  return true;
}

// XORs count (at most kBlock) characters from text with the stream into out, which has room
// for a whole block.
Byte* putXored(const Byte* text, std::size_t count, KeyStream& stream, Byte* __restrict out) {
  storeBlock(loadBlock(text) ^ loadBlock(stream.ahead()), out);
  stream.skip(count);
  return out + count;
}

// Unescapes [text, end) and XORs it with the stream into out, which has kBlock bytes of room
// past the result (reached through out alone, as in encodeRun); the result's end, or null
// when an escape is bad.
Byte* decodeRun(const Byte* text, const Byte* end, KeyStream& stream, Byte* __restrict out) {
  // As in encodeRun, a block needs one more block behind it.
  while (end - text >= static_cast<std::ptrdiff_t>(2 * kBlock)) {
    const Byte* from = text;
    for (auto escapes = lanesSet(loadBlock(text) == kEscape); escapes != 0;) {
      const auto at = static_cast<std::size_t>(std::countr_zero(escapes));
      const Byte* escape = text + at;
      out = putXored(from, static_cast<std::size_t>(escape - from), stream, out);
      from = escape;
      Byte code;
      if (!takeOne(from, end, code)) return nullptr;
      *out++ = code ^ stream.next();
      // The partner is never an escape, even when it is of code 1.
      escapes &= ~(std::uint32_t{3} << at);
    }
    text += kBlock;
    if (from < text) out = putXored(from, static_cast<std::size_t>(text - from), stream, out);
    text = std::max(text, from);
  }
  while (text != end) {
    Byte code;
    if (!takeOne(text, end, code)) return nullptr;
    *out++ = code ^ stream.next();
  }
  return out;
}


Byte* putWrapper(Byte* out) { return std::fill_n(out, kWrapperLength, kEscape); }

AnsiText encode(const ExpandedKey& key, std::string_view text) {
  const auto header = key.header();
  KeyStream stream(key);
  // Room for every character escaped and for a whole block past the end; the unused tail is
  // cut off at the end.
  AnsiText encoded(2 * (kHeaderLength + text.size()) + 2 * kWrapperLength + kBlock, '\0');
  Byte* out = putWrapper(bytes(encoded));
  out = encodeRun(header.begin(), header.end(), stream, out);
  out = encodeRun(bytes(text), bytes(text) + text.size(), stream, out);
  out = putWrapper(out);
  encoded.resize(static_cast<std::size_t>(out - bytes(encoded)));
  return encoded;
}

AnsiText decode(const ExpandedKey& key, std::string_view wrapped) {
  if (wrapped.size() < 2 * kWrapperLength) return {};
  const std::string_view inner =
      wrapped.substr(kWrapperLength, wrapped.size() - 2 * kWrapperLength);
  const Byte* text = bytes(inner);
  const Byte* end = text + inner.size();
  KeyStream stream(key);
  std::array<Byte, kHeaderLength> header;
  for (Byte& code : header) {
    if (text == end || !takeOne(text, end, code)) return {};
    code ^= stream.next();
  }
  if (header != key.header()) return {};
  AnsiText plain(static_cast<std::size_t>(end - text) + kBlock, '\0');
  Byte* out = decodeRun(text, end, stream, bytes(plain));
  if (out == nullptr) return {};
  plain.resize(static_cast<std::size_t>(out - bytes(plain)));
  return plain;
}

}  // namespace

AnsiText codeur(std::string_view key, std::string_view text) {
  if (key.empty() || key.size() > kMaxKeyLength || text.empty()) return {};
  const ExpandedKey expanded(key);
  return isWrapped(text) ? decode(expanded, text) : encode(expanded, text);
}

bool isWrapped(std::string_view text) {
  const auto isEscape = [](char c) { return static_cast<Byte>(c) == kEscape; };
  return text.size() >= kWrapperLength &&
         std::all_of(text.begin(), text.begin() + kWrapperLength, isEscape) &&
         std::all_of(text.end() - kWrapperLength, text.end(), isEscape);
}

AnsiText decodedOrKept(std::string_view key, std::string_view stored) {
  AnsiText plain = isWrapped(stored) ? codeur(key, stored) : AnsiText();
  return plain.empty() ? AnsiText(stored) : plain;
}

}  // namespace vardelo
