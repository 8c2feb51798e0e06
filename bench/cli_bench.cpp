// vardelo-cards as a whole process on a card file of 32,767 cards, output into a pipe: dump
// beside cat of the same file, find beside dump, and export and import of the same cards as
// ratios to dump's wall time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/sample_cards.h"
#include "tests/support/headless.h"

namespace vardelo {
namespace {

// What one run of a program cost, its output read from a pipe and thrown away.
struct RunCost {
  double wallSeconds;
  double cpuSeconds;
};

// The run must end with status 0, or up to mostStatus: an import names the cards it leaves out
// (the sample's names repeat now and then) on standard error, which is thrown away.
RunCost runReadingItsOutput(std::vector<std::string> args, int mostStatus = 0) {
  int pipe[2];
  if (::pipe(pipe) != 0) std::abort();
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // Spawned without copying this process, so that only the program's own start is counted.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe[0]);
  posix_spawn_file_actions_addclose(&actions, pipe[1]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  char chunk[1 << 16];
  while (::read(pipe[0], chunk, sizeof chunk) > 0) {
  }
  ::close(pipe[0]);
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) > mostStatus) std::abort();
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return {wall, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

// Runs two commands in turn, as many times as the benchmark asks, on the sample card file
// of 32,767 cards (FILE in their arguments); sets each one's milliseconds and the ratios of
// the first's wall and processor time to the second's.
void measureBeside(benchmark::State& state, std::vector<std::string> first,
                   std::vector<std::string> second, const std::string& firstName,
                   const std::string& secondName) {
  test::TemporaryHome home;
  const std::string file = home.programFolder() + "/contacts.hat";
  bench::writeCardFileOf(kMostCards, file);
  for (std::vector<std::string>* args : {&first, &second})
    std::replace(args->begin(), args->end(), std::string("FILE"), file);
  RunCost a{}, b{};
  for (auto _ : state) {
    const RunCost x = runReadingItsOutput(first);
    const RunCost y = runReadingItsOutput(second);
    a.wallSeconds += x.wallSeconds;
    a.cpuSeconds += x.cpuSeconds;
    b.wallSeconds += y.wallSeconds;
    b.cpuSeconds += y.cpuSeconds;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["x_wall"] = a.wallSeconds / b.wallSeconds;
  state.counters["x_cpu"] = a.cpuSeconds / b.cpuSeconds;
  state.counters[firstName + "_ms"] = 1e3 * a.wallSeconds / runs;
  state.counters[secondName + "_ms"] = 1e3 * b.wallSeconds / runs;
}

void BM_DumpAgainstCat(benchmark::State& state) {
  measureBeside(state, {VARDELO_CARDS, "dump", "FILE"}, {"cat", "FILE"}, "dump", "cat");
}
BENCHMARK(BM_DumpAgainstCat)->Iterations(20)->Unit(benchmark::kMillisecond);

// A text found in a few cards (marks and all), and one found in every card (the first digits
// of each mobile number, in Arabic-Indic digits): the search alone, then with the printing.
void BM_FindAgainstDump(benchmark::State& state, const char* text) {
  measureBeside(state, {VARDELO_CARDS, "find", "FILE", text}, {VARDELO_CARDS, "dump", "FILE"},
                "find", "dump");
}
BENCHMARK_CAPTURE(BM_FindAgainstDump, few_cards, "سَلام")
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindAgainstDump, every_card, "٠٦٦١")
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

void BM_InterchangeAgainstDump(benchmark::State& state) {
  test::TemporaryHome home;
  const std::string file = home.programFolder() + "/contacts.hat";
  const std::string vcards = home.root() + "/contacts.vcf";
  const std::string csv = home.root() + "/contacts.csv";
  const std::string imported = home.programFolder() + "/imported.hat";
  bench::writeCardFileOf(kMostCards, file);
  runReadingItsOutput({VARDELO_CARDS, "export", file, "--format", "vcard", "-o", vcards});
  runReadingItsOutput({VARDELO_CARDS, "export", file, "--format", "csv", "-o", csv});
  double dump = 0, exportVCard = 0, importVCard = 0, importCsv = 0;
  // Each import makes the card file anew.
  const auto importOf = [&](const std::string& format, const std::string& in) {
    std::remove(imported.c_str());
    return runReadingItsOutput({VARDELO_CARDS, "import", imported, "--format", format, in}, 1)
        .wallSeconds;
  };
  for (auto _ : state) {
    dump += runReadingItsOutput({VARDELO_CARDS, "dump", file}).wallSeconds;
    exportVCard +=
        runReadingItsOutput({VARDELO_CARDS, "export", file, "--format", "vcard"}).wallSeconds;
    importVCard += importOf("vcard", vcards);
    importCsv += importOf("csv", csv);
  }
  state.counters["x_export_vcard"] = exportVCard / dump;
  state.counters["x_import_vcard"] = importVCard / dump;
  state.counters["x_import_csv"] = importCsv / dump;
  state.counters["dump_ms"] = 1e3 * dump / static_cast<double>(state.iterations());
}
BENCHMARK(BM_InterchangeAgainstDump)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vardelo
