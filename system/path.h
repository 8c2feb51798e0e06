#pragma once

#include <string>
#include <string_view>

namespace vardelo::paths {

// Paths of the host, "/" between folders; in Windows-1256 or UTF-8 alike, since "/" is the
// same byte in both.
inline constexpr char kSeparator = '/';

// The path of name inside folder: "/a" and "b" give "/a/b"; "/a/" and "/" need no second separator.
std::string joined(std::string_view folder, std::string_view name);

// The folder of a path, without its trailing separator but for the root: "/a/b" gives "/a",
// "/b" gives "/", a bare name ".".
std::string folderOf(std::string_view path);

// The last part of a path: "/a/b" gives "b", a bare name itself.
std::string fileNameOf(std::string_view path);

// The folder with a separator at its end, the form the program holds the data folder in:
// "/a" gives "/a/".
std::string withTrailingSeparator(std::string_view folder);

}  // namespace vardelo::paths
