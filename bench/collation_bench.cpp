// Sorting the name list of a full card file: the quick order of ListBox::setItems beside the
// same sort done with one ICU sort key per name, as the list did it before.
#include <benchmark/benchmark.h>
#include <unicode/coll.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/sample_cards.h"
#include "card/codec.h"
#include "controls/application.h"
#include "controls/list_box.h"
#include "controls/window.h"
#include "text/collation.h"

namespace vardelo {
namespace {

// The names of a full card file, two in three Arabic, as the name list gets them.
const std::vector<AnsiText>& names() {
  static const std::vector<AnsiText> decoded = [] {
    const test::SampleCards cards = test::sampleCards(kMostCards, 42);
    std::vector<AnsiText> titles;
    for (const AnsiText& stored : cards.titles)
      titles.push_back(decodedOrUnchanged(ansi("§5"), stored));
    return titles;
  }();
  return decoded;
}

// The floor: one ICU sort key per name, then a sort on the keys.
std::vector<AnsiView> sortedByIcuKeys(const Collation& order, const std::vector<AnsiText>& texts) {
  const std::vector<AnsiView> views(texts.begin(), texts.end());
  return order.sortedByKeys(views);
}

void BM_SortByIcuKeys(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(sortedByIcuKeys(Collation::instance(), names()));
  state.counters["names"] = static_cast<double>(names().size());
}
BENCHMARK(BM_SortByIcuKeys)->Unit(benchmark::kMillisecond);

// A load of the name list, once the shared collation has met the names' pairs of letters.
void BM_SetItems(benchmark::State& state) {
  Application app;
  Window w(app, "w");
  ListBox list(&w, "List2", true);
  list.setItems(names());
  if (list.items() != sortedByIcuKeys(Collation::instance(), names()))
    state.SkipWithError("not ICU's order");
  bench::measureAgainst(
      state,
      [&] {
        list.setItems(names());
        benchmark::DoNotOptimize(list.items().data());
      },
      [&] { benchmark::DoNotOptimize(sortedByIcuKeys(Collation::instance(), names())); });
  state.counters["names"] = static_cast<double>(names().size());
}
BENCHMARK(BM_SetItems)->Unit(benchmark::kMillisecond);

// The same with a share, in thousandths, of names holding a character only ICU can place
// (a "½"), up to where the quick sort hands the whole list to ICU's sort keys.
void BM_SetItemsWithNamesOnlyIcuPlaces(benchmark::State& state) {
  std::vector<AnsiText> texts = names();
  for (size_t i = 0; i < texts.size(); ++i)
    if (i * 7919 % 1000 < static_cast<size_t>(state.range(0))) texts[i] += ansi("½");
  Application app;
  Window w(app, "w");
  ListBox list(&w, "List2", true);
  list.setItems(texts);
  if (list.items() != sortedByIcuKeys(Collation::instance(), texts))
    state.SkipWithError("not ICU's order");
  bench::measureAgainst(
      state,
      [&] {
        list.setItems(texts);
        benchmark::DoNotOptimize(list.items().data());
      },
      [&] { benchmark::DoNotOptimize(sortedByIcuKeys(Collation::instance(), texts)); });
}
BENCHMARK(BM_SetItemsWithNamesOnlyIcuPlaces)
    ->Arg(1)
    ->Arg(10)
    ->Arg(60)
    ->Arg(70)
    ->Unit(benchmark::kMillisecond);

// The first load after start: a new collation builds its table and asks ICU about every pair
// of neighbours in the names, beside a new collation sorting by ICU sort keys.
void BM_FirstSort(benchmark::State& state) {
  bench::measureAgainst(
      state,
      [&] {
        const Collation fresh;
        const std::vector<AnsiView> texts(names().begin(), names().end());
        benchmark::DoNotOptimize(fresh.sorted(texts));
      },
      [&] {
        const Collation fresh;
        benchmark::DoNotOptimize(sortedByIcuKeys(fresh, names()));
      });
}
BENCHMARK(BM_FirstSort)->Unit(benchmark::kMillisecond);

// Building the collation with its table, beside building ICU's collator alone.
void BM_BuildCollation(benchmark::State& state) {
  bench::measureAgainst(
      state, [] { benchmark::DoNotOptimize(std::make_unique<Collation>()); },
      [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> collator(
            icu::Collator::createInstance(icu::Locale("ar"), status));
        collator->setStrength(icu::Collator::SECONDARY);
        benchmark::DoNotOptimize(collator.get());
      });
}
BENCHMARK(BM_BuildCollation)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vardelo
