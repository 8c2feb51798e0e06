#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ansi_text.h"

namespace vardelo {

// Case-insensitive order of Windows-1256 texts, the order of a sorted list box.
class Collation {
 public:
  Collation();
  ~Collation();
  Collation(const Collation&) = delete;
  Collation& operator=(const Collation&) = delete;

  // The shared instance; building a collator is costly.
  static const Collation& instance();

  // Negative, zero or positive as a sorts before, with or after b.
  int compare(const AnsiText& a, const AnsiText& b) const;

  // A byte key whose plain byte order is the collation order; for sorting many texts.
  std::string sortKey(const AnsiText& text) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vardelo
