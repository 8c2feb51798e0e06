// Encoding and decoding card text beside copying the same bytes: a card body and 1 MiB with
// codeur, and 64 MiB streamed in blocks, as vardelo-cards codec streams it, beside copying
// the same blocks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "card/codec.h"

namespace vardelo {
namespace {

constexpr std::size_t kCardBody = 200;
constexpr std::size_t kMebibyte = 1 << 20;

// Card-like text: Arabic words in Windows-1256, Latin words, phone numbers, line breaks and
// body separators.
AnsiText mixedText(std::size_t size) {
  static const AnsiText text = [] {
    const std::vector<std::string> pieces = {"\xE3\xCD\xE3\xCF ",
                                             "\xDA\xE1\xED ",
                                             "\xC7\xE1\xD1\xC8\xC7\xD8 ",
                                             "Rabat ",
                                             "contact@example.ma ",
                                             "0661234567 ",
                                             "+212 537 70 12 34 ",
                                             "\r\n",
                                             "\xB6"};
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    AnsiText result;
    while (result.size() < kMebibyte) result += AnsiView::fromBytes(pieces[pick(random)]);
    return result;
  }();
  return text.substr(0, size);
}

const AnsiText kKey = AnsiText::fromBytes(
    "\xA7"
    "5");

void setBytes(benchmark::State& state) {
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void Memcpy(benchmark::State& state) {
  const AnsiText text = mixedText(static_cast<std::size_t>(state.range(0)));
  std::vector<char> copy(text.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), text.data(), text.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  setBytes(state);
}

void Encode(benchmark::State& state) {
  const AnsiText text = mixedText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(codeur(kKey, text));
  setBytes(state);
}

void Decode(benchmark::State& state) {
  const AnsiText encoded = codeur(kKey, mixedText(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(codeur(kKey, encoded));
  setBytes(state);
}

BENCHMARK(Memcpy)->Arg(kCardBody)->Arg(kMebibyte);
BENCHMARK(Encode)->Arg(kCardBody)->Arg(kMebibyte);
BENCHMARK(Decode)->Arg(kCardBody)->Arg(kMebibyte);

constexpr std::size_t kStreamed = 64 * kMebibyte;
constexpr std::size_t kStreamBlock = 128 * 1024;

// 64 MiB of card-like text: the mixed text over and over.
const AnsiText& longText() {
  static const AnsiText text = [] {
    AnsiText result;
    result.reserve(kStreamed);
    while (result.size() < kStreamed) result += mixedText(kMebibyte);
    return result;
  }();
  return text;
}

// Each block of the text copied into a buffer of one block: the floor of streaming it.
void BlockCopy(benchmark::State& state) {
  const AnsiText& text = longText();
  std::vector<char> block(kStreamBlock);
  for (auto _ : state) {
    for (std::size_t at = 0; at < text.size(); at += kStreamBlock) {
      const std::size_t size = std::min(kStreamBlock, text.size() - at);
      std::memcpy(block.data(), text.data() + at, size);
      benchmark::DoNotOptimize(block.data());
      benchmark::ClobberMemory();
    }
  }
  setBytes(state);
}

// The text through a new stream, block by block, each block's output into one buffer.
void streamThrough(benchmark::State& state, const AnsiText& text,
                   const std::function<CodecStream()>& newStream) {
  std::vector<char> output(newStream().maxOutputSize(kStreamBlock));
  for (auto _ : state) {
    CodecStream codec = newStream();
    for (std::size_t at = 0; at < text.size(); at += kStreamBlock) {
      char* end = output.data();
      benchmark::DoNotOptimize(
          codec.put(std::string_view(text.bytes()).substr(at, kStreamBlock), end));
    }
    char* end = output.data();
    if (!codec.finish(end).ok()) state.SkipWithError("the stream failed");
  }
  setBytes(state);
}

void StreamEncode(benchmark::State& state) {
  streamThrough(state, longText(), [] { return CodecStream::encoding(kKey); });
}

void StreamDecode(benchmark::State& state) {
  static const AnsiText encoded = codeur(kKey, longText());
  streamThrough(state, encoded, [] { return CodecStream::decoding(kKey, encoded.size()); });
}

BENCHMARK(BlockCopy)->Arg(kStreamed)->Unit(benchmark::kMillisecond);
BENCHMARK(StreamEncode)->Arg(kStreamed)->Unit(benchmark::kMillisecond);
BENCHMARK(StreamDecode)->Arg(kStreamed)->Unit(benchmark::kMillisecond);

// The floor that each benchmark is reported beside.
std::string floorOf(const std::string& name) {
  return name.rfind("Stream", 0) == 0 ? "BlockCopy" : "Memcpy";
}

// Shows the runs as usual, then each codec run's time as a multiple of copying the same bytes.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With repetitions, the median stands for the benchmark; it is reported after the runs.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      times_[run.run_name.str()] = run.GetAdjustedRealTime();
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [name, time] : times_) {
      const std::string size = name.substr(name.find('/'));
      const std::string floor = floorOf(name);
      const auto copy = times_.find(floor + size);
      if (name.rfind(floor, 0) == 0 || copy == times_.end()) continue;
      GetOutputStream() << name << ": " << time / copy->second << " x " << floor << "\n";
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace
}  // namespace vardelo

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  vardelo::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
