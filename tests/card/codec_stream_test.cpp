// CodecStream against codeur: the same texts cut into blocks in every way give what codeur
// gives for the whole text.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "card/codec.h"

namespace vardelo {
namespace {

const AnsiText kWrapper(4, '\x01');
constexpr char kGuard = '\x5A';
// Bytes past the maxOutputSize bytes that a block is given, which put must leave alone.
constexpr std::size_t kGuardLength = 64;

// How a text is cut: the size of each next block, given how much of the text is left.
using Cutter = std::function<std::size_t(std::size_t left)>;

// What a stream gives for the text cut by cut, or "" when it gives no result, as codeur does.
// Checks on the way that each block stays within maxOutputSize and that a stream that failed
// keeps failing.
AnsiText streamed(const AnsiText& key, AnsiView text, const Cutter& cut) {
  CodecStream codec =
      isWrapped(text) ? CodecStream::decoding(key, text.size()) : CodecStream::encoding(key);
  AnsiText result;
  bool failed = false;
  // Each block, and at last finish, written into maxOutputSize bytes followed by a guard.
  const auto work = [&](std::size_t blockSize, const std::function<Status(char*&)>& write) {
    std::vector<char> output(codec.maxOutputSize(blockSize) + kGuardLength, kGuard);
    char* end = output.data();
    const Status written = write(end);
    EXPECT_TRUE(
        std::all_of(output.end() - kGuardLength, output.end(), [](char c) { return c == kGuard; }))
        << "a block of " << blockSize << " wrote past maxOutputSize";
    if (failed) {
      EXPECT_FALSE(written.ok()) << "a failed stream went on";
    }
    failed = failed || !written.ok();
    if (!failed)
      result += AnsiView::fromBytes(
          std::string_view(output.data(), static_cast<size_t>(end - output.data())));
  };
  for (std::size_t at = 0; at < text.size();) {
    const std::string_view block = text.bytes().substr(at, cut(text.size() - at));
    work(block.size(), [&](char*& out) { return codec.put(block, out); });
    at += block.size();
  }
  work(0, [&](char*& out) { return codec.finish(out); });
  return failed ? AnsiText() : result;
}

Cutter blocksOf(std::size_t size) {
  return [size](std::size_t) { return size; };
}

// Blocks of random sizes from none to most characters.
Cutter randomBlocks(std::mt19937& random, std::size_t most) {
  return [&random, most](std::size_t) {
    return std::uniform_int_distribution<std::size_t>(0, most)(random);
  };
}

class CodecStreamTest : public testing::Test {
 protected:
  // Codes among which the escapes, the codes escaped and the wrapper's come often.
  AnsiText randomText(std::size_t length, double likelyShare = 0.3) {
    static const std::vector<unsigned char> kLikely = {0, 1, 1, 1, 10, 13, 26, 2, 0xB6, 'a'};
    std::bernoulli_distribution likely(likelyShare);
    std::uniform_int_distribution<std::size_t> pick(0, kLikely.size() - 1);
    std::uniform_int_distribution<int> any(0, 255);
    AnsiText text;
    for (std::size_t i = 0; i < length; ++i)
      text += static_cast<char>(likely(random_) ? kLikely[pick(random_)] : any(random_));
    return text;
  }

  std::size_t upTo(std::size_t most) {
    return std::uniform_int_distribution<std::size_t>(0, most)(random_);
  }

  AnsiText randomKey() { return randomText(1 + upTo(kLongestCodecKey - 1)); }

  // Plain texts, texts in the wrapper that decode, and ones that do not, in the ways a stored
  // text goes wrong; each with its key.
  std::vector<std::pair<AnsiText, AnsiText>> keysAndTexts() {
    std::vector<std::pair<AnsiText, AnsiText>> cases;
    std::vector<std::size_t> lengths;
    for (std::size_t length = 1; length <= 200; ++length) lengths.push_back(length);
    for (int i = 0; i < 8; ++i) lengths.push_back(1000 + upTo(70000));
    for (const std::size_t length : lengths) {
      const AnsiText key = randomKey();
      const AnsiText plain = randomText(length, std::uniform_real_distribution<>(0, 1)(random_));
      const AnsiText encoded = codeur(key, plain);
      cases.emplace_back(key, plain);
      if (encoded.empty()) continue;  // a plain text in the wrapper, not encoded
      cases.emplace_back(key, encoded);
      // A character changed, lost or added somewhere in the stored text.
      AnsiText damaged = encoded;
      const std::size_t at = upTo(damaged.size() - 1);
      switch (length % 3) {
        case 0:
          damaged[at] = randomText(1)[0];
          break;
        case 1:
          damaged.erase(at, 1);
          break;
        default:
          damaged.insert(at, randomText(1));
          break;
      }
      cases.emplace_back(key, damaged);
      // An escape before code 0, which only decoding in the middle of the text finds.
      AnsiText badPartner = encoded.substr(0, encoded.size() - 4);
      badPartner.insert(badPartner.size() - upTo(std::min<std::size_t>(length, 40)),
                        AnsiText::fromBytes(std::string_view("\x01\0", 2)));
      cases.emplace_back(key, badPartner + kWrapper);
      // Its last stored character lost, so that it may end in a lone escape; and another key.
      cases.emplace_back(key, encoded.substr(0, encoded.size() - 5) + kWrapper);
      cases.emplace_back(randomKey(), encoded);
      // A plain text that only begins as a wrapped one.
      cases.emplace_back(key, kWrapper + plain);
    }
    // The longest results, for maxOutputSize: every code escaped after the XOR pass. The key "§5"
    // XORs the codes of a text with 0x02, 0xA7 and 0x37 in turn.
    const AnsiText key = AnsiText::fromBytes("\xA7\x35");
    const unsigned char escaped[] = {0, 1, 10, 13, 26};
    const unsigned char stream[] = {0x02, 0xA7, 0x37};
    for (const std::size_t length : {1, 2, 3, 100, 5000}) {
      AnsiText plain;
      for (std::size_t i = 0; i < length; ++i)
        plain += static_cast<char>(escaped[upTo(4)] ^ stream[i % 3]);
      const AnsiText encoded = codeur(key, plain);
      EXPECT_EQ(encoded.size(), 4 + 11 + 2 * length + 4) << "not every code is escaped";
      cases.emplace_back(key, plain);
      cases.emplace_back(key, encoded);
    }
    return cases;
  }

  std::mt19937 random_{20250203};
};

TEST_F(CodecStreamTest, GivesWhatCodeurGivesForAnyBlocks) {
  const std::vector<std::size_t> sizes = {1, 2, 3, 5, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 4096};
  for (const auto& [key, text] : keysAndTexts()) {
    const AnsiText whole = codeur(key, text);
    SCOPED_TRACE(testing::Message() << "text of " << text.size() << ", wrapped " << isWrapped(text)
                                    << ", key of " << key.size());
    for (const std::size_t size : sizes)
      ASSERT_EQ(streamed(key, text, blocksOf(size)), whole) << "blocks of " << size;
    ASSERT_EQ(streamed(key, text, randomBlocks(random_, 70)), whole);
  }
}

// Two blocks, cut at every place: in either wrapper, in the header, between an escape and its
// partner.
TEST_F(CodecStreamTest, GivesWhatCodeurGivesCutAnywhere) {
  for (int i = 0; i < 30; ++i) {
    const AnsiText key = randomKey();
    const AnsiText plain = randomText(1 + upTo(150), 0.8);
    const AnsiText encoded = codeur(key, plain);
    for (const AnsiText& text :
         {plain, encoded, encoded.substr(0, encoded.size() - 5) + kWrapper}) {
      const AnsiText whole = codeur(key, text);
      for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        bool first = true;
        const Cutter atCut = [&](std::size_t left) {
          return std::exchange(first, false) ? cut : left;
        };
        ASSERT_EQ(streamed(key, text, atCut), whole) << "cut at " << cut << " of " << text.size();
      }
    }
  }
}

TEST_F(CodecStreamTest, DecodingTakesOnlyTheWholeTextOfItsSize) {
  const AnsiText key = ansi("k");
  const AnsiText encoded = codeur(key, ansi("a text long enough to be cut"));
  ASSERT_FALSE(encoded.empty());
  AnsiText output(encoded.size() + 64, '\0');
  char* out = output.data();

  CodecStream cutShort = CodecStream::decoding(key, encoded.size() + 1);
  ASSERT_TRUE(cutShort.put(encoded.bytes(), out).ok());
  EXPECT_FALSE(cutShort.finish(out).ok());

  out = output.data();
  CodecStream tooLong = CodecStream::decoding(key, encoded.size() - 1);
  EXPECT_FALSE(tooLong.put(encoded.bytes(), out).ok());

  // The wrapper is checked where the size puts it.
  out = output.data();
  CodecStream sizedWrong = CodecStream::decoding(key, encoded.size() + 4);
  ASSERT_TRUE(sizedWrong.put(encoded.bytes(), out).ok());
  out = output.data();
  EXPECT_FALSE(sizedWrong.put("abcd", out).ok());
}

// As codeur refuses them: an empty text, and keys that are empty or too long.
TEST_F(CodecStreamTest, WhatCodeurRefusesGivesNoResult) {
  const AnsiText encoded = codeur(ansi("k"), ansi("text"));
  const std::pair<AnsiText, AnsiText> refused[] = {
      {ansi("k"), AnsiText()},
      {AnsiText(), ansi("text")},
      {AnsiText(kLongestCodecKey + 1, 'k'), ansi("text")},
      {AnsiText(), encoded},
      {AnsiText(kLongestCodecKey + 1, 'k'), encoded},
  };
  for (const auto& [key, text] : refused) {
    ASSERT_EQ(codeur(key, text), AnsiText());
    EXPECT_EQ(streamed(key, text, blocksOf(1)), AnsiText())
        << "key of " << key.size() << ", text of " << text.size();
  }
}

}  // namespace
}  // namespace vardelo
