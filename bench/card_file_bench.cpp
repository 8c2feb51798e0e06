// Reading and writing a card file of 32,767 cards, beside the floor of the same work: one
// fread or fwrite of a buffer of the file's bytes. The x_floor counter is the ratio.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/sample_cards.h"
#include "card/card_file.h"
#include "card/codec.h"
#include "card/field_split.h"
#include "text/ansi_text.h"

namespace vardelo {
namespace {

// Times readCardFile and writeCardFile on one generated card file, each against plain stdio work
// on the same number of bytes. The sample is built once, on first use, and shared by all the
// benchmarks, which only read it. Writing is set beside two floors, one that leaves the bytes with
// the system and one that waits for the disk, so the cost of durability can be told from the cost
// of the format.
constexpr int kCards = 32767;

// Cards with Arabic and Latin names and bodies of typical length, encoded with the codec.
struct Sample {
  std::string folder;
  std::string cardFile;
  // Target of the write floors, apart from cardFile so that the file the read benchmarks use stays
  // as it was built.
  std::string bytesFile;
  std::vector<AnsiText> titles;
  std::vector<AnsiText> bodies;
  // The card file's exact contents: their size sets the read floor's buffer, and the write floors
  // write them out.
  std::string bytes;

  Sample() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vardelo-bench-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so it needs a writable string.
    folder = ::mkdtemp(pattern.data());
    cardFile = folder + "/cards.hat";
    bytesFile = folder + "/bytes.bin";
    const AnsiText key = ansi("§5");
    const AnsiText letters = ansi("ابتثجحخدذرزسشصضطظعغفقكلمنهويabcdefghij ");
    // The fixed seed gives the same cards on each run of a build, so timings can be compared.
    std::mt19937 random(1);
    const auto word = [&](size_t length) {
      AnsiText w;
      for (size_t i = 0; i < length; ++i) w += letters[random() % letters.size()];
      return w;
    };
    for (int i = 0; i < kCards; ++i) {
      // Nine fields per card, two of them empty. The first has a line break inside it: 40 letters,
      // CR LF and 20 letters make 62 characters.
      std::vector<AnsiText> fields{word(40) + ansi("\r\n") + word(20),
                                   ansi("0550 12 34 56"),
                                   ansi("021 00 00 00"),
                                   AnsiText(),
                                   ansi("021 11 11 11"),
                                   word(10) + ansi("@mail.dz"),
                                   AnsiText(),
                                   ansi("www.site.dz"),
                                   word(30)};
      // Titles vary from 8 to 27 letters, as random() % 20 gives 0 to 19. Title and body are
      // encoded separately, and the same index in both lists belongs to one card.
      titles.push_back(codeur(key, word(8 + random() % 20)));
      bodies.push_back(codeur(key, joinBody(fields)));
    }
    // The code being measured also makes the sample, so a failed write ends the program rather
    // than letting the benchmarks time a bad file.
    if (!writeCardFile(ansi(cardFile), titles, bodies).ok()) std::abort();
    std::FILE* f = std::fopen(cardFile.c_str(), "rb");
    bytes.resize(static_cast<size_t>(std::filesystem::file_size(cardFile)));
    std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  ~Sample() { std::filesystem::remove_all(folder); }
};

const Sample& sample() {
  // Built at the first call and destroyed at normal exit, which removes the folder with everything
  // the benchmarks wrote there.
  static const Sample s;
  return s;
}

void readBytesFloor() {
  const Sample& s = sample();
  std::FILE* f = std::fopen(s.cardFile.c_str(), "rb");
  std::string buffer(s.bytes.size(), '\0');
  // DoNotOptimize keeps the result in use, since nothing else looks at what was read.
  benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), f));
  std::fclose(f);
}

void writeBytesFloor() {
  const Sample& s = sample();
  std::FILE* f = std::fopen(s.bytesFile.c_str(), "wb");
  std::fwrite(s.bytes.data(), 1, s.bytes.size(), f);
  // Closing hands stdio's remaining bytes to the system but does not wait for the disk.
  std::fclose(f);
}

// The same bytes made durable as the card file is: flushed to the disk before closing.
void writeBytesSyncedFloor() {
  const Sample& s = sample();
  std::FILE* f = std::fopen(s.bytesFile.c_str(), "wb");
  std::fwrite(s.bytes.data(), 1, s.bytes.size(), f);
  // fsync covers only what the system already has, so stdio's own buffer must be emptied first;
  // otherwise its tail would be written by fclose, after the sync.
  std::fflush(f);
  ::fsync(::fileno(f));
  std::fclose(f);
}

// Also counts the bytes of the card file for each run.
template <typename Work, typename Floor>
void measureAgainst(benchmark::State& state, Work work, Floor floor) {
  bench::measureAgainst(state, work, floor);
  // Set after the measuring call, when iterations() has counted the runs.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sample().bytes.size()));
}

void BM_ReadCardFile(benchmark::State& state) {
  const Sample& s = sample();
  measureAgainst(
      state, [&] { benchmark::DoNotOptimize(readCardFile(ansi(s.cardFile))); }, readBytesFloor);
}
BENCHMARK(BM_ReadCardFile)->Unit(benchmark::kMillisecond);

void BM_ReadBytesFloor(benchmark::State& state) {
  for (auto _ : state) readBytesFloor();
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sample().bytes.size()));
}
BENCHMARK(BM_ReadBytesFloor)->Unit(benchmark::kMillisecond);

void BM_WriteCardFile(benchmark::State& state) {
  const Sample& s = sample();
  // A file of its own, so cards.hat is not replaced under the read benchmarks. The path is made
  // outside the timed work.
  const AnsiText target = ansi(s.folder + "/written.hat");
  measureAgainst(
      state, [&] { benchmark::DoNotOptimize(writeCardFile(target, s.titles, s.bodies)); },
      writeBytesFloor);
}
BENCHMARK(BM_WriteCardFile)->Unit(benchmark::kMillisecond);

// Same work as BM_WriteCardFile; only the floor differs, so that waiting for the disk counts on
// both sides of the ratio.
void BM_WriteCardFileAgainstSyncedBytes(benchmark::State& state) {
  const Sample& s = sample();
  const AnsiText target = ansi(s.folder + "/written.hat");
  measureAgainst(
      state, [&] { benchmark::DoNotOptimize(writeCardFile(target, s.titles, s.bodies)); },
      writeBytesSyncedFloor);
}
BENCHMARK(BM_WriteCardFileAgainstSyncedBytes)->Unit(benchmark::kMillisecond);

void BM_WriteBytesFloor(benchmark::State& state) {
  for (auto _ : state) writeBytesFloor();
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sample().bytes.size()));
}
BENCHMARK(BM_WriteBytesFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vardelo
