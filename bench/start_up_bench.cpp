// Start-up to the first card shown, with an empty card file and with a full one.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <random>

#include "card/card_file.h"
#include "card/codec.h"
#include "card/field_split.h"
#include "platform/qt/qt_backend.h"
#include "tests/support/headless.h"
#include "window/card_window.h"

namespace vardelo {
namespace {

const AnsiText kKey = ansi("§5");
constexpr int kMostCards = 32767;

AnsiText randomWord(std::mt19937& random, bool arabic) {
  static const AnsiText arabicLetters = ansi("ابتثجحخدذرزسشصضطظعغفقكلمنهوي");
  static const AnsiText latinLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const AnsiText& letters = arabic ? arabicLetters : latinLetters;
  AnsiText word;
  const int length = 3 + static_cast<int>(random() % 8);
  for (int i = 0; i < length; ++i) word += letters[random() % letters.size()];
  return word;
}

// A card file of n cards with names and bodies of the usual sizes, in the program folder.
void writeCardFileOf(int n, const std::string& path) {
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

void BM_StartUpHeadless(benchmark::State& state) {
  const int cards = static_cast<int>(state.range(0));
  test::TemporaryHome home;
  writeCardFileOf(cards, home.programFolder() + "/contacts.hat");
  for (auto _ : state) {
    test::Headless h;
    CardWindow form(h.app, h.services, kKey);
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
    CardWindow form(app, backend.services(), kKey);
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
