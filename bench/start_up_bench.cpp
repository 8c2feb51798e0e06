// Start-up to the first card shown, with an empty card file, a full one, and one whose only
// card has a name of megabytes.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench/minimal_qt_window.h"
#include "bench/sample_cards.h"
#include "card/card_list.h"
#include "controls/qt/qt_backend.h"
#include "system/process_memory.h"
#include "tests/support/headless.h"
#include "tests/support/window_settings.h"
#include "window/card_window.h"

namespace vardelo {
namespace {

using bench::writeCardFileOf;
using bench::writeLongNameCardFile;

double nowMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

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

// What the start does on its own thread while the splash shows, for a full card file: the
// read with the check of every line and the names decoded, then their sort.
void BM_LoadAndSortFull(benchmark::State& state) {
  test::TemporaryHome home;
  const std::string path = home.programFolder() + "/contacts.hat";
  writeCardFileOf(kMostCards, path);
  double loading = 0, sorting = 0;
  for (auto _ : state) {
    const double start = nowMilliseconds();
    CardList cards(test::windowSettings().codecKey);
    cards.load(ansi(path));
    const double loaded = nowMilliseconds();
    benchmark::DoNotOptimize(ListBox::sort(cards.names(), cards.namesHolder()));
    sorting += nowMilliseconds() - loaded;
    loading += loaded - start;
  }
  state.counters["load_ms"] = loading / static_cast<double>(state.iterations());
  state.counters["sort_ms"] = sorting / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoadAndSortFull)->Unit(benchmark::kMillisecond);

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

// What one whole start of the program costs, as a person meets it: a process of its own
// makes the Qt application, the backend and the windows, and runs the event loop with the
// splash's own timer; when the card window's first card has been painted and the program has
// nothing left to do, it tells how long the first card took from the moment the process was
// made, and the processor time (every thread's, user and system) and the peak memory spent
// until then.
// Of the processor time, a good part goes to the system handing out the pages the process
// touches for the first time (newPages), whose cost differs greatly from one machine to
// another.
struct ProcessCost {
  double firstCardMilliseconds;
  double cpuMilliseconds;
  double peakMegabytes;
  double newPages;
};

// The peak memory of this process so far, from the system's own count.
double peakMegabytes() {
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

double milliseconds(const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; }

// The processor time of this process so far, and the pages it was handed.
std::array<double, 2> cpuSoFar() {
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  return {milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime),
          static_cast<double>(usage.ru_minflt)};
}

// Watches the name field: its first paint is the first card shown. The first time the event
// loop is about to wait after it, the start is over.
class FirstCardWatch : public QObject {
 public:
  FirstCardWatch(QWidget* field, int reportTo) : reportTo_(reportTo) {
    field->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && firstCard_ == 0) {
      firstCard_ = nowMilliseconds();
      connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
              &FirstCardWatch::idle);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void idle() {
    const auto [cpu, pages] = cpuSoFar();
    const double costs[] = {firstCard_, cpu, peakMegabytes(), pages};
    if (::write(reportTo_, costs, sizeof costs) != sizeof costs) ::_exit(2);
    ::_exit(0);  // as it is when idle: what ending costs is not the start's
  }

  int reportTo_;
  double firstCard_ = 0;
};

// One start in this process, reported on the descriptor reportTo.
int startOnce(int argc, char** argv, int reportTo) {
  reuseFreedMemory();
  QApplication qt(argc, argv);
  Application app;
  QtBackend backend(app);
  CardWindow form(app, backend.services(), test::windowSettings());
  backend.attach(form);
  backend.attach(form.aboutWindow());
  const FirstCardWatch watch(backend.widget(form.Text1), reportTo);
  form.start();
  return QApplication::exec();
}

constexpr const char* kOneStart = "--one-start";

// A start in a process of its own, in the home whose settings and data folders are given;
// mode names what starts, the program unless told, and cardFile what the minimal window
// shows, if anything.
ProcessCost startInAProcess(const test::TemporaryHome& home, const char* mode = kOneStart,
                            std::string cardFile = {}) {
  int report[2];
  if (::pipe(report) != 0) std::abort();
  const double made = nowMilliseconds();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    ::setenv("XDG_CONFIG_HOME", (home.root() + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home.root() + "/data").c_str(), 1);
    std::string to = std::to_string(report[1]);
    char* argv[] = {const_cast<char*>("vardelo"), const_cast<char*>(mode), to.data(),
                    cardFile.empty() ? nullptr : cardFile.data(), nullptr};
    ::execv("/proc/self/exe", argv);
    ::_exit(127);
  }
  ::close(report[1]);
  double costs[4] = {};
  const bool told = ::read(report[0], costs, sizeof costs) == sizeof costs;
  ::close(report[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!told || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
  return {costs[0] - made, costs[1], costs[2], costs[3]};
}

// Medians: a start now and then delayed by the machine says nothing of the program.
double median(std::vector<ProcessCost> runs, double ProcessCost::*of) {
  std::sort(runs.begin(), runs.end(),
            [&](const ProcessCost& a, const ProcessCost& b) { return a.*of < b.*of; });
  return runs[runs.size() / 2].*of;
}

// A start on 32,767 cards beside a start on an empty card file, in turn: the ratios of the
// time to the first card, of the processor time until idle and of the peak memory.
void BM_StartUpProcessFullAgainstEmpty(benchmark::State& state) {
  test::TemporaryHome emptyHome;
  writeCardFileOf(0, emptyHome.programFolder() + "/contacts.hat");
  test::TemporaryHome fullHome;
  writeCardFileOf(kMostCards, fullHome.programFolder() + "/contacts.hat");
  std::vector<ProcessCost> empty, full;
  for (auto _ : state) {
    empty.push_back(startInAProcess(emptyHome));
    full.push_back(startInAProcess(fullHome));
  }
  const auto ratio = [&](const char* name, double ProcessCost::*of) {
    const double e = median(empty, of), f = median(full, of);
    state.counters[std::string("empty_") + name] = e;
    state.counters[std::string("full_") + name] = f;
    state.counters[std::string("x_") + name] = f / e;
  };
  ratio("first_card_ms", &ProcessCost::firstCardMilliseconds);
  ratio("cpu_ms", &ProcessCost::cpuMilliseconds);
  ratio("peak_MB", &ProcessCost::peakMegabytes);
  ratio("new_pages", &ProcessCost::newPages);
}
BENCHMARK(BM_StartUpProcessFullAgainstEmpty)->Iterations(11)->Unit(benchmark::kMillisecond);

// The floor of the empty start: the same windows of plain Qt widgets, shown in a process of
// their own as the program is, the card window half a second after the splash, and reported
// as a start is, once the first card is painted and Qt is idle.
constexpr const char* kMinimalWindow = "--minimal-window";

// With a card file, the window shows its cards, encoded with the key the program starts with.
int showMinimalWindowOnce(int argc, char** argv, int reportTo, const char* cardFile) {
  QApplication qt(argc, argv);
  std::optional<bench::CardFileToShow> cards;
  if (cardFile) cards = bench::CardFileToShow{ansi(cardFile), test::windowSettings().codecKey};
  bench::MinimalQtWindow window(std::move(cards));
  const FirstCardWatch watch(&window.nameField(), reportTo);
  window.show();
  return QApplication::exec();
}

// A start on an empty card file beside the minimal window, in turn: how many times the
// floor's processor time and peak memory the start takes.
void BM_EmptyStartAgainstMinimalQt(benchmark::State& state) {
  test::TemporaryHome home;
  writeCardFileOf(0, home.programFolder() + "/contacts.hat");
  std::vector<ProcessCost> empty, minimal;
  for (auto _ : state) {
    empty.push_back(startInAProcess(home));
    minimal.push_back(startInAProcess(home, kMinimalWindow));
  }
  const auto ratio = [&](const char* name, const char* times, double ProcessCost::*of) {
    const double e = median(empty, of), m = median(minimal, of);
    state.counters[std::string("empty_") + name] = e;
    state.counters[std::string("minimal_") + name] = m;
    state.counters[times] = e / m;
  };
  ratio("cpu_ms", "x_cpu", &ProcessCost::cpuMilliseconds);
  ratio("peak_MB", "x_memory", &ProcessCost::peakMegabytes);
}
BENCHMARK(BM_EmptyStartAgainstMinimalQt)->Iterations(21)->Unit(benchmark::kMillisecond);

// The floor of what 32,767 cards add to the start: the minimal window on the same card file
// only reads it, decodes and sorts the names, lists them and shows the first card, which any
// program showing them must do. The program and the floor each start on an empty and on the
// full card file, the four in turn so that a slow spell of the machine falls on all; what the
// full file adds to each, as a ratio and in milliseconds of processor time, is how far the
// program's growth stands above what cannot be avoided.
void BM_FullStartAgainstLeanFloor(benchmark::State& state) {
  test::TemporaryHome emptyHome;
  const std::string emptyFile = emptyHome.programFolder() + "/contacts.hat";
  writeCardFileOf(0, emptyFile);
  test::TemporaryHome fullHome;
  const std::string fullFile = fullHome.programFolder() + "/contacts.hat";
  writeCardFileOf(kMostCards, fullFile);
  std::vector<ProcessCost> empty, full, floorEmpty, floorFull;
  for (auto _ : state) {
    empty.push_back(startInAProcess(emptyHome));
    full.push_back(startInAProcess(fullHome));
    floorEmpty.push_back(startInAProcess(emptyHome, kMinimalWindow, emptyFile));
    floorFull.push_back(startInAProcess(fullHome, kMinimalWindow, fullFile));
  }
  // What the full file adds: the ratios of the medians, and their differences.
  const auto growth = [&](const std::string& who, const std::vector<ProcessCost>& onEmpty,
                          const std::vector<ProcessCost>& onFull) {
    const double cpuEmpty = median(onEmpty, &ProcessCost::cpuMilliseconds);
    const double cpuFull = median(onFull, &ProcessCost::cpuMilliseconds);
    const double peakEmpty = median(onEmpty, &ProcessCost::peakMegabytes);
    const double peakFull = median(onFull, &ProcessCost::peakMegabytes);
    state.counters[who + "_x_cpu"] = cpuFull / cpuEmpty;
    state.counters[who + "_extra_new_pages"] =
        median(onFull, &ProcessCost::newPages) - median(onEmpty, &ProcessCost::newPages);
    state.counters[who + "_x_peak"] = peakFull / peakEmpty;
    state.counters[who + "_extra_cpu_ms"] = cpuFull - cpuEmpty;
    state.counters[who + "_extra_peak_MB"] = peakFull - peakEmpty;
    return cpuFull - cpuEmpty;
  };
  const double programExtra = growth("program", empty, full);
  const double floorExtra = growth("floor", floorEmpty, floorFull);
  state.counters["x_extra_cpu"] = programExtra / floorExtra;
}
BENCHMARK(BM_FullStartAgainstLeanFloor)->Iterations(11)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vardelo

int main(int argc, char** argv) {
  // Offscreen unless told otherwise: a whole start on a desktop runs the same processes there.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc == 3 && std::string(argv[1]) == vardelo::kOneStart)
    return vardelo::startOnce(argc, argv, std::atoi(argv[2]));
  if ((argc == 3 || argc == 4) && std::string(argv[1]) == vardelo::kMinimalWindow)
    return vardelo::showMinimalWindowOnce(argc, argv, std::atoi(argv[2]),
                                          argc == 4 ? argv[3] : nullptr);
  // The card files the benchmarks start on, for a whole start of the program itself.
  if (argc == 4 && std::string(argv[1]) == "--write-card-file") {
    vardelo::bench::writeCardFileOf(std::atoi(argv[2]), argv[3]);
    return 0;
  }
  QApplication qt(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
