// Card files of many cards of the usual sizes, for benchmarks and long tests.
#pragma once

#include <random>
#include <vector>

#include "card/codec.h"
#include "card/field_split.h"
#include "text/ansi_text.h"

namespace vardelo::test {

// A word of 3 to 10 letters, Arabic or Latin.
inline AnsiText randomWord(std::mt19937& random, bool arabic) {
  static const AnsiText arabicLetters = ansi("ابتثجحخدذرزسشصضطظعغفقكلمنهوي");
  static const AnsiText latinLetters = ansi("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  const AnsiText& letters = arabic ? arabicLetters : latinLetters;
  AnsiText word;
  const int length = 3 + static_cast<int>(random() % 8);
  for (int i = 0; i < length; ++i) word += letters[random() % letters.size()];
  return word;
}

// The stored titles and bodies of n cards, two in three Arabic, encoded with the delivered
// key; the same seed gives the same cards.
struct SampleCards {
  std::vector<AnsiText> titles;
  std::vector<AnsiText> bodies;
};

inline SampleCards sampleCards(int n, unsigned seed) {
  static const AnsiText key = ansi("§5");
  std::mt19937 random(seed);
  SampleCards cards;
  for (int i = 0; i < n; ++i) {
    const bool arabic = i % 3 != 0;
    const AnsiText fields[kBodyFieldCount] = {
        randomWord(random, arabic) + ansi("\r\n") + randomWord(random, arabic),
        ansi("0661" + std::to_string(random() % 1000000)),
        ansi("021234567"),
        AnsiText(),
        ansi("021765432"),
        randomWord(random, false) + ansi("@example.org"),
        AnsiText(),
        ansi("www.") + randomWord(random, false) + ansi(".org"),
        randomWord(random, arabic)};
    cards.titles.push_back(
        codeur(key, randomWord(random, arabic) + ' ' + randomWord(random, arabic)));
    cards.bodies.push_back(codeur(key, joinBody(fields)));
  }
  return cards;
}

}  // namespace vardelo::test
