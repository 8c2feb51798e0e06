/*
 * Splits and joins paths purely as text, without asking the file system. The string_view versions
 * do the work; the AnsiText ones run them on the raw bytes and wrap the result.
 */
#include "system/path.h"

namespace vardelo::paths {

// An empty folder adds no separator, so the name stays relative instead of landing under the root.
std::string joined(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != kSeparator) path += kSeparator;
  path += name;
  return path;
}

// "/a" gives "/", and a bare "a" gives ".", so the result is never empty.
std::string folderOf(std::string_view path) {
  const size_t slash = path.rfind(kSeparator);
  if (slash == std::string_view::npos) return ".";
  return slash == 0 ? std::string(1, kSeparator) : std::string(path.substr(0, slash));
}

// Empty when the path ends in a separator.
std::string fileNameOf(std::string_view path) {
  const size_t slash = path.rfind(kSeparator);
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string withTrailingSeparator(std::string_view folder) {
  std::string path(folder);
  if (path.empty() || path.back() != kSeparator) path += kSeparator;
  return path;
}

AnsiText joined(const AnsiText& folder, const AnsiText& name) {
  return AnsiText::fromBytes(joined(folder.bytes(), name.bytes()));
}

AnsiText folderOf(const AnsiText& path) { return AnsiText::fromBytes(folderOf(path.bytes())); }

AnsiText fileNameOf(const AnsiText& path) { return AnsiText::fromBytes(fileNameOf(path.bytes())); }

AnsiText withTrailingSeparator(const AnsiText& folder) {
  return AnsiText::fromBytes(withTrailingSeparator(folder.bytes()));
}

}  // namespace vardelo::paths
