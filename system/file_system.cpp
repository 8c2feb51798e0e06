#include "system/file_system.h"

#include <mntent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "system/file_host.h"
#include "system/path.h"
#include "system/text_file.h"
#include "text/ascii.h"

namespace vardelo {
namespace {

bool statOf(const AnsiText& path, struct stat& info) {
  return fileHost().stat(toUtf8(path).c_str(), &info) == 0;
}

// A file-name pattern with "*" (any run of characters) and "?" (one character); letter case
// is not counted. "*.*" stands for every name, with or without a dot, as on the system the
// card files come from.
bool matches(std::string_view name, std::string_view pattern) {
  if (pattern == "*.*") return true;
  size_t n = 0, p = 0;
  size_t starAt = std::string_view::npos, resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeAt = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || lowerAscii(pattern[p]) == lowerAscii(name[n]))) {
      ++p;
      ++n;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool isUnder(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         path[folder.size()] == '/';
}

std::string homeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr)
    return user->pw_dir;
  return "/";
}

// Makes a folder and every missing folder above it, private to the user as the XDG base
// directories are meant to be. One that is there already costs one look, not a call for
// each folder above it.
void makeFolders(const std::string& folder) {
  struct stat info;
  if (fileHost().stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return;
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    fileHost().mkdir(folder.substr(0, slash).c_str(), 0700);
    if (slash == std::string::npos) return;
  }
}

// Where the program's folders go when no other place can be named.
std::string ownTemporaryFolder() { return "/tmp/vardelo-" + std::to_string(::getuid()); }

// Our own folder in /tmp: a folder, not a link, made by us and closed to others.
bool isOwnPrivateFolder(const std::string& folder) {
  struct stat info;
  return fileHost().lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

// $variable/vardelo when the variable holds an absolute path that the code page can hold,
// else ~/fallback/vardelo. Paths are Windows-1256 texts, so a folder whose name has a
// character outside it (a home folder named in another script) cannot be used; then the
// folder is /tmp/vardelo-UID/leaf, which the system may clear but which always has a name,
// and as a last resort, when someone else made that folder first, the current folder.
AnsiText programOwnFolder(const char* variable, const std::string& fallback,
                          const std::string& leaf) {
  std::vector<std::string> candidates;
  if (const char* base = std::getenv(variable); base != nullptr && base[0] == '/')
    candidates.push_back(paths::joined(base, "vardelo"));
  candidates.push_back(paths::joined(paths::joined(homeFolder(), fallback), "vardelo"));
  for (const std::string& candidate : candidates)
    if (std::optional<AnsiText> folder = fromUtf8(candidate)) return *folder;
  // Refused when someone else made it first; one that is missing is made by make().
  const std::string own = ownTemporaryFolder();
  struct stat info;
  if (fileHost().lstat(own.c_str(), &info) == 0 && !isOwnPrivateFolder(own)) return ansi(".");
  return ansi(paths::joined(own, leaf));
}

}  // namespace

namespace files {

std::optional<std::int64_t> size(const AnsiText& path) {
  struct stat info;
  if (!statOf(path, info) || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::int64_t>(info.st_size);
}

bool exists(const AnsiText& path) {
  struct stat info;
  return fileHost().lstat(toUtf8(path).c_str(), &info) == 0;
}

bool isFolder(const AnsiText& path) {
  struct stat info;
  return statOf(path, info) && S_ISDIR(info.st_mode);
}

bool sameFile(const AnsiText& a, const AnsiText& b) {
  struct stat first, second;
  return statOf(a, first) && statOf(b, second) && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

std::optional<FileStamp> stamp(const AnsiText& path) {
  struct stat info;
  if (!statOf(path, info)) return std::nullopt;
  return FileStamp{
      static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
      static_cast<std::int64_t>(info.st_size),
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

bool remove(const AnsiText& path) { return fileHost().unlink(toUtf8(path).c_str()) == 0; }

bool rename(const AnsiText& from, const AnsiText& to) {
  return fileHost().rename(toUtf8(from).c_str(), toUtf8(to).c_str()) == 0;
}

Status copy(const AnsiText& from, const AnsiText& to) {
  TextFileReader source;
  if (Status opened = source.open(from); !opened.ok()) return opened;
  AtomicFileWriter target(to);
  target.write(source.readChars(source.length()).bytes());
  return target.commit();
}

AnsiText currentFolder() {
  std::string buffer(256, '\0');
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return ansi("/");
    buffer.resize(buffer.size() * 2);
  }
  std::string folder = buffer.c_str();
  // A folder the code page cannot name is given as the nearest folder above it that it can.
  for (;;) {
    if (std::optional<AnsiText> name = fromUtf8(folder)) return *name;
    const size_t slash = folder.rfind('/');
    folder = slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
  }
}

bool setCurrentFolder(const AnsiText& folder) { return ::chdir(toUtf8(folder).c_str()) == 0; }

std::vector<AnsiText> drives() {
  std::vector<AnsiText> found{ansi("/")};
  const std::string home = homeFolder();
  if (std::optional<AnsiText> name = fromUtf8(home); name && home != "/") found.push_back(*name);
  if (FILE* table = ::setmntent("/proc/self/mounts", "r")) {
    while (const mntent* entry = ::getmntent(table)) {
      const std::string point = entry->mnt_dir;
      if (!isUnder(point, "/media") && !isUnder(point, "/mnt") && !isUnder(point, "/run/media"))
        continue;
      if (std::optional<AnsiText> name = fromUtf8(point)) found.push_back(*name);
    }
    ::endmntent(table);
  }
  std::sort(found.begin() + 1, found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

std::vector<AnsiText> list(const AnsiText& folder, const std::string& pattern) {
  std::vector<AnsiText> names;
  const std::string where = toUtf8(folder);
  std::vector<std::string> entries;
  if (fileHost().listFolder(where.c_str(), entries) != 0) return names;
  for (const std::string& name : entries) {
    // Names that begin with a dot are hidden files on this system, such as the temporary
    // files of an unfinished write.
    if (name.empty() || name[0] == '.') continue;
    // A name outside the code page could not be opened through the program's texts.
    const std::optional<AnsiText> ansiName = fromUtf8(name);
    if (!ansiName || !matches(ansiName->bytes(), pattern)) continue;
    struct stat info;
    if (fileHost().stat(paths::joined(where, name).c_str(), &info) == 0 && S_ISREG(info.st_mode))
      names.push_back(*ansiName);
  }
  // In the order a person looks for a name: letter case not counted, then by byte.
  std::sort(names.begin(), names.end(), [](const AnsiText& a, const AnsiText& b) {
    const AnsiText foldedA = foldCase(a), foldedB = foldCase(b);
    return foldedA != foldedB ? foldedA < foldedB : a < b;
  });
  return names;
}

}  // namespace files

namespace folders {

AnsiText settingsFolder() { return programOwnFolder("XDG_CONFIG_HOME", ".config", "config"); }

AnsiText programFolder() { return programOwnFolder("XDG_DATA_HOME", ".local/share", "data"); }

void make(const AnsiText& folder) {
  const std::string path = toUtf8(folder);
  if (const std::string own = ownTemporaryFolder(); isUnder(path, own)) {
    fileHost().mkdir(own.c_str(), 0700);
    if (!isOwnPrivateFolder(own)) return;  // someone else made it since: nothing goes in
  }
  makeFolders(path);
}

}  // namespace folders

}  // namespace vardelo
