/*
 * Tests codeur, which encodes a plain text with a key and, given a text wrapped in four 0x01
 * characters at each end, decodes it with the same key. Between the wrappers stand nine header
 * characters made from the key, then the text. Both go through one XOR stream, and the codes that
 * cannot be stored bare become pairs of 0x01 and code + 1. Tables check refusals, single pairs and
 * worked answers. Random texts then check the round trip, and PlainCodec, a second implementation,
 * gives the results that codeur is compared with.
 */
#include "card/codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace vardelo {
namespace {

using Codes = std::vector<unsigned char>;

AnsiText text(const Codes& codes) {
  return AnsiText::fromBytes(std::string(codes.begin(), codes.end()));
}

const AnsiText kKey = text({0xA7, 0x35});
const AnsiText kWrapper(4, '\x01');

AnsiText wrapped(const AnsiText& inner) { return kWrapper + inner + kWrapper; }

// The encoded header of the key "§5" and the stored characters that follow it, wrapped.
AnsiText afterValidHeader(const AnsiText& stored) {
  // The plain 'a' meets stream code 0x02 and is stored as the one character 0x63, so the last five
  // characters are that one and the wrapper. A letter that needed an escape pair would leave half
  // of it behind.
  const AnsiText encoded = codeur(kKey, ansi("a"));
  return encoded.substr(0, encoded.size() - 5) + stored + kWrapper;
}

// What a line of a text file cannot hold.
bool isForbidden(unsigned char code) { return code == 0 || code == 10 || code == 13 || code == 26; }

// The number of escape pairs in an encoded text's inner part, read as decoding reads it.
std::size_t escapePairs(const AnsiText& encoded) {
  std::size_t pairs = 0;
  // Starts past the wrapper and stops before the closing one. The partner is skipped because it
  // can be 0x01 itself: code 0 is stored as 01 01, which is one pair and not two.
  for (std::size_t i = 4; i + 4 < encoded.size(); ++i) {
    if (encoded[i] == '\x01') {
      ++pairs;
      ++i;
    }
  }
  return pairs;
}

struct Failure {
  const char* name;
  AnsiText key;
  AnsiText text;
};

void PrintTo(const Failure& failure, std::ostream* out) { *out << failure.name; }

class CodecFailure : public testing::TestWithParam<Failure> {};

TEST_P(CodecFailure, GivesAnEmptyResult) {
  EXPECT_EQ(codeur(GetParam().key, GetParam().text), AnsiText());
}

AnsiText withByteChanged(AnsiText encoded, std::size_t index) {
  encoded[index] = static_cast<char>(encoded[index] ^ 0x40);
  return encoded;
}

const AnsiText kEncodedName = codeur(kKey, ansi("Nadia"));

// These cover unusable keys, wrappers with nothing between them, headers that are short or belong
// to another key, and broken pairs. Partner 0 is broken because no code is one below it. In the
// last entry the lone 0x01 stands right before the closing wrapper, whose first character must not
// be taken as its partner.
const std::vector<Failure> kFailures = {
    {"EmptyKey", AnsiText(), ansi("Nadia")},
    {"KeyLongerThan255", AnsiText(256, 'k'), ansi("Nadia")},
    {"KeyLongerThan255Decoding", AnsiText(256, 'k'), kEncodedName},
    {"EmptyText", kKey, AnsiText()},
    {"FourEscapes", kKey, AnsiText(4, '\x01')},
    {"SevenEscapes", kKey, AnsiText(7, '\x01')},
    {"EightEscapes", kKey, AnsiText(8, '\x01')},
    {"ShortHeader", kKey, wrapped(AnsiText(8, 'a'))},
    {"HeaderCharacterChanged", kKey, withByteChanged(kEncodedName, 8)},
    {"OtherKey", ansi("Z"), kEncodedName},
    {"PlainTextLookingWrapped", kKey, wrapped(ansi("Nadia"))},
    {"EscapeBeforeCodeZeroInHeader", kKey, wrapped(text({1, 0}) + ansi("abcdefghij"))},
    {"EscapeBeforeCodeZero", kKey, afterValidHeader(text({1, 0}) + 'b')},
    {"EscapeBeforeCodeZeroInLongText", kKey,
     afterValidHeader(AnsiText(70, 'b') + text({1, 0}) + AnsiText(70, 'b'))},
    {"InnerEndsWithLoneEscape", kKey, afterValidHeader(ansi("b\x01"))},
};

INSTANTIATE_TEST_SUITE_P(Cases, CodecFailure, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<Failure>& info) {
                           return info.param.name;
                         });

// The stream code at the first text position for the key "§5" is 0x02, so the plain code
// (forbidden ^ 0x02) comes out of the XOR pass as the forbidden code.
struct Escape {
  // For 26 the plain code is 26 ^ 2 = 24, and 01 1B is stored. Code 1 is among the cases because a
  // bare 0x01 would read as the start of a pair.
  unsigned char afterXor;
  unsigned char partner;
};

void PrintTo(const Escape& escape, std::ostream* out) {
  *out << "code " << int{escape.afterXor} << ", partner " << int{escape.partner};
}

class CodecEscape : public testing::TestWithParam<Escape> {};

TEST_P(CodecEscape, StoresThePair) {
  const AnsiText plain(1, static_cast<char>(GetParam().afterXor ^ 0x02));
  const AnsiText encoded = codeur(kKey, plain);
  EXPECT_EQ(encoded.substr(encoded.size() - 6), text({0x01, GetParam().partner}) + kWrapper);
  EXPECT_EQ(codeur(kKey, encoded), plain);
}

INSTANTIATE_TEST_SUITE_P(Cases, CodecEscape,
                         testing::Values(Escape{0, 1}, Escape{1, 2}, Escape{10, 11}, Escape{13, 14},
                                         Escape{26, 27}),
                         [](const testing::TestParamInfo<Escape>& info) {
                           return "Code" + std::to_string(info.param.afterXor);
                         });

TEST(CodecDecoding, AcceptsEveryPartnerFromOne) {
  // PlainCodec::encode writes five partners only, but decoding must take each from 1 to 255 and
  // subtract one: 99 gives 98 ^ 2 = 96. The counter is an int, as an unsigned char would wrap to 0
  // after 255 and never end the loop.
  for (int partner = 1; partner <= 255; ++partner) {
    const AnsiText stored = afterValidHeader(text({0x01, static_cast<unsigned char>(partner)}));
    EXPECT_EQ(codeur(kKey, stored), AnsiText(1, static_cast<char>((partner - 1) ^ 0x02)))
        << "partner " << partner;
  }
}

// One character of the header or the text: its code, the stream code it meets, what is stored.
struct Step {
  unsigned char plain;
  unsigned char stream;
  Codes stored;
};

struct KnownAnswer {
  const char* name;
  AnsiText key;
  std::vector<Step> header;
  std::vector<Step> text;
};

void PrintTo(const KnownAnswer& answer, std::ostream* out) { *out << answer.name; }

class CodecKnownAnswer : public testing::TestWithParam<KnownAnswer> {};

TEST_P(CodecKnownAnswer, EncodesAndDecodesAsDerived) {
  AnsiText plain;
  AnsiText inner;
  for (const auto* steps : {&GetParam().header, &GetParam().text}) {
    for (const Step& step : *steps) {
      // Works out the stored codes from the other two columns, so that a slip in the table is not
      // reported as a failure of the codec. For '6' under 0x37 it gives 0x36 ^ 0x37 = 1, stored as
      // 01 02.
      const unsigned char afterXor = step.plain ^ step.stream;
      const Codes stored = afterXor <= 1 || isForbidden(afterXor)
                               ? Codes{0x01, static_cast<unsigned char>(afterXor + 1)}
                               : Codes{afterXor};
      ASSERT_EQ(step.stored, stored) << "the table itself is wrong";
      inner += text(step.stored);
    }
  }
  for (const Step& step : GetParam().text) plain += static_cast<char>(step.plain);

  EXPECT_EQ(codeur(GetParam().key, plain), wrapped(inner));
  EXPECT_EQ(codeur(GetParam().key, wrapped(inner)), plain);
}

// The key A7 35 expands to 02 A5 A7 35 37 02, and every second code gives the stream 02 A7 37. Its
// header is 02 A5 A7, then 002 for the last code and 006 for the size. The key abc expands to the
// seven codes 03 62 61 62 63 60 03, so its stream is 03 61 63 03; the text starts at position 9,
// and 9 % 4 = 1 makes it meet 61 first.
const std::vector<KnownAnswer> kKnownAnswers = {
    {"DeliveredKey",
     text({0xA7, 0x35}),
     {{0x02, 0x02, {0x01, 0x01}},
      {0xA5, 0xA7, {0x02}},
      {0xA7, 0x37, {0x90}},
      {'0', 0x02, {0x32}},
      {'0', 0xA7, {0x97}},
      {'2', 0x37, {0x05}},
      {'0', 0x02, {0x32}},
      {'0', 0xA7, {0x97}},
      {'6', 0x37, {0x01, 0x02}}},
     {{0xE3, 0x02, {0xE1}},
      {0xA7, 0xA7, {0x01, 0x01}},
      {'-', 0x37, {0x01, 0x1B}},
      {'\r', 0x02, {0x0F}},
      {'\n', 0xA7, {0xAD}},
      {'6', 0x37, {0x01, 0x02}},
      {0xB6, 0x02, {0xB4}},
      {'a', 0xA7, {0xC6}},
      {':', 0x37, {0x01, 0x0E}},
      {'7', 0x02, {0x35}},
      {0xE1, 0xA7, {0x46}},
      {'=', 0x37, {0x01, 0x0B}}}},
    {"OddLengthExpandedKey",
     ansi("abc"),
     {{0x03, 0x03, {0x01, 0x01}},
      {0x62, 0x61, {0x03}},
      {0x61, 0x63, {0x02}},
      {'0', 0x03, {0x33}},
      {'0', 0x03, {0x33}},
      {'3', 0x61, {0x52}},
      {'0', 0x63, {0x53}},
      {'0', 0x03, {0x33}},
      {'7', 0x03, {0x34}}},
     {{0xC7, 0x61, {0xA6}},
      {0xE1, 0x63, {0x82}},
      {'\r', 0x03, {0x0E}},
      {'\n', 0x03, {0x09}},
      {'b', 0x61, {0x03}}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, CodecKnownAnswer, testing::ValuesIn(kKnownAnswers),
                         [](const testing::TestParamInfo<KnownAnswer>& info) {
                           return info.param.name;
                         });

// Random texts and keys from a fixed seed, so a failure can be replayed.
class CodecProperties : public testing::Test {
 protected:
  AnsiText randomText(std::size_t length) {
    static const Codes kLikely = {'\r', '\n', 0xB6, 0x00, 0x01, 0x0A, 0x0D, 0x1A, 0xC7, 'a', '5'};
    std::uniform_int_distribution<int> code(0, 255);
    std::bernoulli_distribution likely(0.3);
    std::uniform_int_distribution<std::size_t> pick(0, kLikely.size() - 1);
    AnsiText result;
    for (std::size_t i = 0; i < length; ++i) {
      result += static_cast<char>(likely(random_) ? kLikely[pick(random_)] : code(random_));
    }
    return result;
  }

  std::size_t randomLength(std::size_t most) {
    return std::uniform_int_distribution<std::size_t>(1, most)(random_);
  }

  // GoogleTest makes a new fixture for each test, so each starts again from this seed whatever ran
  // before it. A draw that is added or moved changes everything drawn after it in the same test.
  std::mt19937 random_{20240521};
};

TEST_F(CodecProperties, EncodedTextsAreOneLineAndDecodeBack) {
  std::vector<AnsiText> texts = {AnsiText(1, '\0'), AnsiText(3, '\x01'), AnsiText(1, '\xB6'),
                                 ansi("\r\n")};
  AnsiText everyCode;
  for (int code = 0; code <= 255; ++code) everyCode += static_cast<char>(code);
  texts.push_back(everyCode);
  for (int i = 0; i < 300; ++i) texts.push_back(randomText(randomLength(i % 10 == 0 ? 5000 : 40)));
  texts.push_back(randomText(100000));

  for (AnsiText& plain : texts) {
    // A plain text that starts with four escapes would be taken as encoded and would not come
    // back. Changing the first character rules that out; shorter texts, such as the three escapes
    // above, stay as they are.
    if (plain.size() >= 4 && plain[0] == '\x01') plain[0] = 'x';
    const AnsiText key = randomText(randomLength(255));
    SCOPED_TRACE(testing::Message() << "text of " << plain.size() << ", key of " << key.size());

    const AnsiText encoded = codeur(key, plain);
    ASSERT_GE(encoded.size(), 17U);
    EXPECT_EQ(encoded.substr(0, 4), kWrapper);
    EXPECT_EQ(encoded.substr(encoded.size() - 4), kWrapper);
    EXPECT_EQ(std::count_if(encoded.begin(), encoded.end(),
                            [](char c) { return isForbidden(static_cast<unsigned char>(c)); }),
              0);
    // Seventeen is the two wrappers and the nine header characters, and each pair adds one more.
    // With kKey the text "a" takes 1 + 17 + 2 = 20, both pairs being in the header.
    EXPECT_EQ(encoded.size(), plain.size() + 17 + escapePairs(encoded));
    EXPECT_EQ(codeur(key, plain), encoded);
    EXPECT_EQ(codeur(key, encoded), plain);
  }
}

TEST_F(CodecProperties, PlainTextInTheWrapperIsTakenAsEncoded) {
  for (int i = 0; i < 50; ++i) {
    const AnsiText plain = wrapped(randomText(randomLength(60)));
    EXPECT_EQ(codeur(kKey, plain), AnsiText());
  }
}

// The codec written as plainly as it reads, one character at a time, from the layout of the
// stored text, for comparing the codec with.
class PlainCodec {
 public:
  // The key must have 1 to 255 characters: expand reads its first and last, and keeps its length
  // in one byte.
  explicit PlainCodec(const AnsiText& key) : key_(expand(key)) {}

  // The code XORed into the character at position i (from 0) of the header and the text.
  unsigned char stream(std::size_t i) const {
    // Odd positions from 1 up to the expanded key's length, then 1 again.
    return key_[2 * (i % ((key_.size() + 1) / 2))];
  }

  AnsiText encode(const AnsiText& plain) const {
    const AnsiText passed = xorPass(header() + plain);
    AnsiText inner;
    for (const char c : passed) {
      const auto code = static_cast<unsigned char>(c);
      if (code <= 1 || isForbidden(code)) {
        inner += '\x01';
        inner += static_cast<char>(code + 1);
      } else {
        inner += c;
      }
    }
    return wrapped(inner);
  }

  AnsiText decode(const AnsiText& encoded) const {
    // Needed before the subtraction below, which would wrap round for a shorter text. The wrapper
    // itself is not compared, so callers have to pass a wrapped text.
    if (encoded.size() < 8) return {};
    const AnsiText inner = encoded.substr(4, encoded.size() - 8);
    AnsiText unescaped;
    for (std::size_t i = 0; i < inner.size(); ++i) {
      if (inner[i] != '\x01') {
        unescaped += inner[i];
        continue;
      }
      if (i + 1 == inner.size() || inner[i + 1] == '\0') return {};
      unescaped += static_cast<char>(inner[++i] - 1);
    }
    const AnsiText passed = xorPass(unescaped);
    // Fewer than nine characters compare unequal here as well, so the substr after this stays in
    // range. Exactly nine give an empty text, which looks the same as a refusal.
    if (passed.substr(0, 9) != header()) return {};
    return passed.substr(9);
  }

  // XOR with a code that depends only on the position undoes itself, so encoding, decoding and the
  // test that draws its texts after the pass can share this method.
  AnsiText xorPass(const AnsiText& text) const {
    AnsiText passed = text;
    for (std::size_t i = 0; i < passed.size(); ++i)
      passed[i] = static_cast<char>(passed[i] ^ stream(i));
    return passed;
  }

 private:
  // Puts two codes before the key and two after it. As front is length ^ first, front ^ first is
  // the length again, and the same holds at the back. For abc, 62 and then 03 go in front, 60 and
  // 03 behind, so both ends hold the length 3.
  static Codes expand(const AnsiText& key) {
    const auto length = static_cast<unsigned char>(key.size());
    const auto first = static_cast<unsigned char>(key.front());
    const auto last = static_cast<unsigned char>(key.back());
    Codes expanded(key.begin(), key.end());
    const auto front = static_cast<unsigned char>(length ^ first);
    expanded.insert(expanded.begin(), front);
    expanded.insert(expanded.begin(), static_cast<unsigned char>(front ^ first));
    const auto back = static_cast<unsigned char>(length ^ last);
    expanded.push_back(back);
    expanded.push_back(static_cast<unsigned char>(last ^ back));
    return expanded;
  }

  AnsiText header() const {
    // Six digits and the closing zero: the longest key, 255 characters, gives 255 for the last
    // code and 259 for the size, so neither number passes three digits.
    char digits[7];
    std::snprintf(digits, sizeof digits, "%03u%03zu", unsigned{key_.back()}, key_.size());
    return text({key_[0], key_[1], key_[2]}) + ansi(digits);
  }

  Codes key_;
};

// The codec against PlainCodec, over texts of every length up to 300 and some long ones, with
// from none to all of their characters escaped.
class CodecAgainstPlainCodec : public CodecProperties {
 protected:
  std::vector<std::size_t> lengths() const {
    std::vector<std::size_t> lengths;
    for (std::size_t length = 0; length <= 300; ++length) lengths.push_back(length);
    for (const std::size_t length : {1000, 4099, 65536 + 37}) lengths.push_back(length);
    return lengths;
  }

  // Codes from choices, each taken from the first ones with the given chance, else from all.
  AnsiText textOf(std::size_t length, const Codes& likely, double chance) {
    std::bernoulli_distribution takeLikely(chance);
    std::uniform_int_distribution<std::size_t> pick(0, likely.size() - 1);
    std::uniform_int_distribution<int> any(0, 255);
    AnsiText result;
    for (std::size_t i = 0; i < length; ++i) {
      result += static_cast<char>(takeLikely(random_) ? likely[pick(random_)] : any(random_));
    }
    return result;
  }

  double randomChance() { return std::uniform_real_distribution<double>(0, 1)(random_); }
};

TEST_F(CodecAgainstPlainCodec, EncodesAsThePlainCodec) {
  for (const std::size_t length : lengths()) {
    const AnsiText key = randomText(randomLength(255));
    const PlainCodec plainCodec(key);
    // Drawn after the XOR pass, so that the chance is the share of escaped characters.
    AnsiText passed = textOf(length + 9, {0, 1, 10, 13, 26}, randomChance());
    // Undoing the pass gives the plain text whose encoding must show the drawn codes again. The
    // first nine only hold the header's place, so that the rest meets the right stream positions.
    AnsiText plain = plainCodec.xorPass(passed).substr(9);
    if (plain.size() >= 4 && plain[0] == '\x01') plain[0] = 'x';
    SCOPED_TRACE(testing::Message() << "text of " << length << ", key of " << key.size());
    // codeur returns an empty text for an empty one, while PlainCodec::encode would still build a
    // header with nothing after it.
    ASSERT_EQ(codeur(key, plain), plain.empty() ? AnsiText() : plainCodec.encode(plain));
  }
}

TEST_F(CodecAgainstPlainCodec, DecodesAsThePlainCodec) {
  for (const std::size_t length : lengths()) {
    const AnsiText key = randomText(randomLength(255));
    const PlainCodec plainCodec(key);
    const AnsiText header = plainCodec.encode(AnsiText());
    // Runs of escapes of every length, partners of code 0 now and then.
    const double chance = randomChance();
    AnsiText inner = textOf(length, {1, 1, 1, 1, 1, 1, 1, 1, 2, 0}, chance);
    // With many escapes a zero soon follows one and the whole text is refused, so zeros are taken
    // out to let long runs decode. The inner part may then be shorter than the length in the
    // trace.
    if (chance > 0.5 && !inner.empty())
      inner.erase(std::remove(inner.begin(), inner.end(), '\0'), inner.end());
    const AnsiText stored = header.substr(0, header.size() - 4) + inner + kWrapper;
    SCOPED_TRACE(testing::Message() << "inner of " << length << ", key of " << key.size());
    ASSERT_EQ(codeur(key, stored), plainCodec.decode(stored));
  }
}

}  // namespace
}  // namespace vardelo
