#pragma once

#include "system/status.h"
#include "text/ansi_text.h"

namespace vardelo {

inline constexpr const char* kSettingsFileName = "doroviri.ini";

// The two lines the program keeps between runs: a folder and the current card file's name.
struct SettingsLines {
  AnsiText folder;
  AnsiText fileName;
};

// Each line is read whole, a comma included. A missing or unreadable file gives two empty
// lines, a file of one line an empty file name.
SettingsLines readSettingsFile(const AnsiText& path);

// Replaces the file by its two lines, each ended by CR LF, by atomic replacement.
Status writeSettingsFile(const AnsiText& path, const SettingsLines& lines);

}  // namespace vardelo
