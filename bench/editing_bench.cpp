// The card window's everyday steps on a card file of 32,767 cards, headless: a keystroke in
// the search box, a click on a name, and saving a modified card beside writing and syncing
// the same bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "bench/sample_cards.h"
#include "tests/support/headless.h"
#include "tests/support/window_settings.h"
#include "window/card_window.h"

namespace vardelo {
namespace {

// The program on its full card file, past the splash, with the edit password typed.
struct FullWindow {
  test::TemporaryHome home;
  test::Headless h;
  std::unique_ptr<CardWindow> form;

  FullWindow() {
    bench::writeCardFileOf(kMostCards, cardFile());
    form = std::make_unique<CardWindow>(h.app, h.services, test::windowSettings());
    h.clock.attach(*form);
    h.clock.attach(form->aboutWindow());
    form->start();
    h.clock.advance(500);
    form->pass.userEdited(ansi(test::kEditPassword));
  }
  std::string cardFile() const { return home.programFolder() + "/contacts.hat"; }
};

void BM_SearchKeystroke(benchmark::State& state) {
  FullWindow w;
  const AnsiText name(w.form->List2.item(w.form->List2.count() / 2));
  // A prefix found half way down the list, and one that no name has, which reads them all.
  const AnsiText found = name.substr(0, 2), none = ansi("#");
  const AnsiText& typed = state.range(0) ? found : none;
  bool toggle = false;
  for (auto _ : state) {
    w.form->finder.userEdited((toggle = !toggle) ? typed : typed + typed.substr(0, 1));
    benchmark::DoNotOptimize(w.form->Text1.text());
  }
  state.SetLabel(state.range(0) ? "prefix found mid-list" : "no name matches");
}
BENCHMARK(BM_SearchKeystroke)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_ClickOnAName(benchmark::State& state) {
  FullWindow w;
  const int count = w.form->List2.count();
  int at = 0;
  for (auto _ : state) {
    at = (at + 7919) % count;
    w.form->List2.userSelected(at);
    benchmark::DoNotOptimize(w.form->Text2.text());
  }
}
BENCHMARK(BM_ClickOnAName)->Unit(benchmark::kMicrosecond);

// The bytes of the card file written to a file beside it and made durable.
void writeAndSync(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fflush(f);
  ::fsync(::fileno(f));
  std::fclose(f);
}

// Ctrl+M, one field changed, Shift+F4: the card taken out and put back, the whole card file
// written and made durable. Only the save is timed.
void BM_SaveModifiedCard(benchmark::State& state) {
  FullWindow w;
  CardWindow& form = *w.form;
  form.List2.userSelected(form.List2.count() / 3);
  const std::string floorFile = w.home.programFolder() + "/floor.bin";
  using Clock = std::chrono::steady_clock;
  double saves = 0, floor = 0;
  int edits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    form.modify.trigger();
    form.Text3.userEdited(ansi(std::to_string(++edits)));
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    form.savemod.trigger();
    saves += std::chrono::duration<double>(Clock::now() - start).count();
    state.PauseTiming();
    if (form.undo.enabled()) state.SkipWithError("the modification was not saved");
    std::string bytes(std::filesystem::file_size(w.cardFile()), 'x');
    const Clock::time_point floorStart = Clock::now();
    writeAndSync(floorFile, bytes);
    floor += std::chrono::duration<double>(Clock::now() - floorStart).count();
    state.ResumeTiming();
  }
  state.counters["x_floor"] = saves / floor;
}
BENCHMARK(BM_SaveModifiedCard)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
}  // namespace vardelo
