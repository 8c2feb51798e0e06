/*
 * Checks how paths are joined and taken apart as plain text, with tables of cases that need no
 * files on the disk.
 */
#include "system/path.h"

#include <gtest/gtest.h>

namespace vardelo {
namespace {

TEST(Paths, JoinFolderAndNameWithOneSeparator) {
  const struct {
    const char* folder;
    const char* name;
    const char* joined;
  } cases[] = {{"/a", "b", "/a/b"},
               {"/a/", "b", "/a/b"},
               {"/", "b", "/b"},
               {"", "b", "b"},
               {".", "b", "./b"}};
  for (const auto& c : cases) EXPECT_EQ(paths::joined(c.folder, c.name), c.joined) << c.folder;
}

TEST(Paths, FolderOfAPathAndAFolderEndingInASeparator) {
  const struct {
    const char* path;
    const char* folder;
  } cases[] = {{"/a/b.hat", "/a"}, {"/b.hat", "/"}, {"b.hat", "."}, {"/a/b/", "/a/b"}};
  for (const auto& c : cases) EXPECT_EQ(paths::folderOf(c.path), c.folder) << c.path;
  EXPECT_EQ(paths::withTrailingSeparator("/a"), "/a/");
  EXPECT_EQ(paths::withTrailingSeparator("/a/"), "/a/");
  EXPECT_EQ(paths::withTrailingSeparator(""), "/");
}

}  // namespace
}  // namespace vardelo
