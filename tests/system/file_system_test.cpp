/*
 * Runs the file, listing and program-folder functions against a real directory tree: a test plants
 * files, folders or a pipe, passes their paths through ansi() to the function it checks, then
 * looks at both the answer and what the disk holds. The fixture gives each test a temporary home
 * of its own, so files do not carry over between tests. The current folder and HOME belong to the
 * whole process instead, so the tests that change them save the old value and put it back.
 */
#include "system/file_system.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/headless.h"
#include "tests/support/status.h"

namespace vardelo {
namespace {

using test::readBytes;
using test::writeBytes;

class FileSystemTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return home_.root() + "/" + name; }
  test::TemporaryHome home_;
};

TEST_F(FileSystemTest, FilesByNameTellAFileFromAFolderAndAMissingPath) {
  writeBytes(path("cards.hat"), "12345");
  std::filesystem::create_directory(path("folder"));
  struct Case {
    std::string name;
    std::optional<std::int64_t> size;
    bool exists;
    bool isFolder;
  };
  // A folder and a missing path both give no size, so only exists and isFolder tell the two apart.
  const Case cases[] = {{"cards.hat", 5, true, false},
                        {"folder", std::nullopt, true, true},
                        {"missing.hat", std::nullopt, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(files::size(ansi(path(c.name))), c.size);
    EXPECT_EQ(files::exists(ansi(path(c.name))), c.exists);
    EXPECT_EQ(files::isFolder(ansi(path(c.name))), c.isFolder);
  }
  EXPECT_TRUE(files::remove(ansi(path("cards.hat"))));
  EXPECT_FALSE(files::exists(ansi(path("cards.hat"))));
  // A second removal finds nothing and returns false; the next line shows that a folder is
  // refused, even an empty one.
  EXPECT_FALSE(files::remove(ansi(path("cards.hat"))));
  EXPECT_FALSE(files::remove(ansi(path("folder"))));
}

TEST_F(FileSystemTest, CopyGivesTheSameBytesAndFailsOnAMissingSource) {
  // The length 7 is given because the text holds a zero byte: without it the string would end
  // after its first three bytes, and the rest would never be tried.
  const std::string bytes("a\r\n\0\xB6\r\n", 7);
  writeBytes(path("cards.hat"), bytes);
  // At 12 bytes this is longer than the 7 copied over it, so any of its tail left behind would
  // show.
  writeBytes(path("cards.hat.bak"), "older backup");
  // Starts as true so that the check below proves the copy cleared it; the copy from a missing
  // source must then set it again.
  bool readFailed = true;
  EXPECT_TRUE(test::succeeded(
      files::copy(ansi(path("cards.hat")), ansi(path("cards.hat.bak")), readFailed)));
  EXPECT_FALSE(readFailed);
  EXPECT_EQ(readBytes(path("cards.hat.bak")), bytes);

  EXPECT_FALSE(files::copy(ansi(path("missing.hat")), ansi(path("copy.hat")), readFailed).ok());
  EXPECT_TRUE(readFailed);
  EXPECT_FALSE(files::exists(ansi(path("copy.hat"))));
}

// A backup is made by a copy: a named pipe where the copy should go is not replaced.
TEST_F(FileSystemTest, CopyRefusesToReplaceWhatIsNotARegularFile) {
  writeBytes(path("cards.hat"), "cards");
  ASSERT_EQ(::mkfifo(path("cards.hat.bak").c_str(), 0600), 0);
  bool readFailed = true;
  EXPECT_EQ(files::copy(ansi(path("cards.hat")), ansi(path("cards.hat.bak")), readFailed).reason(),
            "Not a regular file");
  // The source could be read and only the target was refused, so the flag must come back false.
  EXPECT_FALSE(readFailed);
  EXPECT_TRUE(std::filesystem::is_fifo(path("cards.hat.bak")));
}

TEST_F(FileSystemTest, ListGivesTheMatchingFilesSortedWithoutCase) {
  for (const char* name : {"b.hat", "A.HAT", "C.hat", "c.txt", ".hidden.hat", "noext", "b.hat.bak"})
    writeBytes(path(name), "");
  std::filesystem::create_directory(path("folder.hat"));
  const AnsiText arabic = ansi("دفتر.hat");
  writeBytes(path(toUtf8(arabic)), "");

  using Names = std::vector<AnsiText>;
  const AnsiText root = ansi(home_.root());
  // Without case, b.hat sorts between A.HAT and C.hat; by bytes it would follow both. The hidden
  // file, the folder folder.hat and b.hat.bak stay out.
  EXPECT_EQ(files::list(root, "*.hat"),
            (Names{ansi("A.HAT"), ansi("b.hat"), ansi("C.hat"), arabic}));
  // This pattern also takes noext, which has no dot, but still leaves out the hidden file and the
  // folder.
  EXPECT_EQ(files::list(root, "*.*"), (Names{ansi("A.HAT"), ansi("b.hat"), ansi("b.hat.bak"),
                                             ansi("C.hat"), ansi("c.txt"), ansi("noext"), arabic}));
  EXPECT_EQ(files::list(root, "?.TXT"), (Names{ansi("c.txt")}));
  EXPECT_EQ(files::list(root, "*.bak"), (Names{ansi("b.hat.bak")}));
  EXPECT_EQ(files::list(ansi(path("missing")), "*.hat"), Names{});
}

TEST_F(FileSystemTest, PathsInTheCodePageReachTheHostsUtf8Names) {
  const AnsiText folder = ansi(home_.root() + "/مجلد");
  std::filesystem::create_directory(toUtf8(folder));
  writeBytes(toUtf8(folder) + "/" + toUtf8(ansi("ملف.hat")), "abc");
  EXPECT_TRUE(files::isFolder(folder));
  EXPECT_EQ(files::size(folder + ansi("/ملف.hat")), 3);
}

TEST_F(FileSystemTest, CurrentFolderFollowsTheFolderSet) {
  const AnsiText before = files::currentFolder();
  const AnsiText folder = ansi(home_.root() + "/مجلد");
  std::filesystem::create_directory(toUtf8(folder));
  ASSERT_TRUE(files::setCurrentFolder(folder));
  EXPECT_EQ(files::currentFolder(), folder);
  writeBytes(toUtf8(folder) + "/here.hat", "abc");
  EXPECT_EQ(files::size(ansi("here.hat")), 3);  // a bare name is looked up in the current folder
  EXPECT_FALSE(files::setCurrentFolder(ansi(path("missing"))));
  EXPECT_EQ(files::currentFolder(), folder);
  ASSERT_TRUE(files::setCurrentFolder(before));
}

// Naming the folders makes nothing; make() makes each, private, with the folders above it.
TEST_F(FileSystemTest, ProgramFoldersFollowTheXdgVariablesAndAreMadeWhenAsked) {
  // Both trees go first, so that the checks that they do not exist prove that asking for the names
  // created nothing.
  std::filesystem::remove_all(path("config"));
  std::filesystem::remove_all(path("data"));
  EXPECT_EQ(toUtf8(folders::settingsFolder()), home_.settingsFolder());
  EXPECT_EQ(toUtf8(folders::programFolder()), home_.programFolder());
  EXPECT_FALSE(std::filesystem::exists(path("config")));
  EXPECT_FALSE(std::filesystem::exists(path("data")));
  for (const std::string& folder : {home_.settingsFolder(), home_.programFolder()}) {
    SCOPED_TRACE(folder);
    folders::make(ansi(folder));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all);
    folders::make(ansi(folder));  // made already: left as it is
    EXPECT_TRUE(std::filesystem::is_directory(folder));
  }
}

TEST_F(FileSystemTest, ProgramFoldersFallBackToTheHomeFolder) {
  // Copied into a string before setenv, which may change or invalidate the text that getenv points
  // to.
  const std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", home_.root().c_str(), 1);
  unsetenv("XDG_DATA_HOME");
  setenv("XDG_CONFIG_HOME", "relative/config", 1);  // not absolute: not to be used
  EXPECT_EQ(toUtf8(folders::settingsFolder()), home_.root() + "/.config/vardelo");
  EXPECT_EQ(toUtf8(folders::programFolder()), home_.root() + "/.local/share/vardelo");
  EXPECT_FALSE(std::filesystem::exists(home_.root() + "/.config"));
  folders::make(folders::settingsFolder());
  folders::make(folders::programFolder());
  EXPECT_TRUE(std::filesystem::is_directory(home_.root() + "/.config/vardelo"));
  EXPECT_TRUE(std::filesystem::is_directory(home_.root() + "/.local/share/vardelo"));
  EXPECT_EQ(std::filesystem::status(home_.root() + "/.config/vardelo").permissions(),
            std::filesystem::perms::owner_all);
  setenv("HOME", oldHome.c_str(), 1);
}

TEST_F(FileSystemTest, DrivesBeginWithTheRootAndHoldTheHomeFolderOnce) {
  const std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", home_.root().c_str(), 1);
  const std::vector<AnsiText> drives = files::drives();
  // Put back before the first check, because a failing ASSERT leaves the test at once and would
  // let later tests run with the temporary HOME.
  setenv("HOME", oldHome.c_str(), 1);
  ASSERT_FALSE(drives.empty());
  EXPECT_EQ(drives.front(), ansi("/"));
  EXPECT_EQ(std::count(drives.begin(), drives.end(), ansi(home_.root())), 1);
  // The root stays in front whatever the order, so only the entries after it are sorted; begin() +
  // 1 relies on the check above that the list is not empty.
  EXPECT_TRUE(std::is_sorted(drives.begin() + 1, drives.end()));
}

}  // namespace
}  // namespace vardelo
