// A program that writes a full card file over and over is killed at random moments, as a
// crash would stop it: the card file must always be one whole version, and no temporary file
// may outlive the next write. What the killed process wrote stays in the system's cache, so
// this says nothing of a power cut, which power_cut_test.cpp covers.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "card/card_file.h"
#include "card/codec.h"
#include "card/field_split.h"
#include "tests/support/failing_file_host.h"
#include "tests/support/headless.h"
#include "tests/support/sample_cards.h"
#include "tests/support/status.h"

namespace vardelo {
namespace {

constexpr int kCards = 32767;
constexpr int kDefaultKills = 100;
constexpr unsigned kSeed = 20240611;

// The titles and bodies of a card file, and the bytes it holds once written.
struct Version {
  std::vector<AnsiText> titles;
  std::vector<AnsiText> bodies;
  std::string bytes;
};

// A full card file of cards with names and bodies of the usual sizes, each name and body
// encoded as the program stores them.
Version versionFrom(unsigned seed) {
  test::SampleCards cards = test::sampleCards(kCards, seed);
  Version version{std::move(cards.titles), std::move(cards.bodies), {}};
  for (size_t i = 0; i < version.titles.size(); ++i)
    version.bytes += version.titles[i].bytes() + "\r\n" + version.bodies[i].bytes() + "\r\n";
  return version;
}

std::vector<std::string> temporariesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".vardelo-")) names.push_back(name);
  }
  return names;
}

int killsAsked() {
  const char* asked = std::getenv("VARDELO_CRASH_KILLS");
  return asked != nullptr ? std::atoi(asked) : kDefaultKills;
}

// A writer in a process of its own: it writes the first version, says so and waits for the
// word to go on, then writes the second and the first in turn until it is killed. Its host
// makes the new files with or without a name, as the test's does.
class Writer {
 public:
  Writer(const std::string& path, const Version& first, const Version& second) {
    int ready[2], go[2];
    if (::pipe(ready) != 0 || ::pipe(go) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::close(ready[0]);
      ::close(go[1]);
      const Version* versions[] = {&first, &second};
      for (unsigned k = 0;; ++k) {
        const Version& v = *versions[k % 2];
        if (!writeCardFile(ansi(path), v.titles, v.bodies).ok()) ::_exit(1);
        char word = 0;
        if (k == 0 && (::write(ready[1], "w", 1) != 1 || ::read(go[0], &word, 1) != 1)) ::_exit(2);
      }
    }
    ::close(ready[1]);
    ::close(go[0]);
    ready_ = ready[0];
    go_ = go[1];
  }
  ~Writer() {
    ::close(ready_);
    ::close(go_);
  }
  // Whether the first version was written.
  bool wroteFirst() {
    char word = 0;
    return ::read(ready_, &word, 1) == 1;
  }
  // Lets it go on, then kills it after the delay; true when it was still running then.
  bool goOnAndKillAfter(std::chrono::microseconds delay) {
    if (::write(go_, "g", 1) != 1) return false;
    std::this_thread::sleep_for(delay);
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  pid_t pid_;
  int ready_;
  int go_;
};

// Kills a writer the number of times asked, each time after a random delay within one
// write, and checks what each kill left.
void killWritersAtRandom(bool unnamed) {
  test::FailingFileHost host;
  if (!unnamed) host.refuseUnnamedFiles();
  const test::FileHostScope scope(host);
  const int kills = killsAsked();
  const Version a = versionFrom(1), b = versionFrom(2);
  ASSERT_NE(a.bytes, b.bytes);
  test::TemporaryHome home;
  const std::string folder = home.root() + "/cards";
  std::filesystem::create_directory(folder);
  const std::string path = folder + "/cards.hat";

  // How long one write takes here: the longest of a few.
  std::chrono::microseconds oneWrite{0};
  for (int i = 0; i < 3; ++i) {
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(test::succeeded(writeCardFile(ansi(path), a.titles, a.bodies)));
    oneWrite = std::max(oneWrite, std::chrono::duration_cast<std::chrono::microseconds>(
                                      std::chrono::steady_clock::now() - start));
  }

  std::mt19937 random(kSeed);
  std::uniform_int_distribution<long long> delay(0, oneWrite.count());
  int leftA = 0, leftB = 0, leftTemporary = 0;
  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill + 1));
    Writer writer(path, a, b);
    // Its first write has taken away whatever the last kill left.
    ASSERT_TRUE(writer.wroteFirst());
    ASSERT_EQ(temporariesIn(folder), std::vector<std::string>());
    ASSERT_EQ(test::readBytes(path), a.bytes);

    ASSERT_TRUE(writer.goOnAndKillAfter(std::chrono::microseconds(delay(random))))
        << "the writer stopped by itself: a write failed";
    const std::string left = test::readBytes(path);
    ASSERT_TRUE(left == a.bytes || left == b.bytes)
        << "the card file holds " << left.size() << " bytes of neither version";
    ++(left == a.bytes ? leftA : leftB);
    if (!temporariesIn(folder).empty()) ++leftTemporary;
  }
  ASSERT_TRUE(test::succeeded(writeCardFile(ansi(path), b.titles, b.bodies)));
  EXPECT_EQ(temporariesIn(folder), std::vector<std::string>());
  EXPECT_EQ(test::readBytes(path), b.bytes);

  std::printf(
      "%s new file, %d kills (seed %u, one write %lld us): %d left the first version, "
      "%d the second; %d left a named temporary file, which the next write took away\n",
      unnamed ? "unnamed" : "named", kills, kSeed, static_cast<long long>(oneWrite.count()), leftA,
      leftB, leftTemporary);
}

TEST(Crash, KilledWriterOfAnUnnamedNewFileLeavesOneWholeVersion) { killWritersAtRandom(true); }

// As on a file system that cannot make a file without a name.
TEST(Crash, KilledWriterOfANamedNewFileLeavesOneWholeVersion) { killWritersAtRandom(false); }

}  // namespace
}  // namespace vardelo
