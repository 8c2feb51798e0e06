#pragma once

#include <string>
#include <string_view>

#include "text/ansi_text.h"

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

// The same for the program's paths, which are Windows-1256 texts.
AnsiText joined(const AnsiText& folder, const AnsiText& name);
AnsiText folderOf(const AnsiText& path);
AnsiText fileNameOf(const AnsiText& path);
AnsiText withTrailingSeparator(const AnsiText& folder);

}  // namespace vardelo::paths
