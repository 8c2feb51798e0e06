// The codec over any key of 1 to 255 characters and any text: the first byte gives the key's
// length, the next bytes the key, the rest the text. The key's codes also cut the text into
// the blocks that the codec's stream is given.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "card/card.h"
#include "card/codec.h"
#include "tests/fuzz/fuzz_check.h"

namespace vardelo {
namespace {

using Byte = unsigned char;

const AnsiText kWrapper(4, '\x01');

// The codes that the codec stores as an escape pair: those a line of a text file cannot
// hold, and the escape itself.
bool mustEscape(Byte code) {
  return code == 0 || code == 1 || code == 10 || code == 13 || code == 26;
}

// The codec for one key, one character at a time, from the layout in codec.cpp: the
// expanded key is the key with two codes before and two after, the stream is its codes
// 0, 2, 4 ... over and over, and the header its first three codes, then its last code and
// its length as three digits each.
class PlainCodec {
 public:
  explicit PlainCodec(AnsiView key) {
    const auto length = static_cast<Byte>(key.size());
    const auto first = static_cast<Byte>(key.front());
    const auto last = static_cast<Byte>(key.back());
    expanded_.reserve(key.size() + 4);
    expanded_.push_back(static_cast<Byte>(length ^ first ^ first));
    expanded_.push_back(static_cast<Byte>(length ^ first));
    for (const char code : key) expanded_.push_back(static_cast<Byte>(code));
    expanded_.push_back(static_cast<Byte>(length ^ last));
    expanded_.push_back(static_cast<Byte>(last ^ length ^ last));
    for (std::size_t i = 0; i < 3; ++i) header_ += static_cast<char>(expanded_[i]);
    for (const std::size_t number : {std::size_t{expanded_.back()}, expanded_.size()}) {
      header_ += static_cast<char>('0' + number / 100);
      header_ += static_cast<char>('0' + number / 10 % 10);
      header_ += static_cast<char>('0' + number % 10);
    }
  }

  Byte stream(std::size_t position) const {
    return expanded_[2 * (position % ((expanded_.size() + 1) / 2))];
  }

  // The length of the encoded text: both wrappers, the header and the text, and one more
  // character for each code that the XOR pass turns into one to escape.
  std::size_t encodedLength(AnsiView text) const {
    const AnsiText codes = header_ + AnsiText(text);
    std::size_t escapes = 0;
    for (std::size_t i = 0; i < codes.size(); ++i)
      escapes += mustEscape(static_cast<Byte>(codes[i]) ^ stream(i)) ? 1 : 0;
    return 2 * kWrapper.size() + codes.size() + escapes;
  }

  // The wrapper and the header as encoding stores them, ready for an inner text to follow.
  AnsiText storedHeader() const { return kWrapper + escaped(passed(header_)); }

  // Decoding one escape pair or character at a time; empty when an escape has no partner or
  // one of code 0, or the header is not this key's.
  AnsiText decode(AnsiView stored) const {
    if (stored.size() < 2 * kWrapper.size()) return {};
    const std::optional<AnsiText> codes = unescaped(inner(stored));
    if (!codes) return {};
    const AnsiText plain = passed(*codes);
    if (plain.substr(0, header_.size()) != header_) return {};
    return plain.substr(header_.size());
  }

  // A stored text that decodes, with each of its codes escaped as encoding escapes it: a
  // code that needs no escape stored plain, the others as a pair.
  static AnsiText escapedAsEncoded(AnsiView stored) {
    return kWrapper + escaped(unescaped(inner(stored)).value()) + kWrapper;
  }

 private:
  static AnsiView inner(AnsiView stored) {
    return stored.substr(kWrapper.size(), stored.size() - 2 * kWrapper.size());
  }

  static AnsiText escaped(AnsiView codes) {
    AnsiText stored;
    for (const char c : codes) {
      const auto code = static_cast<Byte>(c);
      if (mustEscape(code)) stored += '\x01';
      stored += static_cast<char>(mustEscape(code) ? code + 1 : code);
    }
    return stored;
  }

  static std::optional<AnsiText> unescaped(AnsiView stored) {
    AnsiText codes;
    for (std::size_t i = 0; i < stored.size(); ++i) {
      if (stored[i] != '\x01') {
        codes += stored[i];
        continue;
      }
      if (i + 1 == stored.size() || stored[i + 1] == '\0') return std::nullopt;
      codes += static_cast<char>(stored[++i] - 1);
    }
    return codes;
  }

  // The codes XORed with the stream from its start.
  AnsiText passed(AnsiView codes) const {
    AnsiText result(codes);
    for (std::size_t i = 0; i < result.size(); ++i)
      result[i] = static_cast<char>(static_cast<Byte>(result[i]) ^ stream(i));
    return result;
  }

  std::vector<Byte> expanded_;
  AnsiText header_;
};

// Encodes a plain text that the codec takes as plain, and checks what it gives: one line in
// the wrapper, of the length of the formula, that decodes back to the text.
AnsiText checkedEncoding(const PlainCodec& plain, AnsiView key, AnsiView text) {
  const AnsiText encoded = codeur(key, text);
  CHECK(isWrapped(encoded));
  CHECK(std::none_of(encoded.begin(), encoded.end(),
                     [](char c) { return c == '\r' || c == '\n' || c == '\0' || c == '\x1A'; }));
  CHECK(encoded.size() == plain.encodedLength(text));
  CHECK(codeur(key, encoded) == text);
  CHECK(decodedOrUnchanged(key, encoded) == text);
  return encoded;
}

// What CodecStream gives for the text in blocks whose sizes are the key's codes over and over
// (code 0: an empty block, then one of one character), or "" when it gives no result; each
// block is checked to stay within maxOutputSize.
AnsiText streamedInBlocks(AnsiView key, AnsiView text) {
  CodecStream codec =
      isWrapped(text) ? CodecStream::decoding(key, text.size()) : CodecStream::encoding(key);
  AnsiText result;
  bool failed = false;
  // Gives one block, or finish for none, maxOutputSize bytes followed by guard bytes.
  const auto work = [&](std::optional<std::string_view> block) {
    constexpr std::size_t kGuard = 32;
    const std::size_t maxSize = codec.maxOutputSize(block ? block->size() : 0);
    std::vector<char> output(maxSize + kGuard, '\x5A');
    char* end = output.data();
    const Status written = block ? codec.put(*block, end) : codec.finish(end);
    CHECK(std::all_of(output.begin() + static_cast<std::ptrdiff_t>(maxSize), output.end(),
                      [](char c) { return c == '\x5A'; }));
    CHECK(!failed || !written.ok());
    failed = failed || !written.ok();
    if (!failed)
      result += AnsiView::fromBytes(
          std::string_view(output.data(), static_cast<std::size_t>(end - output.data())));
  };
  for (std::size_t at = 0, block = 0; at < text.size(); ++block) {
    const auto size = static_cast<Byte>(key[block % key.size()]);
    if (size == 0) work(std::string_view());
    const std::string_view part = text.bytes().substr(at, std::max<std::size_t>(size, 1));
    work(part);
    at += part.size();
  }
  work(std::nullopt);
  return failed ? AnsiText() : result;
}

// Checks that the stream in blocks gives codeur's result.
void checkStreaming(AnsiView key, AnsiView text) {
  CHECK(streamedInBlocks(key, text) == codeur(key, text));
}

// A card cut from the text at its line breaks: it is stored and read back the same, unless
// a field holds the body separator or the name stands in the wrapper.
void checkCardRoundTrip(AnsiView key, AnsiView text) {
  const auto slots = fieldSplit(text, '\n');
  Card card;
  for (std::size_t i = 0; i < kCardTextCount; ++i) card.texts[i] = AnsiText(slots[i]);
  const StoredCard stored = card.encoded(key);
  const auto body = card.bodyFields();
  if (isWrapped(card.name()) || std::any_of(body.begin(), body.end(), [](const AnsiText& field) {
        return field.find(kBodySeparator) != AnsiText::npos;
      }))
    return;
  CHECK(Card::decoded(key, stored.title, stored.body) == card);
  CHECK(stored.body.bytes().find_first_of("\r\n") == std::string::npos);
}

}  // namespace
}  // namespace vardelo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardelo;
  if (size < 2) return 0;
  const std::size_t keyLength = std::min<std::size_t>(1 + data[0] % kLongestCodecKey, size - 1);
  const AnsiView key =
      AnsiView::fromBytes(std::string_view(reinterpret_cast<const char*>(data) + 1, keyLength));
  const AnsiView text = AnsiView::fromBytes(
      std::string_view(reinterpret_cast<const char*>(data) + 1 + keyLength, size - 1 - keyLength));
  const PlainCodec plain(key);

  // Any text: the stream in blocks of any sizes gives what codeur gives, and the helpers
  // follow codeur.
  const AnsiText result = codeur(key, text);
  checkStreaming(key, text);
  CHECK(codeurOrUnchanged(key, text) == (result.empty() ? AnsiText(text) : result));
  const bool decodes = !isWrapped(text) || !result.empty();
  CHECK(decodedOrUnchanged(key, text) == (isWrapped(text) && decodes ? result : AnsiText(text)));
  AnsiText reused = ansi("what an earlier text left in it");
  CHECK(readStored(key, text, reused) == decodes);
  CHECK(reused == decodedOrUnchanged(key, text));

  if (!isWrapped(text)) {
    // A plain text is encoded, never refused unless empty.
    CHECK(result.empty() == text.empty());
    if (!text.empty()) CHECK(checkedEncoding(plain, key, text) == result);
  } else {
    // A wrapped text is decoded as the plain decoder does; what it gives, encoded again, is
    // the stored text with every code escaped as encoding escapes it.
    CHECK(result == plain.decode(text));
    if (!result.empty() && !isWrapped(result))
      CHECK(checkedEncoding(plain, key, result) == PlainCodec::escapedAsEncoded(text));
  }

  // The text as the inner part after this key's header: decoding runs through every escape
  // of it as the plain decoder does.
  const AnsiText stored = plain.storedHeader() + AnsiText(text) + kWrapper;
  CHECK(codeur(key, stored) == plain.decode(stored));
  checkStreaming(key, stored);

  checkCardRoundTrip(key, text);
  return 0;
}
