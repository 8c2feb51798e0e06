// The sync with a CardDAV server (Radicale on the loopback), beside the floor of the same
// work on that server:
// - a sync with nothing changed, beside one PROPFIND of the collection's entity tags;
// - the first sync up, beside uploading the same vCards as one file (a PUT of the whole
//   collection, which Radicale takes).
// VARDELO_SYNC_BENCH_CARDS sets how many cards (32767 unless said; the first sync up of that
// many takes Radicale hours, since it looks through every member for a new one's UID, so
// BM_FirstSyncUp runs on the smaller counts it is given as arguments).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/sample_cards.h"
#include "card/card_list.h"
#include "carddav/card_sync.h"
#include "carddav/card_vcard.h"
#include "carddav/http_session.h"
#include "tests/support/headless.h"
#include "tests/support/radicale_server.h"

namespace vardelo {
namespace {

const CodecKey kKey(ansi("§5"));

int cardsToSync() {
  const char* given = std::getenv("VARDELO_SYNC_BENCH_CARDS");
  return given ? std::atoi(given) : kMostCards;
}

double secondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The vCards of a card file as one text, each with a UID of its own.
std::string vCardsOf(const AnsiText& path) {
  CardList cards(kKey);
  cards.load(path);
  std::string all;
  for (size_t i = 0; i < cards.size(); ++i)
    all += vCardOf(cards.card(i), newUid(), VCardVersion::V3);
  return all;
}

// A request on the server with the user's password, through the sync's own HTTP.
long send(const test::RadicaleServer& server, std::string_view method, const std::string& url,
          std::vector<std::string> headers, std::string_view body) {
  HttpSession http(server.user(), server.password());
  HttpResponse response;
  if (const Status sent = http.send(
          {.method = method, .url = url, .headers = std::move(headers), .body = body}, response);
      !sent.ok())
    return 0;
  return response.code;
}

long putWhole(const test::RadicaleServer& server, const std::string& vCards) {
  return send(server, "PUT", server.addressBookUrl(), {"Content-Type: text/vcard"}, vCards);
}

SyncReport syncWith(const test::RadicaleServer& server, const AnsiText& file) {
  return syncCardFile({.cardFile = file,
                       .url = server.addressBookUrl(),
                       .user = server.user(),
                       .password = server.password(),
                       .key = kKey});
}

void BM_SyncWithNothingChanged(benchmark::State& state) {
  test::TemporaryHome home;
  test::RadicaleServer server;
  const AnsiText file = ansi(home.root() + "/cards.hat");
  bench::writeCardFileOf(cardsToSync(), toUtf8(file));
  // The server holds the same cards, put there whole, and a first sync finds them alike.
  if (putWhole(server, vCardsOf(file)) / 100 != 2) state.SkipWithError("the upload failed");
  const SyncReport first = syncWith(server, file);
  if (!first.status.ok()) state.SkipWithError(first.status.reason().c_str());
  double syncSeconds = 0, floorSeconds = 0;
  for (auto _ : state) {
    syncSeconds += secondsOf([&] {
      const SyncReport report = syncWith(server, file);
      if (report.sent + report.received != 0) state.SkipWithError("the sync changed something");
    });
    floorSeconds += secondsOf([&] {
      send(server, "PROPFIND", server.addressBookUrl(),
           {"Depth: 1", "Content-Type: application/xml"},
           "<?xml version=\"1.0\"?><d:propfind xmlns:d=\"DAV:\"><d:prop><d:getetag/></d:prop>"
           "</d:propfind>");
    });
  }
  state.counters["sync_s"] = syncSeconds / static_cast<double>(state.iterations());
  state.counters["propfind_s"] = floorSeconds / static_cast<double>(state.iterations());
  state.counters["x_floor"] = syncSeconds / floorSeconds;
}
BENCHMARK(BM_SyncWithNothingChanged)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_FirstSyncUp(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  double syncSeconds = 0, floorSeconds = 0;
  for (auto _ : state) {
    test::TemporaryHome home;
    const AnsiText file = ansi(home.root() + "/cards.hat");
    bench::writeCardFileOf(n, toUtf8(file));
    {
      test::RadicaleServer server;
      const std::string vCards = vCardsOf(file);
      floorSeconds += secondsOf([&] { putWhole(server, vCards); });
    }
    test::RadicaleServer server;
    syncSeconds += secondsOf([&] {
      if (!syncWith(server, file).status.ok()) state.SkipWithError("the sync failed");
    });
  }
  state.counters["sync_s"] = syncSeconds / static_cast<double>(state.iterations());
  state.counters["upload_s"] = floorSeconds / static_cast<double>(state.iterations());
  state.counters["x_floor"] = syncSeconds / floorSeconds;
}
BENCHMARK(BM_FirstSyncUp)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace vardelo
