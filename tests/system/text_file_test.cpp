#include "system/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <thread>
#include <vector>

#include "tests/support/failing_file_host.h"
#include "tests/support/headless.h"
#include "tests/support/status.h"

namespace vardelo {
namespace {

using test::readBytes;
using test::writeBytes;

class TextFileTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return home_.root() + "/" + name; }
  TextFileReader openWith(const std::string& bytes) {
    writeBytes(path("file.txt"), bytes);
    TextFileReader reader;
    EXPECT_TRUE(test::succeeded(reader.open(ansi(path("file.txt")))));
    return reader;
  }
  // The names in the test's folder, to see that no temporary file is left behind.
  std::vector<std::string> namesInFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(home_.root()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TemporaryHome home_;
};

struct LinesCase {
  std::string bytes;
  std::vector<std::string> lines;
};

const LinesCase kLinesCases[] = {
    {"", {}},
    {"\r\n", {""}},
    {"one\r\ntwo\r\n", {"one", "two"}},
    {"one\ntwo", {"one", "two"}},
    {"one\r\n\r\nthree", {"one", "", "three"}},
    {"lone\rreturn\r\n", {"lone\rreturn"}},
    {"return at end\r", {"return at end\r"}},
    {std::string("\0\x1A\xB6\x01", 4) + "\r\n\xFF", {std::string("\0\x1A\xB6\x01", 4), "\xFF"}},
};

TEST_F(TextFileTest, LinesEndAtCrLfOrLoneLfAndTheLastAtTheEnd) {
  for (const LinesCase& c : kLinesCases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    TextFileReader reader = openWith(c.bytes);
    EXPECT_EQ(reader.length(), static_cast<std::int64_t>(c.bytes.size()));
    EXPECT_EQ(reader.linesLeft(), c.lines.size());
    std::vector<std::string> lines;
    while (std::optional<AnsiText> line = reader.readLine()) lines.push_back(line->bytes());
    EXPECT_EQ(lines, c.lines);
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.linesLeft(), 0u);
  }
}

TEST_F(TextFileTest, CharactersAreReadWithTheirLineBreaks) {
  TextFileReader reader = openWith("ab\r\ncd\r\n");
  EXPECT_EQ(reader.readLine(), ansi("ab"));
  EXPECT_EQ(reader.readChars(3), ansi("cd\r"));
  EXPECT_EQ(reader.readChars(0), AnsiText());
  EXPECT_EQ(reader.readChars(100), ansi("\n"));
  EXPECT_EQ(reader.readChars(1), AnsiText());
  EXPECT_EQ(reader.readLine(), std::nullopt);
}

TEST_F(TextFileTest, OpeningFailsOnAMissingFileAndOnAFolder) {
  std::filesystem::create_directory(path("folder"));
  for (const std::string name : {"missing.txt", "folder"}) {
    SCOPED_TRACE(name);
    TextFileReader reader = openWith("old text");
    const Status opened = reader.open(ansi(path(name)));
    EXPECT_FALSE(opened.ok());
    EXPECT_FALSE(opened.reason().empty());
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.readLine(), std::nullopt);
  }
}

// An input the program only reads is read as the shell reads it: through a link, from a
// named pipe as from a file; only a folder is refused, and a read that fails says why.
TEST_F(TextFileTest, InputIsReadWhateverFileItIs) {
  writeBytes(path("file.txt"), "first\r\nsecond\r\n");
  std::filesystem::create_symlink(path("file.txt"), path("link.txt"));
  std::filesystem::create_directory(path("folder"));
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
  std::thread writer([this] { writeBytes(path("pipe"), std::string(100000, 'p')); });
  InputBytes input;
  ASSERT_TRUE(test::succeeded(input.open(ansi(path("pipe")))));
  writer.join();
  EXPECT_EQ(input.bytes(), std::string(100000, 'p'));
  for (const std::string name : {"file.txt", "link.txt"}) {
    ASSERT_TRUE(test::succeeded(input.open(ansi(path(name))))) << name;
    EXPECT_EQ(input.bytes(), "first\r\nsecond\r\n");
  }
  EXPECT_EQ(input.open(ansi(path("folder"))).error(), EISDIR);
  EXPECT_EQ(input.open(ansi(path("missing"))).error(), ENOENT);

  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  ASSERT_EQ(::write(pipe[1], "p", 1), 1);
  ::close(pipe[1]);
  test::FailingFileHost host(test::FileStep::Read, 1, EIO);
  const test::FileHostScope scope(host);
  const Status failed = input.open(pipe[0]);
  ::close(pipe[0]);
  EXPECT_EQ(failed.reason(), "Input/output error");
  EXPECT_EQ(input.bytes(), "");
  EXPECT_TRUE(host.struck());
}

// A mapped file gives its bytes, the same again once the pages read through are let go;
// what is not a regular file is refused, as by the other readers.
TEST_F(TextFileTest, MappedFileGivesItsBytesAgainAfterLettingThemGo) {
  std::string bytes;
  for (int i = 0; i < 5 * 4096 + 17; ++i) bytes += static_cast<char>('a' + i % 26);
  writeBytes(path("file.txt"), bytes);
  MappedFile mapped;
  ASSERT_TRUE(test::succeeded(mapped.open(ansi(path("file.txt")))));
  EXPECT_EQ(mapped.bytes(), bytes);
  mapped.letGo(mapped.bytes().substr(5, 3 * 4096));
  mapped.letGo(mapped.bytes());
  mapped.letGo(bytes);  // none of the mapping's
  EXPECT_EQ(mapped.bytes(), bytes);

  writeBytes(path("empty.txt"), "");
  ASSERT_TRUE(test::succeeded(mapped.open(ansi(path("empty.txt")))));
  EXPECT_EQ(mapped.bytes(), "");

  std::filesystem::create_directory(path("folder"));
  for (const std::string name : {"missing.txt", "folder"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(mapped.open(ansi(path(name))).ok());
    EXPECT_EQ(mapped.bytes(), "");
  }
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  EXPECT_EQ(mapped.open(pipe[0]).kind(), Failure::NotRegularFile);
  ::close(pipe[0]);
  ::close(pipe[1]);
}

TEST_F(TextFileTest, WriterReplacesTheFileWithExactlyItsBytes) {
  writeBytes(path("cards.hat"), "old content that is longer");
  AtomicFileWriter writer(ansi(path("cards.hat")));
  writer.write("A");
  writer.writeLine("B");
  writer.writeLine("");
  EXPECT_TRUE(test::succeeded(writer.commit()));
  EXPECT_EQ(readBytes(path("cards.hat")), "AB\r\n\r\n");
  EXPECT_EQ(namesInFolder(), (std::vector<std::string>{"cards.hat", "config", "data"}));
}

// Made without a name, or, where the file system cannot do that, with a hidden one.
TEST_F(TextFileTest, WriterKeepsTheOldFilesPermissionsAndGivesNewOnesTheUmask) {
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    test::FailingFileHost host;
    if (!unnamed) host.refuseUnnamedFiles();
    const test::FileHostScope scope(host);
    writeBytes(path("private.hat"), "old");
    ::chmod(path("private.hat").c_str(), 0600);
    std::filesystem::remove(path("new.hat"));
    const mode_t oldMask = ::umask(022);
    AtomicFileWriter replacing(ansi(path("private.hat")));
    replacing.write("new");
    EXPECT_TRUE(test::succeeded(replacing.commit()));
    EXPECT_TRUE(test::succeeded(AtomicFileWriter(ansi(path("new.hat"))).commit()));
    ::umask(oldMask);
    EXPECT_EQ(readBytes(path("private.hat")), "new");
    EXPECT_EQ(std::filesystem::status(path("private.hat")).permissions(),
              std::filesystem::perms(0600));
    EXPECT_EQ(std::filesystem::status(path("new.hat")).permissions(), std::filesystem::perms(0644));
    EXPECT_EQ(namesInFolder(),
              (std::vector<std::string>{"config", "data", "new.hat", "private.hat"}));
  }
}

// Names the folder holds at each write of the new file's bytes.
class FolderWatchingHost : public SystemFileHost {
 public:
  explicit FolderWatchingHost(std::string folder) : folder_(std::move(folder)) {}
  ssize_t write(int fd, const void* data, size_t size) override {
    std::vector<std::string> names;
    listFolder(folder_.c_str(), names);
    std::sort(names.begin(), names.end());
    seen.push_back(names);
    return SystemFileHost::write(fd, data, size);
  }
  std::vector<std::vector<std::string>> seen;

 private:
  std::string folder_;
};

// A write cut short by a crash leaves nothing: while the bytes are written, the new file has
// no name in the folder.
TEST_F(TextFileTest, NewFileHasNoNameWhileItIsWritten) {
  writeBytes(path("cards.hat"), "old");
  FolderWatchingHost host(home_.root());
  {
    const test::FileHostScope scope(host);
    AtomicFileWriter writer(ansi(path("cards.hat")));
    writer.write("new");
    EXPECT_TRUE(test::succeeded(writer.commit()));
  }
  const std::vector<std::string> before{"cards.hat", "config", "data"};
  EXPECT_EQ(host.seen, std::vector<std::vector<std::string>>{before});
  EXPECT_EQ(readBytes(path("cards.hat")), "new");
}

// A writer that flushes sends each piece on as it comes, and still replaces the file only at
// its commit: one dropped before leaves the file as it was, and nothing of its own.
TEST_F(TextFileTest, FlushedWriterSendsItsPiecesOnAndReplacesTheFileOnlyAtItsCommit) {
  writeBytes(path("cards.hat"), "old");
  FolderWatchingHost host(home_.root());
  {
    const test::FileHostScope scope(host);
    for (const bool commit : {false, true}) {
      AtomicFileWriter writer(ansi(path("cards.hat")));
      for (const char* piece : {"one ", "two ", "three"}) {
        writer.write(piece);
        EXPECT_TRUE(test::succeeded(writer.flush()));
      }
      EXPECT_EQ(readBytes(path("cards.hat")), "old");
      if (commit) {
        EXPECT_TRUE(test::succeeded(writer.commit()));
      }
    }
  }
  EXPECT_EQ(host.seen.size(), 6u);  // one write a piece, none left for the commit
  EXPECT_EQ(readBytes(path("cards.hat")), "one two three");
  EXPECT_EQ(namesInFolder(), (std::vector<std::string>{"cards.hat", "config", "data"}));
}

// What earlier writes cut short left behind goes at the next write in the folder; the file
// of a write still going on, which holds its lock, stays, and so does every other name.
TEST_F(TextFileTest, WriterTakesAwayTheTemporaryFilesOfWritesCutShort) {
  const std::string stale[] = {".vardelo-0123456789abcdef.tmp", ".vardelo-ffffffffffffffff.tmp"};
  for (const std::string& name : stale) writeBytes(path(name), "half a card file");
  const std::vector<std::string> kept = {".vardelo-0123456789ABCDEF.tmp", ".vardelo-0123.tmp",
                                         ".vardelo-0123456789abcdef.tmp.hat", "vardelo.tmp"};
  for (const std::string& name : kept) writeBytes(path(name), "someone else's");
  const std::string live = ".vardelo-00000000000000aa.tmp";
  writeBytes(path(live), "being written");
  const int liveFd = ::open(path(live).c_str(), O_RDONLY);
  ASSERT_EQ(::flock(liveFd, LOCK_EX), 0);

  AtomicFileWriter writer(ansi(path("cards.hat")));
  writer.write("new");
  EXPECT_TRUE(test::succeeded(writer.commit()));
  ::close(liveFd);

  std::vector<std::string> expected = kept;
  expected.insert(expected.end(), {live, "cards.hat", "config", "data"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(namesInFolder(), expected);
  EXPECT_EQ(readBytes(path(live)), "being written");
}

TEST_F(TextFileTest, WriterRefusesAFileItsOwnerMadeReadOnly) {
  writeBytes(path("locked.hat"), "old");
  ::chmod(path("locked.hat").c_str(), 0444);
  AtomicFileWriter writer(ansi(path("locked.hat")));
  writer.write("new");
  EXPECT_FALSE(writer.commit().ok());
  // Refused at the first flush, and at the commit after it.
  AtomicFileWriter flushing(ansi(path("locked.hat")));
  flushing.write("new");
  EXPECT_EQ(flushing.flush().error(), EACCES);
  EXPECT_EQ(flushing.commit().error(), EACCES);
  EXPECT_EQ(readBytes(path("locked.hat")), "old");
  EXPECT_EQ(namesInFolder(), (std::vector<std::string>{"config", "data", "locked.hat"}));
}

// Each link of the user's own is followed, an absolute or a relative one, so that the file at
// the end is read and replaced and every link stays as it was.
TEST_F(TextFileTest, WriterReplacesTheFileThatALinkNamesAndKeepsTheLink) {
  std::filesystem::create_directory(path("cards"));
  writeBytes(path("cards/real.hat"), "old");
  std::filesystem::create_symlink(path("cards/real.hat"), path("absolute.hat"));
  std::filesystem::create_symlink("cards/real.hat", path("relative.hat"));
  std::filesystem::create_symlink("relative.hat", path("chain.hat"));
  for (const std::string link : {"absolute.hat", "relative.hat", "chain.hat"}) {
    SCOPED_TRACE(link);
    AtomicFileWriter writer(ansi(path(link)));
    writer.write("new " + link);
    EXPECT_TRUE(test::succeeded(writer.commit()));
    EXPECT_EQ(readBytes(path("cards/real.hat")), "new " + link);
    TextFileReader reader;
    ASSERT_TRUE(test::succeeded(reader.open(ansi(path(link)))));
    EXPECT_EQ(reader.takeAll(), "new " + link);
  }
  EXPECT_EQ(std::filesystem::read_symlink(path("absolute.hat")), path("cards/real.hat"));
  EXPECT_EQ(std::filesystem::read_symlink(path("relative.hat")), "cards/real.hat");
  EXPECT_EQ(std::filesystem::read_symlink(path("chain.hat")), "relative.hat");
  EXPECT_EQ(std::filesystem::directory_iterator(path("cards"))->path().filename(), "real.hat");
}

// In a folder others can write to, a link another user made may point at any of the user's
// files: it is refused at the first step of the way and at a later one. So are a link to
// nothing, and whatever is not a regular file (a named pipe, a folder, behind a link or not),
// which renaming over it would destroy and reading could wait on. The writer writes nothing,
// the readers open nothing, and everything stays as it was, the user's file to its last byte.
TEST_F(TextFileTest, LinksOfOtherUsersAndWhatIsNotARegularFileAreRefused) {
  writeBytes(path("own.hat"), "the user's own cards\r\n");
  if (!test::plantForeignLink(path("own.hat"), path("foreign.hat")))
    GTEST_SKIP() << "only the superuser can make a link another user owns";
  std::filesystem::create_symlink("foreign.hat", path("to-foreign.hat"));
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(path("folder"));
  std::filesystem::create_symlink(path("pipe"), path("to-pipe.hat"));
  std::filesystem::create_symlink(path("folder"), path("to-folder.hat"));
  std::filesystem::create_symlink(path("missing.hat"), path("dangling.hat"));
  std::filesystem::create_symlink("loop-b.hat", path("loop-a.hat"));
  std::filesystem::create_symlink("loop-a.hat", path("loop-b.hat"));
  struct Refused {
    std::string name, reason;
    Failure kind;
    int error = 0;  // the system's, when the system refused
  };
  const Refused refused[] = {
      {"foreign.hat", "Link made by another user", Failure::ForeignLink},
      {"to-foreign.hat", "Link made by another user", Failure::ForeignLink},
      {"pipe", "Not a regular file", Failure::NotRegularFile},
      {"to-pipe.hat", "Not a regular file", Failure::NotRegularFile},
      {"folder", "Is a directory", Failure::NotRegularFile, EISDIR},
      {"to-folder.hat", "Is a directory", Failure::NotRegularFile, EISDIR},
      {"dangling.hat", "Link to a file that does not exist", Failure::DanglingLink},
      {"loop-a.hat", "Too many levels of symbolic links", Failure::Other, ELOOP},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.name);
    const auto expectRefused = [&r](const Status& status) {
      EXPECT_EQ(status.reason(), r.reason);
      EXPECT_EQ(status.kind(), r.kind);
      EXPECT_EQ(status.error(), r.error);
    };
    AtomicFileWriter writer(ansi(path(r.name)));
    writer.write("new");
    expectRefused(writer.commit());
    TextFileReader reader;
    expectRefused(reader.open(ansi(path(r.name))));
    EXPECT_EQ(reader.length(), 0);
  }
  EXPECT_EQ(readBytes(path("own.hat")), "the user's own cards\r\n");
  EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(path("pipe"))));
  EXPECT_TRUE(std::filesystem::is_empty(path("folder")));
  for (const char* link : {"foreign.hat", "to-foreign.hat", "to-pipe.hat", "to-folder.hat",
                           "dangling.hat", "loop-a.hat"})
    EXPECT_TRUE(std::filesystem::is_symlink(path(link))) << link;
  EXPECT_EQ(std::filesystem::read_symlink(path("foreign.hat")), path("own.hat"));
  EXPECT_EQ(std::filesystem::read_symlink(path("dangling.hat")), path("missing.hat"));
  EXPECT_EQ(namesInFolder(),
            (std::vector<std::string>{"config", "dangling.hat", "data", "folder", "foreign.hat",
                                      "loop-a.hat", "loop-b.hat", "own.hat", "pipe",
                                      "to-folder.hat", "to-foreign.hat", "to-pipe.hat"}));
}

TEST_F(TextFileTest, ReadErrorIsReportedAndGivesNothing) {
  writeBytes(path("cards.hat"), "cards");
  test::FailingFileHost host(test::FileStep::Read, 1, EIO);
  const test::FileHostScope scope(host);
  TextFileReader reader;
  const Status opened = reader.open(ansi(path("cards.hat")));
  EXPECT_EQ(opened.reason(), "Input/output error");
  EXPECT_EQ(opened.error(), EIO);
  EXPECT_EQ(reader.length(), 0);
  EXPECT_TRUE(host.struck());
}

// A folder that cannot be flushed leaves the new file in place, but a power cut could bring
// the old one back: the write fails, unless the file system cannot flush a folder at all.
TEST_F(TextFileTest, WriterWhoseFolderCannotBeFlushedFailsUnlessNoFolderCanBe) {
  const struct {
    int error;
    std::string reason;  // empty: the write succeeds
  } kCases[] = {
      {EIO, "the new file is in place, but could not be flushed to disk: Input/output error"},
      {ENOSPC,
       "the new file is in place, but could not be flushed to disk: No space left on device"},
      {EINVAL, ""},
      {EOPNOTSUPP, ""}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.reason.empty() ? std::string("cannot flush a folder") : c.reason);
    writeBytes(path("cards.hat"), "old");
    test::FailingFileHost host(test::FileStep::SyncFolder, 1, c.error);
    const test::FileHostScope scope(host);
    AtomicFileWriter writer(ansi(path("cards.hat")));
    writer.write("new");
    const Status written = writer.commit();
    EXPECT_TRUE(host.struck());
    EXPECT_EQ(written.ok() ? std::string() : written.reason(), c.reason);
    EXPECT_TRUE(written.inPlace());
    EXPECT_EQ(readBytes(path("cards.hat")), "new");
    EXPECT_EQ(namesInFolder(), (std::vector<std::string>{"cards.hat", "config", "data"}));
  }
}

TEST_F(TextFileTest, WriterThatCannotWriteReportsWhyAndLeavesEverythingAsItWas) {
  writeBytes(path("plain.txt"), "a file, not a folder");
  std::filesystem::create_directory(path("folder.hat"));
  const std::string targets[] = {path("missing/cards.hat"), path("plain.txt/cards.hat"),
                                 path("folder.hat")};
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    AtomicFileWriter writer(ansi(target));
    writer.writeLine("new");
    const Status written = writer.commit();
    ASSERT_FALSE(written.ok());
    EXPECT_FALSE(written.reason().empty());
  }
  EXPECT_TRUE(std::filesystem::is_directory(path("folder.hat")));
  EXPECT_TRUE(std::filesystem::is_empty(path("folder.hat")));
  EXPECT_EQ(readBytes(path("plain.txt")), "a file, not a folder");
  EXPECT_EQ(namesInFolder(),
            (std::vector<std::string>{"config", "data", "folder.hat", "plain.txt"}));
}

// A disk that fills up in the middle of a write, made with the process's file size limit,
// which holds for root as well.
TEST_F(TextFileTest, WriterThatRunsOutOfRoomKeepsTheOldFile) {
  writeBytes(path("cards.hat"), "old cards\r\n");
  AtomicFileWriter writer(ansi(path("cards.hat")));
  writer.write(std::string(64 * 1024, 'x'));
  rlimit saved;
  ::getrlimit(RLIMIT_FSIZE, &saved);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const Status written = writer.commit();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.reason(), "File too large");
  EXPECT_EQ(readBytes(path("cards.hat")), "old cards\r\n");
  EXPECT_EQ(namesInFolder(), (std::vector<std::string>{"cards.hat", "config", "data"}));
}

}  // namespace
}  // namespace vardelo
