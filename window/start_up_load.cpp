#include "window/start_up_load.h"

#include "system/file_system.h"

namespace vardelo {

void StartUpLoad::begin(AnsiText path, CodecKey key) {
  path_ = path;
  loading_ = std::async(std::launch::async, [path = std::move(path), key = std::move(key)] {
    CardList cards(key);
    cards.load(path);
    ListBox::Sorted names = ListBox::sort(cards.names(), cards.namesHolder());
    return Loaded{std::move(cards), std::move(names)};
  });
}

std::optional<StartUpLoad::Loaded> StartUpLoad::take(const AnsiText& path) {
  if (!loading_.valid()) return std::nullopt;
  Loaded loaded = loading_.get();
  // The list knows the file as it was just before its read: anything since, even a write
  // that came while it read, shows in the file's stamp.
  if (path != path_ || files::stamp(path) != loaded.cards.stamp()) return std::nullopt;
  return loaded;
}

}  // namespace vardelo
