// What the benchmarks share: card files of typical cards, and timing beside a floor.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "card/card.h"
#include "card/card_file.h"
#include "tests/support/sample_cards.h"

namespace vardelo::bench {

// A card file of n cards with names and bodies of the usual sizes, two in three Arabic.
inline void writeCardFileOf(int n, const std::string& path) {
  const test::SampleCards cards = test::sampleCards(n, 42);
  if (const Status written = writeCardFile(ansi(path), cards.titles, cards.bodies); !written.ok()) {
    std::fprintf(stderr, "cannot write the sample card file %s: %s\n", path.c_str(),
                 written.reason().c_str());
    std::exit(1);
  }
}

// A card file of one card whose name has this many characters, Arabic and Latin, as the
// program stores it with the delivered codec key.
inline void writeLongNameCardFile(size_t characters, const std::string& path) {
  const AnsiText part = ansi("محمد بن أحمد Karim ");
  Card card;
  card[CardText::Name].reserve(characters + part.size());
  while (card.name().size() < characters) card[CardText::Name].append(part);
  card[CardText::Name].resize(characters);
  card[CardText::Mobile] = ansi("0555 12 34 56");
  const StoredCard stored = card.encoded(ansi("§5"));
  const std::vector<AnsiText> titles{stored.title}, bodies{stored.body};
  if (const Status written = writeCardFile(ansi(path), titles, bodies); !written.ok()) {
    std::fprintf(stderr, "cannot write the card file %s: %s\n", path.c_str(),
                 written.reason().c_str());
    std::exit(1);
  }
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
