#pragma once

#include <future>
#include <optional>

#include "card/card_list.h"
#include "controls/list_box.h"
#include "text/ansi_text.h"

namespace vardelo {

// The card file the program opens with, read, its names decoded and put in the name list's
// order on a thread of its own while the splash is shown, so that the first card shows when
// the splash ends, as soon as with an empty file. Nothing of it is shown until taken.
class StartUpLoad {
 public:
  struct Loaded {
    CardList cards;
    ListBox::Sorted names;
  };

  // Begins reading the card file at path.
  void begin(AnsiText path, CodecKey key);
  // What the read of path gave, once it has ended; none when no read of path was begun, or
  // the file changed since the read began (it is then to be read again).
  std::optional<Loaded> take(const AnsiText& path);

 private:
  AnsiText path_;
  std::future<Loaded> loading_;
};

}  // namespace vardelo
