// vardelo-cards as a whole process on a card file of 32,767 cards, output into a pipe: dump
// beside cat of the same file, find beside dump, export and import of the same cards as
// ratios to dump's wall time, and the import of a phone's export beside dump of its cards.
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
#include <random>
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

// A word of 3 to 10 letters in UTF-8, Arabic or Latin; with persian, the Arabic yeh and kaf
// are written as Persian ones, which the import turns back.
std::string randomUtf8Word(std::mt19937& random, bool arabic, bool persian) {
  static const std::vector<std::string> arabicLetters = {
      "ا", "ب", "ت", "ث", "ج", "ح", "خ", "د", "ذ", "ر", "ز", "س", "ش", "ص",
      "ض", "ط", "ظ", "ع", "غ", "ف", "ق", "ك", "ل", "م", "ن", "ه", "و", "ي"};
  std::string word;
  const int length = 3 + static_cast<int>(random() % 8);
  for (int i = 0; i < length; ++i) {
    if (!arabic) {
      word += static_cast<char>('a' + random() % 26);
      continue;
    }
    const std::string& letter = arabicLetters[random() % arabicLetters.size()];
    word += !persian ? letter : letter == "ي" ? "ی" : letter == "ك" ? "ک" : letter;
  }
  return word;
}

// Quoted-printable as phones write it: every octet outside printable ASCII as =XX, lines
// broken softly before 76 characters, never inside an =XX.
std::string quotedPrintable(const std::string& text) {
  std::string out;
  size_t line = 0;
  for (const char c : text) {
    const auto octet = static_cast<unsigned char>(c);
    char piece[4];
    const bool plain = octet >= 0x20 && octet < 0x7F && octet != '=';
    std::snprintf(piece, sizeof piece, plain ? "%c" : "=%02X", octet);
    const size_t length = plain ? 1 : 3;
    if (line + length > 73) {
      out += "=\r\n";
      line = 0;
    }
    out += piece;
    line += length;
  }
  return out;
}

// The vCard 2.1 file of n contacts that a phone exports, names two in three Arabic, each text
// in quoted-printable UTF-8. With foreign, the numbers are in Arabic-Indic digits and the
// Arabic names have Persian letters: characters outside the code page, which the import folds.
std::string phoneVCards(int n, bool foreign) {
  std::mt19937 random(7);
  const auto digits = [foreign](const std::string& number) {
    static const char* const arabicIndic[] = {"٠", "١", "٢", "٣", "٤", "٥", "٦", "٧", "٨", "٩"};
    std::string written;
    for (const char c : number)
      written += foreign && c >= '0' && c <= '9' ? arabicIndic[c - '0'] : std::string(1, c);
    return written;
  };
  const auto qp = [](const std::string& text) {
    return ";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" + quotedPrintable(text) + "\r\n";
  };
  std::string file;
  for (int i = 0; i < n; ++i) {
    const bool arabic = i % 3 != 0;
    const std::string given = randomUtf8Word(random, arabic, foreign);
    const std::string family = randomUtf8Word(random, arabic, foreign);
    file += "BEGIN:VCARD\r\nVERSION:2.1\r\n";
    file += "N" + qp(family + ";" + given + ";;;");
    file += "FN" + qp(given + " " + family);
    file += "TEL;CELL:" + digits("0661 " + std::to_string(100000 + random() % 900000)) + "\r\n";
    file += "TEL;HOME:" + digits("021 23 45 67") + "\r\n";
    file += "EMAIL;HOME:" + randomUtf8Word(random, false, false) + "@example.org\r\n";
    file += "NOTE" + qp(randomUtf8Word(random, arabic, foreign) + "\r\n" +
                        randomUtf8Word(random, arabic, foreign));
    file += "ADR;HOME" + qp(";;" + randomUtf8Word(random, arabic, foreign) + ";" +
                            randomUtf8Word(random, arabic, foreign) + ";;;");
    file += "END:VCARD\r\n";
  }
  return file;
}

// The import of a phone's export of 32,767 contacts, each run into a new card file, beside
// dump of the cards it made; then the same contacts with characters to fold.
void BM_PhoneImportAgainstDump(benchmark::State& state) {
  test::TemporaryHome home;
  const std::string plain = home.root() + "/phone.vcf";
  const std::string foreign = home.root() + "/foreign.vcf";
  const std::string imported = home.programFolder() + "/imported.hat";
  test::writeBytes(plain, phoneVCards(kMostCards, false));
  test::writeBytes(foreign, phoneVCards(kMostCards, true));
  const auto importOf = [&](const std::string& in) {
    std::remove(imported.c_str());
    return runReadingItsOutput({VARDELO_CARDS, "import", imported, "--format", "vcard", in}, 1)
        .wallSeconds;
  };
  double importPlain = 0, importForeign = 0, dump = 0;
  for (auto _ : state) {
    importForeign += importOf(foreign);
    importPlain += importOf(plain);
    dump += runReadingItsOutput({VARDELO_CARDS, "dump", imported}).wallSeconds;
  }
  state.counters["x_import_dump"] = importPlain / dump;
  state.counters["x_folding_dump"] = importForeign / dump;
  state.counters["x_folding_plain"] = importForeign / importPlain;
  state.counters["import_ms"] = 1e3 * importPlain / static_cast<double>(state.iterations());
  state.counters["dump_ms"] = 1e3 * dump / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhoneImportAgainstDump)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vardelo
