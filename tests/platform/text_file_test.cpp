/*
 * Checks a reader that takes lines, comma-separated fields or counted characters from one moving
 * position, and a writer whose commit puts the new file in place. Every test has its own temporary
 * home, whose root already holds "config" and "data", so both names appear in the expected
 * listings. Reader tests mostly compare the pieces read with a table. Writer tests look at the
 * file's bytes and often at the folder's names, where a leftover temporary file would show. A
 * commit returns no value on success and the reason as text on failure.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <vector>

#include "tests/support/headless.h"

namespace vardelo {
namespace {

using test::readBytes;
using test::writeBytes;

class TextFileTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return home_.root() + "/" + name; }
  // Writes the same file.txt on each call, so a later case replaces the earlier one. A failed open
  // is reported without stopping the test, because gtest's ASSERT macros cannot be used in a
  // function that returns a value.
  TextFileReader openWith(const std::string& bytes) {
    writeBytes(path("file.txt"), bytes);
    TextFileReader reader;
    EXPECT_TRUE(reader.open(path("file.txt"))) << reader.error();
    return reader;
  }
  // The names in the test's folder, to see that no temporary file is left behind.
  std::vector<std::string> namesInFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(home_.root()))
      names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TemporaryHome home_;
};

// The bytes of a file and the pieces expected from them: lines in one test, fields in the other.
struct LinesCase {
  std::string bytes;
  std::vector<std::string> lines;
};

TEST_F(TextFileTest, LinesEndAtCrLfOrLoneLfAndTheLastAtTheEnd) {
  // A break at the end opens no further line, so "\r\n" is one empty line. A CR without an LF
  // after it stays in the text. The case with a NUL gives its length, since the literal would
  // otherwise end at the NUL.
  const LinesCase cases[] = {
      {"", {}},
      {"\r\n", {""}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\ntwo", {"one", "two"}},
      {"one\r\n\r\nthree", {"one", "", "three"}},
      {"lone\rreturn\r\n", {"lone\rreturn"}},
      {"return at end\r", {"return at end\r"}},
      {std::string("\0\x1A\xB6\x01", 4) + "\r\n\xFF", {std::string("\0\x1A\xB6\x01", 4), "\xFF"}},
  };
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    TextFileReader reader = openWith(c.bytes);
    EXPECT_EQ(reader.length(), static_cast<std::int64_t>(c.bytes.size()));
    // Asked before any reading: counting must not move the position, as the loop below still has
    // to get every line.
    EXPECT_EQ(reader.linesLeft(), c.lines.size());
    std::vector<std::string> lines;
    while (std::optional<AnsiText> line = reader.readLine()) lines.push_back(*line);
    EXPECT_EQ(lines, c.lines);
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.linesLeft(), 0u);
  }
}

TEST_F(TextFileTest, FieldsEndAtACommaOrTheLineAfterLeadingBlanks) {
  // Blanks before a field are dropped, tabs included, but those after it stay, as in "b ". Two
  // commas in a row hold an empty field between them, while a comma at the very end opens none.
  const LinesCase cases[] = {
      {"", {}},
      {"\r\n", {""}},
      {"  folder\r\nname.hat\r\n", {"folder", "name.hat"}},
      {"C:\\a, b\\\r\nname\r\n", {"C:\\a", "b\\", "name"}},
      {"a,,b ,\tc", {"a", "", "b ", "c"}},
      {"last,", {"last"}},
  };
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    TextFileReader reader = openWith(c.bytes);
    std::vector<std::string> fields;
    while (std::optional<AnsiText> field = reader.readField()) fields.push_back(*field);
    EXPECT_EQ(fields, c.lines);
  }
}

TEST_F(TextFileTest, CharactersAreReadWithTheirLineBreaks) {
  TextFileReader reader = openWith("ab\r\ncd\r\n");
  EXPECT_EQ(reader.readLine(), "ab");
  // Three characters stop between the CR and the LF, so the next read starts with the lone LF and
  // gets just that, although 100 were asked for. At the end, characters give an empty text and a
  // line gives no value.
  EXPECT_EQ(reader.readChars(3), "cd\r");
  EXPECT_EQ(reader.readChars(0), "");
  EXPECT_EQ(reader.readChars(100), "\n");
  EXPECT_EQ(reader.readChars(1), "");
  EXPECT_EQ(reader.readLine(), std::nullopt);
}

TEST_F(TextFileTest, OpeningFailsOnAMissingFileAndOnAFolder) {
  std::filesystem::create_directory(path("folder"));
  for (const std::string name : {"missing.txt", "folder"}) {
    SCOPED_TRACE(name);
    // The reader starts on a file with text in it, so the checks show that a failed open also lets
    // go of the old file.
    TextFileReader reader = openWith("old text");
    EXPECT_FALSE(reader.open(path(name)));
    EXPECT_FALSE(reader.error().empty());
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.readLine(), std::nullopt);
  }
}

TEST_F(TextFileTest, WriterReplacesTheFileWithExactlyItsBytes) {
  // The old content is longer than the six new bytes, so any tail left from it would show.
  writeBytes(path("cards.hat"), "old content that is longer");
  AtomicFileWriter writer(path("cards.hat"));
  writer.write("A");
  writer.writeLine("B");
  writer.writeLine("");
  EXPECT_EQ(writer.commit(), std::nullopt);
  EXPECT_EQ(readBytes(path("cards.hat")), "AB\r\n\r\n");
  EXPECT_EQ(namesInFolder(), (std::vector<std::string>{"cards.hat", "config", "data"}));
}

TEST_F(TextFileTest, WriterKeepsTheOldFilesPermissionsAndGivesNewOnesTheUmask) {
  writeBytes(path("private.hat"), "old");
  ::chmod(path("private.hat").c_str(), 0600);
  // A fixed umask makes the new file 0644 (0666 without 022) on any host. It belongs to the whole
  // process, so it is put back before the checks.
  const mode_t oldMask = ::umask(022);
  EXPECT_EQ(AtomicFileWriter(path("private.hat")).commit(), std::nullopt);
  EXPECT_EQ(AtomicFileWriter(path("new.hat")).commit(), std::nullopt);
  ::umask(oldMask);
  EXPECT_EQ(std::filesystem::status(path("private.hat")).permissions(),
            std::filesystem::perms(0600));
  EXPECT_EQ(std::filesystem::status(path("new.hat")).permissions(), std::filesystem::perms(0644));
}

TEST_F(TextFileTest, WriterRefusesAFileItsOwnerMadeReadOnly) {
  writeBytes(path("locked.hat"), "old");
  ::chmod(path("locked.hat").c_str(), 0444);
  AtomicFileWriter writer(path("locked.hat"));
  writer.write("new");
  // Replacing a file by rename needs write permission on its folder, not on the file, so this
  // refusal does not come by itself.
  EXPECT_NE(writer.commit(), std::nullopt);
  EXPECT_EQ(readBytes(path("locked.hat")), "old");
  EXPECT_EQ(namesInFolder(), (std::vector<std::string>{"config", "data", "locked.hat"}));
}

TEST_F(TextFileTest, WriterReplacesTheFileThatALinkNamesAndKeepsTheLink) {
  writeBytes(path("real.hat"), "old");
  std::filesystem::create_symlink(path("real.hat"), path("link.hat"));
  AtomicFileWriter writer(path("link.hat"));
  writer.write("new");
  EXPECT_EQ(writer.commit(), std::nullopt);
  // A rename onto the link's own path would have put a plain file in place of the link.
  EXPECT_TRUE(std::filesystem::is_symlink(path("link.hat")));
  EXPECT_EQ(readBytes(path("real.hat")), "new");
}

TEST_F(TextFileTest, WriterThatCannotWriteReportsWhyAndLeavesEverythingAsItWas) {
  writeBytes(path("plain.txt"), "a file, not a folder");
  std::filesystem::create_directory(path("folder.hat"));
  // A parent that does not exist, a parent that is a plain file, and a target that is itself a
  // folder.
  const std::string targets[] = {path("missing/cards.hat"), path("plain.txt/cards.hat"),
                                 path("folder.hat")};
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    AtomicFileWriter writer(target);
    writer.writeLine("new");
    const std::optional<std::string> failure = writer.commit();
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->empty());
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
  AtomicFileWriter writer(path("cards.hat"));
  writer.write(std::string(64 * 1024, 'x'));
  rlimit saved;
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write fails with an error that commit can report.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, so the process may raise it again. The limit comes after
  // write, so the test relies on commit to send the 64 KiB to disk.
  small.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const std::optional<std::string> failure = writer.commit();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  // Limit and handler are restored before the ASSERT, which returns from the test when it fails
  // and would leave them set for later tests.
  std::signal(SIGXFSZ, oldHandler);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(*failure, "File too large");
  EXPECT_EQ(readBytes(path("cards.hat")), "old cards\r\n");
  EXPECT_EQ(namesInFolder(), (std::vector<std::string>{"cards.hat", "config", "data"}));
}

}  // namespace
}  // namespace vardelo
