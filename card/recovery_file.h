#pragma once

#include <optional>
#include <string_view>

#include "card/card.h"
#include "system/status.h"
#include "text/ansi_text.h"

namespace vardelo {

inline constexpr const char* kRecoveryFileName = "Saved_tmp.txt";
// Where the work of an edit never offered goes when a new edit begins to record.
inline constexpr const char* kRecoveryFileAside = "Saved_tmp.txt.1";
// Kept in the settings folder while the recovery file holds an edit that did not end.
inline constexpr const char* kUnendedEditFileName = "unended-edit";

// The record of the card being edited, kept plain so that a crash loses at most a few
// seconds of typing: each of its ten texts followed by "}", then CR LF. An empty name is
// written as "بدون عـنوان" so that the record never starts with a bare separator.
AnsiText recoveryRecord(const Card& card);

// The ten texts from the first ten slots of the fifteen-pass split at "}".
Card splitRecoveryRecord(AnsiView text);
// The card of the recovery file at path, split as above.
Status readRecoveryFile(const AnsiText& path, Card& card);

// The edit whose work a recovery file holds, from its first write until a save or a cancel
// ends it: what a start after a crash needs to offer that work back and resume the edit.
struct UnendedEdit {
  AnsiText recoveryFile;             // the recovery file's path
  AnsiText cardFile;                 // the card file the edit was made on
  std::optional<AnsiText> modified;  // the name of the card modified; none for a new card
  bool offered = false;              // whether the work was offered back since
  friend bool operator==(const UnendedEdit&, const UnendedEdit&) = default;
};

// Lines of the file: "new" or "modify", "offered" or "waiting", the two paths, the name.
// None when the file is missing or is not such a file.
std::optional<UnendedEdit> readUnendedEdit(const AnsiText& path);
Status writeUnendedEdit(const AnsiText& path, const UnendedEdit& edit);

}  // namespace vardelo
