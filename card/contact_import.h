#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "card/card_import.h"
#include "card/contact.h"

namespace vardelo {

// The formats contacts come in from other programs.
enum class ContactFormat { VCard, Csv };

// One contact the report names: left out, or taken with changes.
struct ContactOutcome {
  size_t number = 0;      // its place in the input, from 1
  std::string name;       // as read, in UTF-8
  ImportVerdict verdict;  // left out or not
  std::string problem;    // the reader's reason, for LeftOut::Problem
  // What the reading and the fitting changed; of a text cut, only its first characters,
  // enough to know it by (kMostOfCutKept bytes at most), however long it was.
  std::vector<ContactChange> changes;
};
inline constexpr size_t kMostOfCutKept = 256;

// What an import did, for the tool and the window to word.
struct ImportReport {
  ContactSource source;  // its status a failure when the input gave nothing to take
  size_t added = 0;
  size_t changed = 0;                           // added with changes
  std::array<size_t, kLeftOutCount> leftOut{};  // by reason, in the order of LeftOut
  std::vector<ContactOutcome> outcomes;         // every contact left out or changed, in order
  size_t leftOutTotal() const;
};

// Told, on the thread that imports, how many contacts were taken so far, of about how many
// the input holds; the last call, when all are taken, gives the true count as both.
using ImportProgress = std::function<void(size_t done, size_t total)>;
// Told of parts of the input the reading has gone past, from any of the reading threads:
// a caller that holds the input as a mapping of its file may let those pages go, to be read
// in again should they be touched once more (for a CSV, the point is judged by what the
// rows held, and may run a little ahead).
using ImportBytesRead = std::function<void(std::string_view part)>;

// Reads the contacts of an input of another program and adds them through import to its
// card list, in the order of the input. An input with no contact of the format at all, and
// a CSV input that turns out not to be CSV, add nothing, and the source says why. The tool
// and the window both import through here.
ImportReport importContacts(std::string_view bytes, ContactFormat format, CardImport& import,
                            const ImportProgress& progress = {}, const ImportBytesRead& read = {});

}  // namespace vardelo
