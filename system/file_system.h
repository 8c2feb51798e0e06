#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "system/status.h"
#include "text/ansi_text.h"

namespace vardelo {

// Files by name. Paths are Windows-1256 texts; "/" separates folders.
namespace files {

std::optional<std::int64_t> size(const AnsiText& path);  // empty for a missing file
// Whether anything is at the path, a link to nothing included.
bool exists(const AnsiText& path);
bool isFolder(const AnsiText& path);
// Whether both paths name one file that is there, by whatever names or links.
bool sameFile(const AnsiText& a, const AnsiText& b);
// What tells one version of a file from another: a file replaced by a rename is another
// inode, and one written in place has another size or time of change.
struct FileStamp {
  std::uint64_t device = 0, inode = 0;
  std::int64_t size = 0, changedNanoseconds = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
// Empty when nothing is at the path.
std::optional<FileStamp> stamp(const AnsiText& path);
bool remove(const AnsiText& path);  // false for a missing file
// Gives a file another name, in place of whatever had it; a link is moved, not followed.
bool rename(const AnsiText& from, const AnsiText& to);
// Copies in full, by the same safe replacement as AtomicFileWriter.
Status copy(const AnsiText& from, const AnsiText& to);

// The process's current folder, without a trailing separator unless it is the root.
AnsiText currentFolder();
bool setCurrentFolder(const AnsiText& folder);

// "/" and the mounted volumes a user keeps files on.
std::vector<AnsiText> drives();

// The names of the regular files in a folder that match a pattern such as "*.hat", sorted and
// matched without regard to letter case.
std::vector<AnsiText> list(const AnsiText& folder, const std::string& pattern);

}  // namespace files

// The program's two folders, as the environment names them. Naming a folder does not create
// it: make() creates each one before the first write into it.
namespace folders {
// Where the settings live: $XDG_CONFIG_HOME/vardelo, else ~/.config/vardelo.
AnsiText settingsFolder();
// Where the card files live: $XDG_DATA_HOME/vardelo, else ~/.local/share/vardelo.
AnsiText programFolder();
// Makes one of them and every missing folder above it, private to the user.
void make(const AnsiText& folder);
}  // namespace folders

}  // namespace vardelo
