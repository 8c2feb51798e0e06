// Start-up to the first card shown, with an empty card file and with a full one.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include "bench/sample_cards.h"
#include "platform/qt/qt_backend.h"
#include "tests/support/headless.h"
#include "tests/support/window_settings.h"
#include "window/card_window.h"

namespace vardelo {
namespace {

using bench::writeCardFileOf;

void BM_StartUpHeadless(benchmark::State& state) {
  const int cards = static_cast<int>(state.range(0));
  test::TemporaryHome home;
  writeCardFileOf(cards, home.programFolder() + "/contacts.hat");
  for (auto _ : state) {
    test::Headless h;
    CardWindow form(h.app, h.services, test::windowSettings());
    h.clock.attach(form);
    h.clock.attach(form.aboutWindow());
    form.start();
    h.clock.advance(500);  // the splash's tick shows the card window and its first card
    benchmark::DoNotOptimize(form.Text1.text());
    if (cards > 0 && form.Text1.text().empty()) state.SkipWithError("no card shown");
  }
  state.counters["cards"] = cards;
}
BENCHMARK(BM_StartUpHeadless)->Arg(0)->Arg(kMostCards)->Unit(benchmark::kMillisecond);

// The same with real widgets on Qt's offscreen platform, up to the first card painted.
void BM_StartUpQt(benchmark::State& state) {
  const int cards = static_cast<int>(state.range(0));
  test::TemporaryHome home;
  writeCardFileOf(cards, home.programFolder() + "/contacts.hat");
  for (auto _ : state) {
    Application app;
    QtBackend backend(app);
    CardWindow form(app, backend.services(), test::windowSettings());
    backend.attach(form);
    backend.attach(form.aboutWindow());
    form.start();
    QApplication::processEvents();
    form.aboutWindow().Timer1.tick();  // the splash's first tick, without waiting for it
    QApplication::processEvents();
    backend.widget(form.Text1)->repaint();
    backend.widget(form.List2)->repaint();
    if (cards > 0 && form.Text1.text().empty()) state.SkipWithError("no card shown");
  }
  state.counters["cards"] = cards;
}
BENCHMARK(BM_StartUpQt)->Arg(0)->Arg(kMostCards)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vardelo

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
