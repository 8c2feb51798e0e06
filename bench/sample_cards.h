// What the benchmarks share: card files of typical cards, and timing beside a floor.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "card/card.h"
#include "card/card_file.h"
#include "card/codec.h"
#include "card/field_split.h"

namespace vardelo::bench {

inline const AnsiText kKey = ansi("§5");

inline AnsiText randomWord(std::mt19937& random, bool arabic) {
  static const AnsiText arabicLetters = ansi("ابتثجحخدذرزسشصضطظعغفقكلمنهوي");
  static const AnsiText latinLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const AnsiText& letters = arabic ? arabicLetters : latinLetters;
  AnsiText word;
  const int length = 3 + static_cast<int>(random() % 8);
  for (int i = 0; i < length; ++i) word += letters[random() % letters.size()];
  return word;
}

// A card file of n cards with names and bodies of the usual sizes, two in three Arabic.
inline void writeCardFileOf(int n, const std::string& path) {
  std::mt19937 random(42);
  std::vector<AnsiText> titles, bodies;
  for (int i = 0; i < n; ++i) {
    const bool arabic = i % 3 != 0;
    titles.push_back(codeur(kKey, randomWord(random, arabic) + " " + randomWord(random, arabic)));
    AnsiText fields[kBodyFieldCount] = {
        randomWord(random, arabic) + "\r\n" + randomWord(random, arabic),
        "0661234567",
        "021234567",
        "",
        "021765432",
        randomWord(random, false) + "@example.org",
        "",
        "www." + randomWord(random, false) + ".org",
        randomWord(random, arabic)};
    bodies.push_back(codeur(kKey, joinBody(fields)));
  }
  writeCardFile(path, titles, bodies);
}

// Times the benchmark's own loop, then the floor as many times, and sets their ratio as
// the counter x_floor.
template <typename Work, typename Floor>
void measureAgainst(benchmark::State& state, Work work, Floor floor) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  for (auto _ : state) work();
  const double ours = std::chrono::duration<double>(Clock::now() - start).count();
  const Clock::time_point floorStart = Clock::now();
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) floor();
  const double floorTime = std::chrono::duration<double>(Clock::now() - floorStart).count();
  state.counters["x_floor"] = ours / floorTime;
}

}  // namespace vardelo::bench
