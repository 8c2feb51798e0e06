// Start-up to the first card shown, with an empty card file, a full one, and one whose only
// card has a name of megabytes.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/minimal_qt_window.h"
#include "bench/sample_cards.h"
#include "card/card_list.h"
#include "controls/qt/qt_backend.h"
#include "tests/support/headless.h"
#include "tests/support/window_settings.h"
#include "window/card_window.h"

namespace vardelo {
namespace {

using bench::writeCardFileOf;
using bench::writeLongNameCardFile;

// One start on the headless backend, up to the first card shown. False when there are cards
// and none was shown.
bool startHeadless(bool cards) {
  test::Headless h;
  CardWindow form(h.app, h.services, test::windowSettings());
  h.clock.attach(form);
  h.clock.attach(form.aboutWindow());
  form.start();
  h.clock.advance(500);  // the splash's tick shows the card window and its first card
  benchmark::DoNotOptimize(form.Text1.text());
  return !cards || !form.Text1.text().empty();
}

void BM_StartUpHeadless(benchmark::State& state) {
  const int cards = static_cast<int>(state.range(0));
  test::TemporaryHome home;
  writeCardFileOf(cards, home.programFolder() + "/contacts.hat");
  for (auto _ : state)
    if (!startHeadless(cards > 0)) state.SkipWithError("no card shown");
  state.counters["cards"] = cards;
}
BENCHMARK(BM_StartUpHeadless)->Arg(0)->Arg(kMostCards)->Unit(benchmark::kMillisecond);

// A name of 1, 2 and 4 MB: each step of the start is to cost in proportion to the name's
// bytes, which the bytes per second and the fitted complexity show.
constexpr std::int64_t kLongNameMegabytes = 1 << 20;
void longNames(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(2)
      ->Range(kLongNameMegabytes, 4 * kLongNameMegabytes)
      ->Complexity(benchmark::oN)
      ->Unit(benchmark::kMillisecond);
}

// Reading the card file and decoding its names, without a window.
void BM_LoadLongName(benchmark::State& state) {
  test::TemporaryHome home;
  const std::string path = home.programFolder() + "/contacts.hat";
  writeLongNameCardFile(static_cast<size_t>(state.range(0)), path);
  for (auto _ : state) {
    CardList cards(test::windowSettings().codecKey);
    cards.load(ansi(path));
    if (cards.size() != 1 || cards.unopened()) state.SkipWithError("the card was not read");
    benchmark::DoNotOptimize(cards.names());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadLongName)->Apply(longNames);

void BM_StartUpHeadlessLongName(benchmark::State& state) {
  test::TemporaryHome home;
  writeLongNameCardFile(static_cast<size_t>(state.range(0)),
                        home.programFolder() + "/contacts.hat");
  for (auto _ : state)
    if (!startHeadless(true)) state.SkipWithError("no card shown");
  state.SetBytesProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StartUpHeadlessLongName)->Apply(longNames);

// One start as the program makes it, in a running Qt application: the backend, the windows,
// the first card shown and painted. False when there are cards and none was shown.
bool startWithWidgets(int cards) {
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
  QApplication::processEvents();
  return cards == 0 || !form.Text1.text().empty();
}

// The same with real widgets on Qt's offscreen platform, up to the first card painted.
void BM_StartUpQt(benchmark::State& state) {
  const int cards = static_cast<int>(state.range(0));
  test::TemporaryHome home;
  writeCardFileOf(cards, home.programFolder() + "/contacts.hat");
  for (auto _ : state)
    if (!startWithWidgets(cards)) state.SkipWithError("no card shown");
  state.counters["cards"] = cards;
}
BENCHMARK(BM_StartUpQt)->Arg(0)->Arg(kMostCards)->Unit(benchmark::kMillisecond);

// The same with a name of megabytes, which the name list and the name field show.
void BM_StartUpQtLongName(benchmark::State& state) {
  test::TemporaryHome home;
  writeLongNameCardFile(static_cast<size_t>(state.range(0)),
                        home.programFolder() + "/contacts.hat");
  for (auto _ : state)
    if (!startWithWidgets(1)) state.SkipWithError("no card shown");
  state.SetBytesProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StartUpQtLongName)->Apply(longNames);

// What one whole start of the program costs, as the system counts it: a process of its own
// makes the Qt application, the backend and the windows, shows the first card, paints and
// ends; its processor time (user and system) and its peak memory come back.
struct ProcessCost {
  double cpuMilliseconds;
  double peakMegabytes;
};

// One start in this process, the Qt application made first. The exit status says whether a
// card was shown where there are cards.
int startOnce(int argc, char** argv, int cards) {
  QApplication qt(argc, argv);
  return startWithWidgets(cards) ? 0 : 1;
}

constexpr const char* kOneStart = "--one-start";

ProcessCost startInAProcess(int cards) {
  const pid_t child = ::fork();
  if (child == 0) {
    std::string count = std::to_string(cards);
    char* argv[] = {const_cast<char*>("vardelo"), const_cast<char*>(kOneStart), count.data(),
                    nullptr};
    ::execv("/proc/self/exe", argv);
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return {ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_maxrss / 1024.0};
}

// A start on 32,767 cards beside a start on an empty card file, in turn: the ratios of their
// processor time and peak memory.
void BM_StartUpProcessFullAgainstEmpty(benchmark::State& state) {
  test::TemporaryHome emptyHome;
  writeCardFileOf(0, emptyHome.programFolder() + "/contacts.hat");
  test::TemporaryHome fullHome;
  writeCardFileOf(kMostCards, fullHome.programFolder() + "/contacts.hat");
  const auto inHome = [](const test::TemporaryHome& home) {
    setenv("XDG_CONFIG_HOME", (home.root() + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home.root() + "/data").c_str(), 1);
  };
  double emptyCpu = 0, fullCpu = 0, emptyMemory = 0, fullMemory = 0;
  for (auto _ : state) {
    inHome(emptyHome);
    const ProcessCost empty = startInAProcess(0);
    inHome(fullHome);
    const ProcessCost full = startInAProcess(kMostCards);
    emptyCpu += empty.cpuMilliseconds;
    fullCpu += full.cpuMilliseconds;
    emptyMemory = std::max(emptyMemory, empty.peakMegabytes);
    fullMemory = std::max(fullMemory, full.peakMegabytes);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["empty_cpu_ms"] = emptyCpu / runs;
  state.counters["full_cpu_ms"] = fullCpu / runs;
  state.counters["x_cpu"] = fullCpu / emptyCpu;
  state.counters["empty_peak_MB"] = emptyMemory;
  state.counters["full_peak_MB"] = fullMemory;
  state.counters["x_memory"] = fullMemory / emptyMemory;
}
BENCHMARK(BM_StartUpProcessFullAgainstEmpty)->Iterations(10)->Unit(benchmark::kMillisecond);

// The floor of the empty start: a window of plain Qt widgets with the same controls, shown
// in a process of its own, counted as a start is.
constexpr const char* kMinimalWindow = "--minimal-window";

int showMinimalWindowOnce(int argc, char** argv) {
  QApplication qt(argc, argv);
  bench::showMinimalQtWindow();
  return 0;
}

// This program run again in a process of its own with these arguments, which must end well:
// its processor time (user and system) and its peak memory.
ProcessCost costOfAProcess(std::vector<std::string> arguments) {
  const pid_t child = ::fork();
  if (child == 0) {
    std::vector<char*> argv{const_cast<char*>("vardelo")};
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv("/proc/self/exe", argv.data());
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return {ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_maxrss / 1024.0};
}

// A start on an empty card file beside the minimal window, in turn: how many times the
// processor time and the peak memory of the floor the start takes.
void BM_EmptyStartAgainstMinimalQt(benchmark::State& state) {
  test::TemporaryHome home;
  writeCardFileOf(0, home.programFolder() + "/contacts.hat");
  setenv("XDG_CONFIG_HOME", (home.root() + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home.root() + "/data").c_str(), 1);
  double emptyCpu = 0, minimalCpu = 0, emptyMemory = 0, minimalMemory = 0;
  for (auto _ : state) {
    const ProcessCost empty = costOfAProcess({kOneStart, "0"});
    const ProcessCost minimal = costOfAProcess({kMinimalWindow});
    emptyCpu += empty.cpuMilliseconds;
    minimalCpu += minimal.cpuMilliseconds;
    emptyMemory = std::max(emptyMemory, empty.peakMegabytes);
    minimalMemory = std::max(minimalMemory, minimal.peakMegabytes);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["empty_cpu_ms"] = emptyCpu / runs;
  state.counters["minimal_cpu_ms"] = minimalCpu / runs;
  state.counters["x_cpu"] = emptyCpu / minimalCpu;
  state.counters["empty_peak_MB"] = emptyMemory;
  state.counters["minimal_peak_MB"] = minimalMemory;
  state.counters["x_memory"] = emptyMemory / minimalMemory;
}
BENCHMARK(BM_EmptyStartAgainstMinimalQt)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vardelo

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc == 3 && std::string(argv[1]) == vardelo::kOneStart)
    return vardelo::startOnce(argc, argv, std::atoi(argv[2]));
  if (argc == 2 && std::string(argv[1]) == vardelo::kMinimalWindow)
    return vardelo::showMinimalWindowOnce(argc, argv);
  QApplication qt(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
