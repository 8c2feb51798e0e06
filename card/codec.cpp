#include "card/codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace vardelo {
namespace {

using Byte = unsigned char;

constexpr Byte kEscape = 1;
constexpr std::size_t kWrapperLength = kCodecWrapperLength;
constexpr std::size_t kHeaderLength = 9;
constexpr std::size_t kMaxExpandedLength = kLongestCodecKey + 4;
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

// How far ahead of its position a key stream can be read, and moved on at once.
constexpr std::size_t kStreamReach = 64;

// The codes XORed into the text: the expanded key's odd positions 1, 3, 5 ... over and
// over, from the text's first character. Laid out so that kStreamReach + kBlock codes can be
// read at once from any position of its cycle.
class KeyStreamCodes {
 public:
  explicit KeyStreamCodes(const ExpandedKey& key) {
    const std::size_t period = (key.length() + 1) / 2;
    cycle_ = (kStreamReach + period - 1) / period * period;
    for (std::size_t i = 0; i < period; ++i) codes_[i] = key[2 * i];
    // Whole periods repeated by doubling: a short text pays little for the stream's length.
    const std::size_t length = cycle_ + kStreamReach + kBlock;
    for (std::size_t filled = period; filled < length; filled *= 2) {
      std::memcpy(&codes_[filled], codes_.data(), std::min(filled, length - filled));
    }
  }

  const Byte* data() const { return codes_.data(); }
  // A whole number of periods, at least kStreamReach long: the stream's positions.
  std::size_t cycle() const { return cycle_; }

 private:
  std::size_t cycle_;
  std::array<Byte, kMaxPeriod + 2 * kStreamReach + kBlock> codes_;
};

// A position in a key stream. Three words, made as a local for each block: the kernels keep
// it in registers instead of reading it back through the stream's owner after each store.
class KeyStream {
 public:
  KeyStream(const KeyStreamCodes& codes, std::size_t position)
      : codes_(codes.data()), cycle_(codes.cycle()), position_(position) {}

  std::size_t position() const { return position_; }
  // Kernels give their local copy's position back with this alone: a store of the whole
  // stream would not be forwarded to the next kernel's read of its position, which then
  // waits for the store to reach the cache.
  void moveTo(std::size_t position) { position_ = position; }
  // The next kStreamReach + kBlock codes of the stream.
  const Byte* ahead() const { return codes_ + position_; }
  // Moves on by count codes, at most kStreamReach.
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
  const Byte* codes_;
  std::size_t cycle_;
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

// XORs [text, end) with the stream and escapes the result into out, which has kBlock bytes of
// space past the result; returns the result's end. Like every kernel it works on a local copy
// of the caller's stream, held in registers, and moves the caller's stream on at the end: the
// compiler cannot tell that the stores to out leave the stream's position alone, and would
// read it back after each of them.
Byte* encodeRun(const Byte* text, const Byte* end, KeyStream& callerStream, Byte* __restrict out) {
  KeyStream stream = callerStream;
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
  callerStream.moveTo(stream.position());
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

// XORs count (at most kBlock) characters from text with the stream into out, which has space
// for a whole block.
Byte* putXored(const Byte* text, std::size_t count, KeyStream& stream, Byte* __restrict out) {
  storeBlock(loadBlock(text) ^ loadBlock(stream.ahead()), out);
  stream.skip(count);
  return out + count;
}

// Unescapes [text, end) and XORs it with the stream into out, which has kBlock bytes of space
// past the result; the result's end, or null when an escape's partner is of code 0. Leaves
// text at end, or before a last escape whose partner lies past end.
Byte* decodeRun(const Byte*& rest, const Byte* end, KeyStream& callerStream, Byte* __restrict out) {
  const Byte* text = rest;
  KeyStream stream = callerStream;
  // As in encodeRun, a block needs one more block behind it.
  while (end - text >= static_cast<std::ptrdiff_t>(2 * kBlock)) {
    const Byte* from = text;
    for (auto escapes = lanesSet(loadBlock(text) == kEscape); escapes != 0;) {
      const auto at = static_cast<std::size_t>(std::countr_zero(escapes));
      const Byte* escape = text + at;
      out = putXored(from, static_cast<std::size_t>(escape - from), stream, out);
      from = escape;
      Byte code;
      if (!takeOne(from, code)) return nullptr;
      *out++ = code ^ stream.next();
      // The partner is never an escape, even when it is of code 1.
      escapes &= ~(std::uint32_t{3} << at);
    }
    text += kBlock;
    if (from < text) out = putXored(from, static_cast<std::size_t>(text - from), stream, out);
    text = std::max(text, from);
  }
  while (text != end && !partnerBeyond(text, end)) {
    Byte code;
    if (!takeOne(text, code)) return nullptr;
    *out++ = code ^ stream.next();
  }
  rest = text;
  callerStream.moveTo(stream.position());
  return out;
}

// How a run of code-1 characters pairs up: from its first, each escape takes the next
// character as its partner. Bit i is set for the escapes among the 64 characters whose code-1
// characters are ones; firstIsPartner when the character before them was an escape.
std::uint64_t escapesAmong(std::uint64_t ones, bool firstIsPartner) {
  constexpr std::uint64_t kEven = 0x5555555555555555;
  const std::uint64_t free = ones & ~std::uint64_t{firstIsPartner};
  const std::uint64_t starts = free & ~(free << 1);
  // Adding a run's first bit carries through the run and clears it: what is cleared is the
  // runs that start at an even position, whose escapes stand at even positions.
  const std::uint64_t evenRuns = free & ~(free + (starts & kEven));
  return (evenRuns & kEven) | (free & ~evenRuns & ~kEven);
}

#if defined(__x86_64__)
#define AVX2_KERNEL __attribute__((target("avx2,popcnt")))

// The characters escaped or unescaped through one table entry.
constexpr std::size_t kGroup = 8;

// How eight characters after the XOR pass are stored, for one set of escapes (bit i for
// character i): where each stored code comes from (0x80: nowhere, so 0) and what is added to
// it (1 for an escape and its partner).
struct Expansion {
  std::array<Byte, 2 * kGroup> from{};
  std::array<Byte, 2 * kGroup> plus{};
};

constexpr std::array<Expansion, 256> kExpansions = [] {
  std::array<Expansion, 256> table{};
  for (std::size_t escapes = 0; escapes < table.size(); ++escapes) {
    Expansion& expansion = table[escapes];
    expansion.from.fill(0x80);
    std::size_t out = 0;
    for (std::size_t i = 0; i < kGroup; ++i) {
      if ((escapes >> i & 1) != 0) expansion.plus[out++] = kEscape;
      expansion.from[out] = static_cast<Byte>(i);
      expansion.plus[out++] += (escapes >> i & 1);
    }
  }
  return table;
}();

// Where each character left after the escapes are dropped comes from, for one set of escapes
// (bit i for character i) among the eight characters of a vector that begin at first (0 or 8).
struct Compaction {
  std::array<Byte, 2 * kGroup> from{};
};

constexpr std::array<Compaction, 256> compactions(Byte first) {
  std::array<Compaction, 256> table{};
  for (std::size_t escapes = 0; escapes < table.size(); ++escapes) {
    Compaction& compaction = table[escapes];
    compaction.from.fill(0x80);
    std::size_t out = 0;
    for (std::size_t i = 0; i < kGroup; ++i) {
      if ((escapes >> i & 1) == 0) compaction.from[out++] = static_cast<Byte>(first + i);
    }
  }
  return table;
}

// Two tables, so that both halves of a vector are compacted without moving them first.
constexpr std::array<std::array<Compaction, 256>, 2> kCompactions = {compactions(0),
                                                                     compactions(kGroup)};

AVX2_KERNEL __m128i load16(const void* codes) {
  return _mm_loadu_si128(static_cast<const __m128i*>(codes));
}
AVX2_KERNEL __m128i load8(const void* codes) {
  return _mm_loadl_epi64(static_cast<const __m128i*>(codes));
}
AVX2_KERNEL __m256i load32(const void* codes) {
  return _mm256_loadu_si256(static_cast<const __m256i*>(codes));
}

// mustEscape for 32 lanes: 0, 1, 10 and 13 are the only codes equal to the entry that their
// low four bits pick in one table (codes of 128 and more pick 0), and 26 is compared alone.
AVX2_KERNEL std::uint32_t escapesIn(__m256i codes) {
  const __m256i table =
      _mm256_setr_epi8(0, 1, -1, -1, -1, -1, -1, -1, -1, -1, 10, -1, -1, 13, -1, -1, 0, 1, -1, -1,
                       -1, -1, -1, -1, -1, -1, 10, -1, -1, 13, -1, -1);
  const __m256i listed = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, codes), codes);
  const __m256i eof = _mm256_cmpeq_epi8(codes, _mm256_set1_epi8(26));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(listed, eof)));
}

// Stores the low eight codes, escaped, at out, which has 2 * kGroup bytes of space.
AVX2_KERNEL Byte* putGroupEscaped(__m128i codes, std::uint32_t escapes, Byte* out) {
  const Expansion& expansion = kExpansions[escapes & 0xFF];
  const __m128i spread = _mm_shuffle_epi8(codes, load16(expansion.from.data()));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm_add_epi8(spread, load16(expansion.plus.data())));
  return out + kGroup + static_cast<std::size_t>(std::popcount(escapes & 0xFF));
}

// encodeRun for whole blocks of 32 characters, without a branch on the escapes: they are
// expanded eight characters at a time through kExpansions. Leaves text at the rest.
AVX2_KERNEL Byte* encodeBlocksAvx2(const Byte*& rest, const Byte* end, KeyStream& callerStream,
                                   Byte* __restrict out) {
  const Byte* text = rest;
  KeyStream stream = callerStream;
  for (; end - text >= 32; text += 32) {
    const __m256i codes = _mm256_xor_si256(load32(text), load32(stream.ahead()));
    stream.skip(32);
    const std::uint32_t escapes = escapesIn(codes);
    const __m128i low = _mm256_castsi256_si128(codes);
    const __m128i high = _mm256_extracti128_si256(codes, 1);
    out = putGroupEscaped(low, escapes, out);
    out = putGroupEscaped(_mm_unpackhi_epi64(low, low), escapes >> 8, out);
    out = putGroupEscaped(high, escapes >> 16, out);
    out = putGroupEscaped(_mm_unpackhi_epi64(high, high), escapes >> 24, out);
  }
  rest = text;
  callerStream.moveTo(stream.position());
  return out;
}

// Bit i set where code i of the 64 at text equals code.
AVX2_KERNEL std::uint64_t lanesEqual(__m256i low, __m256i high, Byte code) {
  const __m256i wanted = _mm256_set1_epi8(static_cast<char>(code));
  const auto lowBits =
      static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, wanted)));
  const auto highBits =
      static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, wanted)));
  return std::uint64_t{highBits} << 32 | lowBits;
}

// 1 in lane i where bit i is set, else 0.
AVX2_KERNEL __m256i onesWhereSet(std::uint32_t bits) {
  const __m256i byteOfLane = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2,
                                              2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
  const __m256i bitOfLane = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201));
  const __m256i spread = _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(bits)), byteOfLane);
  return _mm256_min_epu8(_mm256_and_si256(spread, bitOfLane), _mm256_set1_epi8(1));
}

// Drops the escapes among the low or high eight codes of a vector and XORs the codes left with
// the stream at out's position (key - out further on) into out, which has kGroup bytes of space.
AVX2_KERNEL Byte* putGroupUnescaped(__m128i codes, std::size_t half, std::uint64_t escapes,
                                    Byte* out, std::uintptr_t keyFromOut) {
  const auto groupEscapes = static_cast<std::size_t>(escapes & 0xFF);
  const __m128i unescaped =
      _mm_shuffle_epi8(codes, load16(kCompactions[half][groupEscapes].from.data()));
  const auto* key =
      reinterpret_cast<const Byte*>(reinterpret_cast<std::uintptr_t>(out) + keyFromOut);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_xor_si128(unescaped, load8(key)));
  return out + kGroup - static_cast<std::size_t>(std::popcount(groupEscapes));
}

// Unescapes and XORs the 32 codes of a vector, whose escapes are the low bits of escapes.
AVX2_KERNEL Byte* putUnescaped(__m256i codes, std::uint64_t escapes, Byte* out,
                               std::uintptr_t keyFromOut) {
  const __m128i low = _mm256_castsi256_si128(codes);
  const __m128i high = _mm256_extracti128_si256(codes, 1);
  out = putGroupUnescaped(low, 0, escapes, out, keyFromOut);
  out = putGroupUnescaped(low, 1, escapes >> 8, out, keyFromOut);
  out = putGroupUnescaped(high, 0, escapes >> 16, out, keyFromOut);
  return putGroupUnescaped(high, 1, escapes >> 24, out, keyFromOut);
}

// decodeRun for whole chunks of 64 characters, without a branch on the escapes: partners are
// taken down by one all at once, then escapes are dropped eight characters at a time through
// kCompactions. Leaves text at the rest, which begins with the last escape when its partner
// is not in a whole chunk; null when a partner is of code 0.
AVX2_KERNEL Byte* decodeChunksAvx2(const Byte*& rest, const Byte* end, KeyStream& callerStream,
                                   Byte* __restrict out) {
  const Byte* text = rest;
  KeyStream stream = callerStream;
  bool firstIsPartner = false;
  std::uint64_t badPartners = 0;
  for (; end - text >= 64; text += 64) {
    const __m256i low = load32(text);
    const __m256i high = load32(text + 32);
    const std::uint64_t escapes = escapesAmong(lanesEqual(low, high, kEscape), firstIsPartner);
    const std::uint64_t partners = escapes << 1 | std::uint64_t{firstIsPartner};
    badPartners |= partners & lanesEqual(low, high, 0);
    firstIsPartner = escapes >> 63 != 0;
    Byte* const chunkOut = out;
    // The stream's codes are read at out's position in it, with no pointer of their own (as
    // addresses: the two are in different arrays).
    const std::uintptr_t keyFromOut = reinterpret_cast<std::uintptr_t>(stream.ahead()) -
                                      reinterpret_cast<std::uintptr_t>(chunkOut);
    out = putUnescaped(_mm256_sub_epi8(low, onesWhereSet(static_cast<std::uint32_t>(partners))),
                       escapes, out, keyFromOut);
    out = putUnescaped(
        _mm256_sub_epi8(high, onesWhereSet(static_cast<std::uint32_t>(partners >> 32))),
        escapes >> 32, out, keyFromOut);
    stream.skip(static_cast<std::size_t>(out - chunkOut));
  }
  rest = firstIsPartner ? text - 1 : text;
  callerStream.moveTo(stream.position());
  return badPartners == 0 ? out : nullptr;
}

bool runsAvx2() {
  static const bool runs = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
  return runs;
}
#endif

// encodeRun on the kernel: its whole blocks first, then the rest.
Byte* encodeText([[maybe_unused]] CodecKernel kernel, const Byte* text, const Byte* end,
                 KeyStream& stream, Byte* out) {
#if defined(__x86_64__)
  if (kernel == CodecKernel::kAvx2) out = encodeBlocksAvx2(text, end, stream, out);
#endif
  return encodeRun(text, end, stream, out);
}

// decodeRun on the kernel: its whole chunks first, then the rest.
Byte* decodeText([[maybe_unused]] CodecKernel kernel, const Byte*& text, const Byte* end,
                 KeyStream& stream, Byte* out) {
#if defined(__x86_64__)
  if (kernel == CodecKernel::kAvx2) out = decodeChunksAvx2(text, end, stream, out);
#endif
  return out == nullptr ? nullptr : decodeRun(text, end, stream, out);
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

// Reads the stored header on from its first read codes, checking each against header;
// false at the first that is wrong. Stops when the header is whole, at end, or before an
// escape whose partner lies past end, and leaves text there. Works on locals, as the kernels
// do.
bool readHeader(const Byte*& rest, const Byte* end, KeyStream& callerStream,
                const std::array<Byte, kHeaderLength>& header, std::size_t& read) {
  const Byte* text = rest;
  KeyStream stream = callerStream;
  std::size_t count = read;
  for (; count < kHeaderLength && text != end && !partnerBeyond(text, end); ++count) {
    Byte code;
    if (!takeOne(text, code) || (code ^ stream.next()) != header[count]) return false;
  }
  rest = text;
  callerStream.moveTo(stream.position());
  read = count;
  return true;
}

// What the header and the inner text of a stored text decode to, taken on from a block
// before: how much of the header is read, found right, and whether an escape waits for its
// partner. The block's tables and stream are locals of the caller.
struct InnerDecoding {
  const std::array<Byte, kHeaderLength>& header;
  CodecKernel kernel;
  KeyStream& stream;
  std::size_t& headerRead;
  bool& escapePending;

  // Decodes [text, end), which begins where an escape may stand; null when it is bad. An
  // empty range leaves an escape waiting.
  Byte* run(const Byte* text, const Byte* end, Byte* out) {
    if (text == end) return out;
    if (!readHeader(text, end, stream, header, headerRead)) return nullptr;
    if (headerRead == kHeaderLength) out = decodeText(kernel, text, end, stream, out);
    escapePending = text != end;
    return out;
  }
};

// Why a text gives no result: the codec cannot tell the cases apart until the end.
Status noResult() {
  return Status::failure(
      "the input is empty, or it is an encoded text that is damaged or was made with another "
      "key");
}

}  // namespace

CodecKernel fastestCodecKernel() {
  static const CodecKernel fastest =
      kernelRuns(CodecKernel::kAvx2) ? CodecKernel::kAvx2 : CodecKernel::kPortable;
  return fastest;
}

struct CodecKey::Tables {
  explicit Tables(std::string_view key)
      : expanded(key), header(expanded.header()), codes(expanded) {}
  ExpandedKey expanded;
  std::array<Byte, kHeaderLength> header;
  KeyStreamCodes codes;
};

CodecKey::CodecKey(AnsiView key)
    : tables_(keyFits(key.bytes()) ? std::make_shared<const Tables>(key.bytes()) : nullptr) {}

CodecStream::CodecStream(const CodecKey& key, CodecKernel kernel, bool decodes, std::size_t size)
    : kernel_(kernel), decodes_(decodes), tables_(key.tables_), failed_(!key.fits()), size_(size) {}

CodecStream CodecStream::encoding(const CodecKey& key, CodecKernel kernel) {
  return CodecStream(key, kernel, false, 0);
}

CodecStream CodecStream::decoding(const CodecKey& key, std::size_t size, CodecKernel kernel) {
  return CodecStream(key, kernel, true, size);
}

std::size_t CodecStream::maxOutputSize(std::size_t size) const {
  // Encoding: every character escaped, both wrappers and the header; decoding gives at most a
  // character for each one stored. Both: a block past the end for the kernels' whole stores.
  return (decodes_ ? size : 2 * (kHeaderLength + size) + 2 * kWrapperLength) + kBlock;
}

char* CodecStream::fail() {
  failed_ = true;
  return nullptr;
}

char* CodecStream::putBlock(std::string_view block, char* out) {
  if (failed_) return nullptr;
  const std::array<Byte, kHeaderLength>& header = tables_->header;
  KeyStream stream(tables_->codes, streamPosition_);
  Byte* const start = reinterpret_cast<Byte*>(out);
  Byte* end = start;
  if (!decodes_) {
    if (block.empty()) return out;
    if (!gave_) {
      end = encodeRun(header.begin(), header.end(), stream, putWrapper(end));
    }
    end = encodeText(kernel_, bytes(block), bytes(block) + block.size(), stream, end);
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
    InnerDecoding decoding{header, kernel_, stream, headerRead_, escapePending_};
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
  return codeurOn(fastestCodecKernel(), key, text);
}

bool kernelRuns(CodecKernel kernel) {
#if defined(__x86_64__)
  if (kernel == CodecKernel::kAvx2) return runsAvx2();
#endif
  return kernel == CodecKernel::kPortable;
}

AnsiText codeurOn(CodecKernel kernel, const CodecKey& key, AnsiView text) {
  if (!key.fits() || text.empty()) return {};
  CodecStream codec = isWrapped(text) ? CodecStream::decoding(key, text.size(), kernel)
                                      : CodecStream::encoding(key, kernel);
  AnsiText result(codec.maxOutputSize(text.size()), '\0');
  char* end = codec.putBlock(text.bytes(), result.data());
  if (end != nullptr) end = codec.finishAt(end);
  if (end == nullptr) return {};
  result.resize(static_cast<std::size_t>(end - result.data()));
  return result;
}

bool isWrapped(AnsiView text) {
  return text.size() >= kWrapperLength && allEscapes(text.bytes().substr(0, kWrapperLength)) &&
         allEscapes(text.bytes().substr(text.size() - kWrapperLength));
}

bool decodes(const CodecKey& key, AnsiView stored) {
  if (!key.fits() || !isWrapped(stored) || stored.size() < 2 * kWrapperLength) return false;
  const std::string_view inner =
      stored.bytes().substr(kWrapperLength, stored.size() - 2 * kWrapperLength);
  const Byte* text = bytes(inner);
  const Byte* const end = text + inner.size();
  KeyStream stream(key.tables_->codes, 0);
  std::size_t headerRead = 0;
  if (!readHeader(text, end, stream, key.tables_->header, headerRead) ||
      headerRead != kHeaderLength || text == end)
    return false;
  // Past the header only the escapes can fail: one with no partner, or a partner of code 0.
  for (const Byte* escape; (escape = static_cast<const Byte*>(
                                std::memchr(text, kEscape, static_cast<std::size_t>(end - text))));
       text = escape + 2) {
    if (end - escape < 2 || escape[1] == 0) return false;
  }
  return true;
}

bool readStored(const CodecKey& key, AnsiView stored, AnsiText& plain) {
  if (!isWrapped(stored) || !key.fits()) {
    plain.assign(stored);
    return !isWrapped(stored);
  }
  CodecStream codec = CodecStream::decoding(key, stored.size());
  plain.resize(codec.maxOutputSize(stored.size()));
  char* end = codec.putBlock(stored.bytes(), plain.data());
  if (end != nullptr) end = codec.finishAt(end);
  // Never empty when it decodes: no empty text is encoded.
  if (end == nullptr) {
    plain.assign(stored);
    return false;
  }
  plain.resize(static_cast<std::size_t>(end - plain.data()));
  return true;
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
