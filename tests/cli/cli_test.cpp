/*
 * Drives the built vardelo-cards from outside and checks its exit status, both output streams and
 * the files it leaves. The CliTest cases pass arguments and an input text and get an Outcome back;
 * runOnTerminal answers password prompts on a pseudo-terminal, and CliCodecTest joins the codec
 * command to files or pipes as a Connection says. Expected codec bytes come from calling codeur in
 * the test process, so the program is held to what the library gives. Card files are likewise
 * written or read through the library, to check dump and build from the other side.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "card/card_file.h"
#include "card/codec.h"
#include "card/edit_password.h"
#include "card/field_split.h"
#include "card/program_settings.h"
#include "tests/cli/cli_fixture.h"
#include "tests/support/ansi_texts.h"
#include "tests/support/headless.h"
#include "tests/support/status.h"

namespace vardelo {
namespace {

using test::readBytes;
using test::redirect;
using test::writeBytes;

// What codeur gives for bytes, as the tool reads and writes them.
std::string codedBytes(const AnsiText& key, std::string_view bytes) {
  // codeur works both ways: it encodes plain bytes and decodes bytes that stand in the codec's
  // wrapper. An empty result means that there was nothing to code or that the text did not decode,
  // and the tests below expect the command to fail exactly then.
  return codeur(key, AnsiView::fromBytes(bytes)).bytes();
}

// What a run on a terminal of its own left: how it ended, all the terminal showed, and
// whether the terminal echoes again.
struct TerminalOutcome {
  // The raw status from waitpid, not an exit code, so that a test can tell an exit (WIFEXITED)
  // from an end by signal (WIFSIGNALED).
  int waitStatus = -1;
  std::string shown;
  bool echoes = false;
};

// Runs vardelo-cards set-password on a pseudo-terminal; at each prompt shown, types its answer.
TerminalOutcome runOnTerminal(const std::vector<std::pair<std::string, std::string>>& answers) {
  // forkpty makes the new terminal the child's standard input, output and error and its
  // controlling terminal. That is why a typed Ctrl-C can reach the program as SIGINT. The child
  // keeps the environment of the test process, as execl passes it on.
  int terminal = -1;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child == 0) {
    ::execl(VARDELO_CARDS, VARDELO_CARDS, "set-password", nullptr);
    ::_exit(127);
  }
  TerminalOutcome outcome;
  // Adds to what the terminal showed; false once the program has closed it (EIO). The poll
  // only keeps a broken program from hanging the test.
  const auto readMore = [&] {
    char chunk[256];
    pollfd ready{terminal, POLLIN, 0};
    // A poll that times out after 30 seconds, or fails, counts as -1 here, the same as a failed
    // read, so each loop over readMore comes to an end.
    const ssize_t n = ::poll(&ready, 1, 30000) > 0 ? ::read(terminal, chunk, sizeof chunk) : -1;
    if (n > 0) outcome.shown.append(chunk, n);
    return n > 0;
  };
  // Where the search for the next prompt starts. It moves to the end of what was shown before each
  // answer, so a prompt already answered is not matched a second time.
  size_t answered = 0;
  for (const auto& [prompt, answer] : answers) {
    while (outcome.shown.find(prompt, answered) == std::string::npos)
      if (!readMore()) break;
    answered = outcome.shown.size();
    // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function that
    // returns a TerminalOutcome does not allow.
    EXPECT_EQ(::write(terminal, answer.data(), answer.size()), ssize_t(answer.size()));
  }
  // Reads on until the program closes the terminal, and only then waits for it. This collects the
  // messages that follow the last answer, and a child held up by a full terminal buffer could not
  // exit if the wait came first.
  while (readMore()) {
  }
  ::waitpid(child, &outcome.waitStatus, 0);
  // The settings belong to the terminal and outlast the program, so they tell whether it put the
  // echo back before it ended. They must be read before the close, which takes the terminal away.
  termios settings{};
  outcome.echoes = ::tcgetattr(terminal, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
  ::close(terminal);
  return outcome;
}

// The second run gets no sign that it should decode: the command tells an encoded text from a
// plain one by the bytes themselves.
TEST_F(CliTest, CodecRoundTripsThroughTwoRunsWithTheSettingsKey) {
  // The explicit length keeps the leading NUL, at which a plain C string would end. The 9 bytes
  // are the eight written characters and the literal's own closing NUL, so the text also ends in a
  // NUL.
  const std::string plain = ansi("سطر\r\n¶").bytes() + std::string("\0\x01\x1A end\n", 9);
  const Outcome encoded = run({"codec"}, plain);
  ASSERT_EQ(encoded.status, 0) << encoded.err;
  EXPECT_EQ(encoded.out, codedBytes(kDeliveredKey, plain));
  const Outcome decoded = run({"codec"}, encoded.out);
  ASSERT_EQ(decoded.status, 0) << decoded.err;
  EXPECT_EQ(decoded.out, plain);
}

// The key comes as UTF-8 on the command line but must act as its ansi form, which is what
// codedBytes is given. Encoding uses the two-argument spelling and decoding the one with an equals
// sign, so both must yield the same key.
TEST_F(CliTest, CodecTakesAKeyInUtf8) {
  const Outcome encoded = run({"codec", "--key", "مفتاح"}, "text");
  ASSERT_EQ(encoded.status, 0) << encoded.err;
  EXPECT_EQ(encoded.out, codedBytes(ansi("مفتاح"), "text"));
  EXPECT_EQ(run({"codec", "--key=مفتاح"}, encoded.out).out, "text");
}

TEST_F(CliTest, CodecFailureWritesNothingAndExitsWithOne) {
  const std::string encoded = codedBytes(kDeliveredKey, "text");
  // Three ways to fail: an empty input, a text in the wrapper whose inside does not decode, and a
  // sound text read with a key other than the one it was made with.
  const std::pair<std::vector<std::string>, std::string> failing[] = {
      {{"codec"}, ""},
      {{"codec"}, "\x01\x01\x01\x01 damaged \x01\x01\x01\x01"},
      {{"codec", "--key", "other"}, encoded},
  };
  for (const auto& [args, input] : failing) {
    SCOPED_TRACE(testing::PrintToString(input));
    const Outcome result = run(args, input);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("codec failed"), std::string::npos) << result.err;
  }
}

// How a codec run's standard input and output are connected.
struct Connection {
  // With both flags false the run reads a file and writes a file. The file settings below count
  // only for an end that is not on a pipe.
  bool inputOnPipe = false;
  bool outputOnPipe = false;
  // Where a file input is read from, and the file when it is not the test's.
  off_t inputOffset = 0;
  std::string inputFile = "";
  // A file output opened to add to what it holds, or the input's own file written over from
  // its start; else a file emptied first.
  bool outputAppends = false;
  bool outputIsInput = false;
  // TMPDIR of the run, when not empty.
  std::string temporaryFolder = "";
};

// Runs vardelo-cards codec with its standard input and output on files or on pipes; the
// test writes to and reads from the pipes as the run goes.
class CliCodecTest : public CliTest {
 protected:
  // 64 MiB, far above the few MiB that the tests here pass through. A write past the limit raises
  // SIGXFSZ, which by default ends the process, and the test then sees status -1.
  static constexpr rlim_t kMostFileSize = 64 << 20;

  // Sets up both ends, forks, and in the child puts them on the standard descriptors before the
  // exec. The parent feeds and drains the pipes through pump, then collects the status. The
  // standard error always goes to a file, so it needs no pump.
  Outcome runConnected(const std::string& input, const Connection& how,
                       const std::string& fileBefore = "") {
    const std::string inFile = how.inputFile.empty() ? path("codec-in") : how.inputFile;
    const std::string outFile = how.outputIsInput ? inFile : path("codec-out");
    // A file named by the test is only read, never written, so that a system file can serve as
    // input.
    if (!how.inputOnPipe && how.inputFile.empty()) writeBytes(inFile, input);
    // The output file must exist before the fork, since the child opens it without O_CREAT. When
    // the output is the input's own file, this write is left out because it would replace the
    // input.
    if (!how.outputIsInput) writeBytes(outFile, fileBefore);
    // The value -1 marks a pipe that was not made; the closing loop in the child and pump both go
    // by it.
    int inPipe[2] = {-1, -1};
    int outPipe[2] = {-1, -1};
    EXPECT_TRUE(!how.inputOnPipe || ::pipe(inPipe) == 0);
    EXPECT_TRUE(!how.outputOnPipe || ::pipe(outPipe) == 0);
    const pid_t child = ::fork();
    if (child == 0) {
      if (how.inputOnPipe) {
        ::dup2(inPipe[0], STDIN_FILENO);
      } else {
        redirect(inFile, STDIN_FILENO, O_RDONLY);
        ::lseek(STDIN_FILENO, how.inputOffset, SEEK_SET);
      }
      if (how.outputOnPipe) {
        ::dup2(outPipe[1], STDOUT_FILENO);
      } else {
        // The input's own file is opened without O_TRUNC: emptying it here would destroy the input
        // before the program had read a byte.
        redirect(outFile, STDOUT_FILENO,
                 O_WRONLY | (how.outputAppends   ? O_APPEND
                             : how.outputIsInput ? 0
                                                 : O_TRUNC));
      }
      redirect(path("stderr"), STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
      // The dup2 copies stay open; the originals must go. If the child kept the write end of its
      // own input pipe, it would never see the end of its input and would wait forever.
      for (const int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1]})
        if (fd >= 0) ::close(fd);
      if (!how.temporaryFolder.empty()) ::setenv("TMPDIR", how.temporaryFolder.c_str(), 1);
      // A run that reads back what it writes is stopped, not left to fill the disk.
      const rlimit fileSize{kMostFileSize, kMostFileSize};
      ::setrlimit(RLIMIT_FSIZE, &fileSize);
      ::signal(SIGPIPE, SIG_DFL);
      ::execl(VARDELO_CARDS, VARDELO_CARDS, "codec", nullptr);
      ::_exit(127);
    }
    // The parent drops the read end it does not use, so that a write after the run has gone fails
    // with EPIPE instead of filling a pipe nobody reads.
    if (how.inputOnPipe) ::close(inPipe[0]);
    // While the parent held this write end open, pump would never read the end of the output, even
    // after the run had exited.
    if (how.outputOnPipe) ::close(outPipe[1]);
    // Pumping comes before the wait: a run blocked on a full or an empty pipe cannot exit. With
    // files on both ends the two descriptors are -1 and pump returns an empty string at once.
    const std::string piped = pump(input, inPipe[1], outPipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            how.outputOnPipe ? piped : readBytes(outFile), readBytes(path("stderr"))};
  }

  // Writes input into one pipe while reading the other to its end (either may be -1), so that
  // neither the run nor the test waits on a full pipe; what was read.
  static std::string pump(const std::string& input, int in, int out) {
    // With the signal ignored, writing to a closed pipe returns an error that the loop can handle
    // instead of ending the whole test process.
    const auto oldHandler = ::signal(SIGPIPE, SIG_IGN);  // a run that stops reading early
    // poll reports a pipe as writable when it has some room, not room for the whole piece. A
    // blocking write of up to 64 KiB could then stall while the run itself waits for its output to
    // be read.
    if (in >= 0) ::fcntl(in, F_SETFL, O_NONBLOCK);
    std::size_t sent = 0;
    std::string got;
    // Closing the pipe is what tells the run that its input has ended, so it happens as soon as
    // the last byte is sent.
    const auto closeInputWhenSent = [&] {
      if (in >= 0 && sent == input.size()) {
        ::close(in);
        in = -1;
      }
    };
    // Needed for an empty input, where sent and size are both 0 from the start: the pipe is closed
    // before any poll, and no write of zero bytes is tried.
    closeInputWhenSent();
    while (in >= 0 || out >= 0) {
      // The list is built anew each round because either end may have been closed in the round
      // before; a closed end is -1 and is left out.
      pollfd ends[2];
      nfds_t count = 0;
      if (in >= 0) ends[count++] = {in, POLLOUT, 0};
      if (out >= 0) ends[count++] = {out, POLLIN, 0};
      // The timeout only keeps a broken run from hanging the test.
      if (::poll(ends, count, 30000) <= 0) break;
      for (nfds_t i = 0; i < count; ++i) {
        // Any event counts, not just the one asked for: a hang-up or an error also leads to the
        // read or write below, whose result then closes the end.
        if (ends[i].revents == 0) continue;
        if (ends[i].fd == in) {
          // At most 65536 bytes a turn, and the write may take fewer; sent moves on by what was
          // really taken, so the next round continues from there.
          const ssize_t n =
              ::write(in, input.data() + sent, std::min<std::size_t>(input.size() - sent, 1 << 16));
          if (n > 0) sent += static_cast<std::size_t>(n);
          // EAGAIN only means that the pipe is full for now, and the bytes are tried again. After
          // any other error the rest counts as sent, which makes closeInputWhenSent close the pipe
          // and ends the writing side.
          if (n < 0 && errno != EAGAIN) sent = input.size();  // the run closed its input
          closeInputWhenSent();
        } else {
          char chunk[1 << 16];
          const ssize_t n = ::read(out, chunk, sizeof chunk);
          if (n > 0) got.append(chunk, static_cast<std::size_t>(n));
          // A read of 0 is the end of the output and a negative one an error; both finish this
          // end, while the input side may go on.
          if (n <= 0) {
            ::close(out);
            out = -1;
          }
        }
      }
    }
    // Only a poll that timed out or failed leaves an end open here; otherwise both are already -1.
    for (const int fd : {in, out})
      if (fd >= 0) ::close(fd);
    ::signal(SIGPIPE, oldHandler);
    return got;
  }

  // Codes of every kind, the escaped ones and the escape often among them.
  std::string randomText(std::size_t size) {
    // The \x01 stands twice among the seven, so it is picked 2 times in 7 when a likely byte is
    // drawn. With likely at 0.3, that alone makes about 0.3 * 2 / 7, or 8.6 percent, of the text.
    static const char kLikely[] = {'\0', '\x01', '\x01', '\n', '\r', '\x1A', 'a'};
    std::bernoulli_distribution likely(0.3);
    // Both bounds of this distribution are included, hence the minus one: the indexes run from 0
    // to 6.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLikely - 1);
    std::uniform_int_distribution<int> any(0, 255);
    std::string text(size, '\0');
    for (char& c : text)
      c = static_cast<char>(likely(random_) ? kLikely[pick(random_)] : any(random_));
    // The wrapper is four \x01 bytes, so changing the first one is enough. A text that began with
    // all four would be decoded instead of encoded, and the round trips would no longer test what
    // they mean to.
    if (text.size() >= 4 && text[0] == '\x01') text[0] = 'x';  // not taken for a wrapper
    return text;
  }

  // The seed is fixed and each test gets a fixture object of its own, so a test draws the same
  // texts on every run, whichever tests ran before it.
  std::mt19937 random_{20250204};
};

const Connection kFiles{};
const Connection kPipes{.inputOnPipe = true, .outputOnPipe = true};

// Whatever the input and however it comes, the run writes what codeur gives for all of it,
// and fails as codeur fails; over block and spool sizes and the wrapper's ends.
TEST_F(CliCodecTest, CodecWritesWhatCodeurGivesFromAFileOrAPipe) {
  const std::string wrapper(4, '\x01');
  const std::string plain = randomText(1536 * 1024);
  const std::string encoded = codedBytes(kDeliveredKey, plain);
  // Short runs of \x01 sit around the wrapper's length: 3 bytes are less than one wrapper, 4 are
  // one, 8 are an opening and a closing one with nothing between, and 9 leave one byte between
  // them.
  std::vector<std::string> inputs = {
      "", "a", std::string(3, '\x01'), wrapper, std::string(8, '\x01'), std::string(9, '\x01'),
      wrapper + "plain after a wrapper", wrapper + plain, plain, encoded,
      // Damaged at the start, in the middle and at the end.
      encoded.substr(0, 20) + "\x01" + encoded.substr(20),
      encoded.substr(0, encoded.size() - 5) + wrapper};
  // One byte below 128 KiB, exactly at it and one above: 131071, 131072 and 131073 bytes. A prefix
  // of plain keeps its first byte, so it too is not taken for an encoded text.
  for (const std::size_t size : {128 * 1024 - 1, 128 * 1024, 128 * 1024 + 1}) {
    inputs.push_back(plain.substr(0, size));
    inputs.push_back(codedBytes(kDeliveredKey, plain.substr(0, size)));
  }
  for (const std::string& input : inputs) {
    // codeur decides which inputs have to fail, so no list of good and bad inputs needs to be kept
    // in step with the table above.
    const std::string expected = codedBytes(kDeliveredKey, input);
    for (const Connection& how : {kFiles, kPipes}) {
      SCOPED_TRACE(testing::Message() << "input of " << input.size() << " bytes, on "
                                      << (how.inputOnPipe ? "pipes" : "files"));
      const Outcome result = runConnected(input, how);
      EXPECT_EQ(result.status, expected.empty() ? 1 : 0) << result.err;
      if (expected.empty()) {
        EXPECT_NE(result.err.find("codec failed"), std::string::npos) << result.err;
      } else {
        // EXPECT_TRUE on the comparison, as EXPECT_EQ would print both texts, up to more than a
        // megabyte each, when they differ.
        EXPECT_TRUE(result.out == expected);
      }
    }
  }
}

TEST_F(CliCodecTest, CodecRoundTripsALongTextThroughPipes) {
  // 3 MiB is far more than a pipe holds, so the run has to read and write in turns with pump.
  const std::string plain = randomText(3 * 1024 * 1024);
  const Outcome encoded = runConnected(plain, kPipes);
  ASSERT_EQ(encoded.status, 0) << encoded.err;
  const Outcome decoded = runConnected(encoded.out, kPipes);
  ASSERT_EQ(decoded.status, 0) << decoded.err;
  EXPECT_TRUE(decoded.out == plain);
}

// A text found damaged far in: what went to a file is taken back, and output on a pipe is
// said to be partial.
TEST_F(CliCodecTest, CodecFailureInTheMiddleTakesBackAFileAndCallsAPipePartial) {
  std::string damaged = codedBytes(kDeliveredKey, randomText(1024 * 1024));
  // Three quarters in, so that much of the text decodes before the fault is met. The step forward
  // avoids a place just after a \x01, where the inserted \x01 could be read as the second half of
  // a pair already begun.
  std::size_t at = damaged.size() * 3 / 4;
  while (damaged[at - 1] == '\x01') ++at;  // so that an escape stands at
  damaged.insert(at, std::string("\x01\0", 2));
  // Makes sure that codeur itself finds the text damaged; if it still decoded, the failures
  // expected below would mean nothing.
  ASSERT_EQ(codedBytes(kDeliveredKey, damaged), "");

  const std::string before = "kept\n";
  // The first two start from an emptied file and must leave it empty. The third adds to a file
  // that holds a line, and taking back may remove only what this run wrote, so that line has to
  // remain.
  const std::pair<Connection, std::string> files[] = {
      {kFiles, ""},
      {Connection{.inputOnPipe = true}, ""},
      {Connection{.outputAppends = true}, before},
  };
  for (const auto& [how, fileBefore] : files) {
    SCOPED_TRACE(testing::Message()
                 << "input on a pipe " << how.inputOnPipe << ", adding " << how.outputAppends);
    const Outcome result = runConnected(damaged, how, fileBefore);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, fileBefore);
    EXPECT_NE(result.err.find("codec failed"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("taken back"), std::string::npos) << result.err;
  }

  // Bytes already in a pipe cannot be called back, so some output is expected here together with
  // status 1, and the message has to warn whoever reads the other end.
  const Outcome piped = runConnected(damaged, kPipes);
  EXPECT_EQ(piped.status, 1);
  EXPECT_FALSE(piped.out.empty());
  EXPECT_NE(piped.err.find("codec failed"), std::string::npos) << piped.err;
  EXPECT_NE(piped.err.find("partial result"), std::string::npos) << piped.err;
}

// As a read of the file to its end would take it.
TEST_F(CliCodecTest, CodecReadsAFileFromItsOffset) {
  // The skipped word is 7 bytes long, matching the offset. Read from the start, the text would not
  // begin with the wrapper, and the command would encode it instead of decoding it.
  const std::string text = "skipped" + codedBytes(kDeliveredKey, "after the offset");
  const Outcome result = runConnected(text, Connection{.inputOffset = 7});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "after the offset");
}

// Files of /proc tell no size, and are read to their end.
TEST_F(CliCodecTest, CodecReadsAFileThatTellsNoSize) {
  const std::string file = "/proc/version";
  const Outcome result = runConnected("", Connection{.inputFile = file});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, codedBytes(kDeliveredKey, readBytes(file)));
}

// The input is kept aside before its own file is written over.
TEST_F(CliCodecTest, CodecWritingOverItsOwnInputGivesTheCodecResult) {
  // runConnected reads the result back from the same file that held the input, so the comparison
  // also fails if any of the old content is left behind or was read after being overwritten.
  const std::string plain = randomText(600 * 1024);
  const Outcome result = runConnected(plain, Connection{.outputIsInput = true});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(result.out == codedBytes(kDeliveredKey, plain));
}

TEST_F(CliCodecTest, CodecSaysWhenAPipeCannotBeKeptAside) {
  const std::string encoded = codedBytes(kDeliveredKey, randomText(2 * 1024 * 1024));
  // TMPDIR names a folder that was never made. The output file must stay empty, so the run has to
  // fail before it writes, and the message has to name the folder and point to a file as input
  // instead.
  const Outcome result =
      runConnected(encoded, Connection{.inputOnPipe = true, .temporaryFolder = path("missing")});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("cannot make a temporary file in " + path("missing")),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("vardelo-cards codec < FILE"), std::string::npos) << result.err;
}

// A card that does not decode is shown as the card window shows it, and each line at fault
// is named on the standard error: the run is not a success.
TEST_F(CliTest, DumpShowsEachCardAsTheCardWindowDoes) {
  // Nine fields in the order that the dump prints after the name: info, mobile, phone1, phone2,
  // fax, email1, email2, web and address. The line break, quotes and backslash are there to test
  // the JSON escapes.
  const std::vector<AnsiText> fields =
      test::ansiTexts({"سطر\r\nثان", "0550", "", "", "", "a@b.dz", "", "", "\"q\" \\"});
  const AnsiText undecodable = ansi("\x01\x01\x01\x01stored\x01\x01\x01\x01");
  const std::vector<AnsiText> titles{codeur(kDeliveredKey, ansi("أحمد")), undecodable,
                                     codeur(kDeliveredKey, ansi("Other key"))};
  // The second body is not encoded at all, and the third is encoded with another key; only the
  // first decodes.
  const std::vector<AnsiText> bodies{codeur(kDeliveredKey, joinBody(fields)), ansi("1¶2¶"),
                                     codeur(ansi("another key"), ansi("o1¶o2¶"))};
  ASSERT_TRUE(test::succeeded(writeCardFile(ansi(path("cards.hat")), titles, bodies)));

  const Outcome dump = run({"dump", path("cards.hat")});
  EXPECT_EQ(dump.status, 1);
  const std::string file = "vardelo-cards: " + path("cards.hat");
  EXPECT_EQ(dump.err, file +
                          ", line 3 (the name of card 2): does not decode with the codec key: "
                          "made with another key, or damaged\n" +
                          file + ", line 4 (the body of card 2): not an encoded text\n" + file +
                          ", line 6 (the body of card 3): does not decode with the codec key: "
                          "made with another key, or damaged\n");
  EXPECT_EQ(dump.out,
            "[\n"
            "  {\"name\": \"أحمد\", \"info\": \"سطر\\u000d\\u000aثان\", \"mobile\": \"0550\", "
            "\"phone1\": \"\", \"phone2\": \"\", \"fax\": \"\", \"email1\": \"a@b.dz\", "
            "\"email2\": \"\", \"web\": \"\", \"address\": \"\\\"q\\\" \\\\\"},\n"
            "  {\"name\": \"\\u0001\\u0001\\u0001\\u0001stored\\u0001\\u0001\\u0001\\u0001\", "
            "\"info\": \"1\", \"mobile\": \"2\", \"phone1\": \"\", \"phone2\": \"1\", "
            "\"fax\": \"2\", \"email1\": \"\", \"email2\": \"1\", \"web\": \"2\", "
            "\"address\": \"\"},\n"
            "  {\"name\": \"Other key\", \"info\": \"\", \"mobile\": \"\", \"phone1\": \"\", "
            "\"phone2\": \"\", \"fax\": \"\", \"email1\": \"\", \"email2\": \"\", \"web\": \"\", "
            "\"address\": \"\"}\n"
            "]\n");
}

TEST_F(CliTest, DumpOfAFileThatCannotBeOpenedIsAnError) {
  std::filesystem::create_directory(path("folder.hat"));
  for (const std::string name : {"missing.hat", "folder.hat"}) {
    SCOPED_TRACE(name);
    const Outcome dump = run({"dump", path(name)});
    EXPECT_EQ(dump.status, 1);
    EXPECT_EQ(dump.out, "");
    EXPECT_NE(dump.err.find(path(name)), std::string::npos) << dump.err;
  }
  // A file that exists but is empty is no error: it holds no cards and gives an empty array.
  writeBytes(path("empty.hat"), "");
  EXPECT_EQ(run({"dump", path("empty.hat")}).out, "[]\n");
}

TEST_F(CliTest, BuildWritesTheCardFileThatDumpReadsBack) {
  // The keys may come in any order and may be left out; a missing one is stored as an empty field.
  // The second card also carries a NUL, which has to survive the way into the file and back.
  const std::string json = R"([{"name": "Zineb", "info": "l1\r\nl2", "web": "z.dz"},)"
                           R"( {"address": "\u0000\u00e9", "name": "مريم"}])";
  const Outcome build = run({"build", path("new.hat")}, json);
  ASSERT_EQ(build.status, 0) << build.err;

  const CardFileContent content = readCardFile(ansi(path("new.hat")));
  ASSERT_EQ(content.titles.size(), 2u);
  EXPECT_EQ(content.titles[0], codeur(kDeliveredKey, ansi("Zineb")));
  // Each field is closed by a separator, so nine fields have nine of them. Seven stand between
  // info and web, for info itself and the six empty fields from mobile to email2, and two follow,
  // for web and the empty address.
  EXPECT_EQ(codeur(kDeliveredKey, content.bodies[0]), ansi("l1\r\nl2¶¶¶¶¶¶¶z.dz¶¶"));

  const Outcome dump = run({"dump", path("new.hat")});
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_EQ(dump.out,
            "[\n"
            "  {\"name\": \"Zineb\", \"info\": \"l1\\u000d\\u000al2\", \"mobile\": \"\", "
            "\"phone1\": \"\", \"phone2\": \"\", \"fax\": \"\", \"email1\": \"\", "
            "\"email2\": \"\", \"web\": \"z.dz\", \"address\": \"\"},\n"
            "  {\"name\": \"مريم\", \"info\": \"\", \"mobile\": \"\", \"phone1\": \"\", "
            "\"phone2\": \"\", \"fax\": \"\", \"email1\": \"\", \"email2\": \"\", \"web\": \"\", "
            "\"address\": \"\\u0000é\"}\n"
            "]\n");
}

TEST_F(CliTest, BuildRefusesWhatItCannotStoreAndWritesNothing) {
  const std::pair<const char*, const char*> refused[] = {
      {R"([{"name": "a", "mobile": "1¶2"}])", "card 1 has \"mobile\" holding"},
      {R"([{"name": "a"}, {"name": "b"}, {"name": "a", "fax": "2"}])",
       "card 3 has the name of an earlier card"},
      {R"([{"name": "a", "web": "\u0001\u0001\u0001\u0001x\u0001\u0001\u0001\u0001"}])",
       "card 1 has \"web\" beginning and ending with the codec's wrapper"},
      {R"([{"name": "漢"}])", "Windows-1256"},
      {R"([{"mobile": "1"}])", "no name"},
      {R"([{"name": "  ", "mobile": "1"}])", "no name"},
      {R"([{"nam": "typo"}])", "unknown key"},
      {R"([{"name": 5}])", "not a text"},
      {R"({"name": "x"})", "not a JSON array"},
      {R"([{"name": )", "not JSON"},
      {R"([{"name": "a\ud800"}])", "lone UTF-16 surrogate"},
      {R"([{"name": "a", "web": "\udc00b"}])", "lone UTF-16 surrogate"},
  };
  for (const auto& [json, reason] : refused) {
    SCOPED_TRACE(json);
    const Outcome build = run({"build", path("new.hat")}, json);
    EXPECT_EQ(build.status, 1);
    EXPECT_NE(build.err.find(reason), std::string::npos) << build.err;
    EXPECT_FALSE(std::filesystem::exists(path("new.hat")));
    // The lock file beside the target must be gone too, so that a refused build leaves no trace in
    // the folder.
    EXPECT_FALSE(std::filesystem::exists(path(".new.hat.lock")));
  }
}

// Positions in the card window are 16-bit: a larger file could not be shown right.
TEST_F(CliTest, BuildRefusesMoreThanTheMostCards) {
  std::string json = "[";
  // The bound is included, so this makes 32768 cards, c0 to c32767, one more than a file may hold.
  for (int i = 0; i <= 32767; ++i)
    json += (i ? ",{\"name\":\"c" : "{\"name\":\"c") + std::to_string(i) + "\"}";
  json += "]";
  const Outcome build = run({"build", path("new.hat")}, json);
  EXPECT_EQ(build.status, 1);
  EXPECT_EQ(build.err, "vardelo-cards: a card file holds at most 32767 cards, not 32768\n");
  EXPECT_FALSE(std::filesystem::exists(path("new.hat")));
  // Cutting at the last comma drops card c32767 and leaves exactly 32767 cards; the closing
  // bracket is added again below. The limit itself must be accepted.
  json.resize(json.rfind(','));
  EXPECT_EQ(run({"build", path("new.hat")}, json + "]").status, 0);
  EXPECT_EQ(readCardFile(ansi(path("new.hat"))).titles.size(), 32767u);
}

TEST_F(CliTest, SetPasswordStoresOnlyTheHashOfTheLineRead) {
  // Other lines stay, and a codec key that is no key does not stand in the way.
  writeBytes(confPath(), "# mine\ncodec-key=\n");
  // Only the first line counts, ended by a newline, by a carriage return and newline, or by the
  // end of the input. Blanks at either end belong to the password.
  const std::pair<std::string, std::string> cases[] = {
      {"s3cret\n", "s3cret"},
      {"كلمة السر\r\nnext line", "كلمة السر"},
      {" blanks kept ", " blanks kept "},
  };
  for (const auto& [input, password] : cases) {
    SCOPED_TRACE(input);
    const Outcome result = run({"set-password"}, input);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "vardelo-cards: the edit password was changed in " + confPath() + "\n");
    const std::string bytes = readBytes(confPath());
    // rfind from position 0 asks whether the text starts with this, so both lines written before
    // the loop must still stand first, in order and unchanged, after each new password.
    EXPECT_EQ(bytes.rfind("# mine\ncodec-key=\nedit-password=$argon2id$", 0), 0u) << bytes;
    EXPECT_EQ(bytes.find(password), std::string::npos) << bytes;
    // The password is looked for in both forms, the UTF-8 that was typed and its ansi bytes, since
    // either would give it away. The hash is made over the ansi bytes, as the check below shows.
    EXPECT_EQ(bytes.find(ansi(password).bytes()), std::string::npos) << bytes;
    const std::string hash = ProgramSettings::load().editPasswordHash();
    EXPECT_EQ(checkPassword(hash, ansi(password).bytes()), PasswordCheck::Matches);
    EXPECT_EQ(checkPassword(hash, "kestrin"), PasswordCheck::Differs);
  }
}

TEST_F(CliTest, SetPasswordRefusesWhatCannotBeThePasswordAndChangesNothing) {
  const std::string conf = "codec-key=§5\nedit-password=kept\n";
  writeBytes(confPath(), conf);
  // The third input has an empty first line, and the text after it must not be taken instead. 1025
  // bytes are one more than the limit named in the message.
  const std::pair<std::string, std::string> refused[] = {
      {"", "may not be empty"},
      {"\n", "may not be empty"},
      {"\r\nsecond line", "may not be empty"},
      {"smile😀\n", "Windows-1256"},
      {std::string(1025, 'p'), "longer than 1024 bytes"},
  };
  for (const auto& [input, reason] : refused) {
    SCOPED_TRACE(input);
    const Outcome result = run({"set-password"}, input);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(reason), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("the edit password is unchanged"), std::string::npos) << result.err;
    // The file is written once, before the loop, so this compares every byte and also shows that
    // no earlier refusal changed it.
    EXPECT_EQ(readBytes(confPath()), conf);
  }
}

TEST_F(CliTest, SetPasswordLeavesASettingsFileThatCannotBeRead) {
  // A folder in the place of the file cannot be read as one whoever runs the test; taking away
  // permissions would not stop root.
  std::filesystem::create_directory(confPath());
  const Outcome result = run({"set-password"}, "s3cret\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find(confPath()), std::string::npos) << result.err;
  EXPECT_TRUE(std::filesystem::is_directory(confPath()));
}

// The delivered key does not stand in for a key that could not be read.
TEST_F(CliTest, CommandsRefuseASettingsFileThatCannotBeRead) {
  std::filesystem::create_directory(confPath());
  // An empty card file has nothing to decode and would dump as an empty array, so only the
  // settings file can make this run fail.
  writeBytes(path("empty.hat"), "");
  const Outcome dump = run({"dump", path("empty.hat")});
  EXPECT_EQ(dump.status, 1);
  EXPECT_EQ(dump.out, "");
  EXPECT_EQ(dump.err, "vardelo-cards: cannot read " + confPath() + ": Is a directory\n");
}

TEST_F(CliTest, SetPasswordOnATerminalAsksTwiceWithoutEcho) {
  const std::string ask = "New edit password: ";
  const std::string again = "Once more: ";
  const std::string before = "codec-key=§5\n";
  writeBytes(confPath(), before);

  const TerminalOutcome differing = runOnTerminal({{ask, "first1\n"}, {again, "second2\n"}});
  EXPECT_TRUE(WIFEXITED(differing.waitStatus) && WEXITSTATUS(differing.waitStatus) == 1);
  // The typed passwords do not appear, which shows that the echo was off. The terminal turns each
  // newline the program writes into a carriage return and newline, hence the \r\n throughout.
  EXPECT_EQ(differing.shown, ask + "\r\n" + again +
                                 "\r\nvardelo-cards: the two passwords differ; the edit password "
                                 "is unchanged\r\n");
  EXPECT_TRUE(differing.echoes);
  EXPECT_EQ(readBytes(confPath()), before);

  // The \x03 is Ctrl-C, which the terminal turns into SIGINT. The program must end by that signal
  // and not by a plain exit, yet put the echo back first.
  const TerminalOutcome interrupted = runOnTerminal({{ask, "half\x03"}});
  EXPECT_TRUE(WIFSIGNALED(interrupted.waitStatus) && WTERMSIG(interrupted.waitStatus) == SIGINT)
      << interrupted.waitStatus;
  EXPECT_EQ(interrupted.shown, ask);
  EXPECT_TRUE(interrupted.echoes);
  EXPECT_EQ(readBytes(confPath()), before);

  // A \r is what the Enter key sends; the terminal's input settings turn it into the newline that
  // ends the line.
  const TerminalOutcome done = runOnTerminal({{ask, "Tatou 7\r"}, {again, "Tatou 7\r"}});
  EXPECT_TRUE(WIFEXITED(done.waitStatus) && WEXITSTATUS(done.waitStatus) == 0);
  EXPECT_EQ(done.shown, ask + "\r\n" + again +
                            "\r\nvardelo-cards: the edit password was changed in " + confPath() +
                            "\r\n");
  EXPECT_TRUE(done.echoes);
  EXPECT_EQ(checkPassword(ProgramSettings::load().editPasswordHash(), "Tatou 7"),
            PasswordCheck::Matches);
}

TEST_F(CliTest, WrongArgumentsGetTheUsageAndStatusTwo) {
  // The files named here do not exist, so the arguments must be judged before any file is opened:
  // a missing file would give status 1, not 2.
  const std::vector<std::string> wrong[] = {
      {},
      {"frobnicate"},
      {"dump"},
      {"dump", "a.hat", "b.hat"},
      {"codec", "file.hat"},
      {"codec", "--key"},
      {"codec", "--key", ""},
      {"codec", "--key", std::string(256, 'k')},
      {"codec", "--key", "漢"},
      {"codec", "--key", "a", "--key", "b"},
      {"codec", "--verbose"},
      {"set-password", "file"},
      {"set-password", "--key", "k"},
      {"dump", "a.hat", "--format", "csv"},
      {"dump", "a.hat", "-o", "out"},
      {"export", "a.hat"},
      {"export", "a.hat", "--format", "vcf"},
      {"export", "a.hat", "b.hat", "--format", "csv"},
      {"export", "a.hat", "--format", "csv", "-o"},
      {"import", "a.hat", "--format", "vcard3"},
      {"import", "a.hat", "--format", "csv", "-o", "out"},
      {"import", "a.hat", "in.csv", "more.csv", "--format", "csv"},
      {"import", "-", "--format", "csv"},
      {"build", "-"},
  };
  for (const std::vector<std::string>& args : wrong) {
    SCOPED_TRACE(testing::PrintToString(args));
    // The input is not empty, so a codec run that let a wrong argument pass would have something
    // to encode and would show it by its output.
    const Outcome result = run(args, "text");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("Usage: vardelo-cards"), std::string::npos) << result.err;
  }
}

TEST_F(CliTest, HelpAndVersionGoToStandardOutput) {
  const Outcome help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: vardelo-cards", 0), 0u);
  const Outcome version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("vardelo-cards ", 0), 0u);
}

// Each command tells its own use, wherever --help stands among its arguments.
TEST_F(CliTest, EachCommandTellsItsOwnUse) {
  // Help is asked for at the end, straight after the command or between other arguments, and no
  // input or existing file is given, so it has to win over the command's own work.
  const std::vector<std::string> asked[] = {
      {"codec", "--help"},           {"dump", "--help"},
      {"build", "x.hat", "-h"},      {"find", "x.hat", "--help", "text"},
      {"export", "x.hat", "--help"}, {"import", "x.hat", "--help"},
      {"set-password", "--help"},
  };
  for (const std::vector<std::string>& args : asked) {
    SCOPED_TRACE(args[0]);
    const Outcome help = run(args);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("Usage: vardelo-cards " + args[0], 0), 0u) << help.out;
    if (args[0] == "dump" || args[0] == "build") {
      std::string flowed = help.out;
      // Line breaks become spaces, so the phrase is found wherever the help text happens to wrap.
      std::replace(flowed.begin(), flowed.end(), '\n', ' ');
      EXPECT_NE(flowed.find("the keys name, info, mobile, phone1, phone2, fax, email1, email2, web "
                            "and address, each a text"),
                std::string::npos)
          << help.out;
    }
  }
  // Several of the commands above name this file; asking build or import for help must not create
  // it.
  EXPECT_FALSE(std::filesystem::exists(path("x.hat")));
}

}  // namespace
}  // namespace vardelo
