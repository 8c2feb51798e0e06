// Fitting contacts into cards, each text held by the code page as it is: the faithful forms
// beside appendFromUtf8, which takes only such texts, and a whole contact made a card beside
// its texts taken and its name and body encoded, the least any import does.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/sample_cards.h"
#include "card/card_import.h"
#include "text/faithful_form.h"

namespace vardelo {
namespace {

const AnsiText kKey = ansi("§5");

const std::vector<ReadContact>& sampleContacts() {
  static const std::vector<ReadContact> contacts = [] {
    const test::SampleCards cards = test::sampleCards(1000, 7);
    std::vector<ReadContact> read(cards.titles.size());
    for (size_t i = 0; i < read.size(); ++i) {
      const Card card = Card::decoded(kKey, cards.titles[i], cards.bodies[i]);
      for (size_t t = 0; t < kCardTextCount; ++t) read[i].texts[t] = toUtf8(card.texts[t]);
    }
    return read;
  }();
  return contacts;
}

void FaithfulFormOfHeldTexts(benchmark::State& state) {
  AnsiText out;
  UnkeptCharacters unkept;
  bench::measureAgainst(
      state,
      [&] {
        for (const ReadContact& contact : sampleContacts()) {
          for (const std::string& text : contact.texts) {
            out.clear();
            appendFaithfulUtf8(text, out, unkept);
            benchmark::DoNotOptimize(out.data());
          }
        }
      },
      [&] {
        for (const ReadContact& contact : sampleContacts()) {
          for (const std::string& text : contact.texts) {
            out.clear();
            benchmark::DoNotOptimize(appendFromUtf8(text, out));
          }
        }
      });
}

void PrepareContacts(benchmark::State& state) {
  CardList cards(kKey);
  const CardImport import(kKey, cards);
  const CodecKey key(kKey);
  bench::measureAgainst(
      state,
      [&] {
        for (const ReadContact& contact : sampleContacts())
          benchmark::DoNotOptimize(import.prepare(contact));
      },
      [&] {
        for (const ReadContact& contact : sampleContacts()) {
          AnsiText name, body;
          appendFromUtf8(contact.texts[0], name);
          for (size_t t = 1; t < kCardTextCount; ++t) {
            appendFromUtf8(contact.texts[t], body);
            body += kBodySeparator;
          }
          benchmark::DoNotOptimize(codeurOrUnchanged(key, name));
          benchmark::DoNotOptimize(codeurOrUnchanged(key, body));
        }
      });
}

BENCHMARK(FaithfulFormOfHeldTexts);
BENCHMARK(PrepareContacts);

}  // namespace
}  // namespace vardelo
