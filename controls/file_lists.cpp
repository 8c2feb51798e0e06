/*
 * Keeps the chosen drive, folder and files. A new drive or folder is stored, then told to the
 * peer, then to onChange. The file list reads its folder anew whenever its path or pattern is set.
 */
#include "controls/file_lists.h"

#include "system/file_system.h"

namespace vardelo {

void DriveList::setDrive(AnsiText d) {
  if (d == drive_) return;
  drive_ = std::move(d);
  notify(Property::Text);
  if (onChange) onChange();
}

bool DirList::setPath(const AnsiText& folder) {
  if (!files::isFolder(folder)) return false;
  // "/a/b//" has its last other character at 3, so the first 4 characters, "/a/b", are kept; "/"
  // has none and stays the root.
  const size_t last = folder.bytes().find_last_not_of('/');
  const AnsiText path = last == std::string::npos ? ansi("/") : folder.substr(0, last + 1);
  if (path == path_) return true;
  path_ = path;
  notify(Property::Text);
  if (onChange) onChange();
  return true;
}

void FileList::setPath(AnsiText folder) {
  path_ = std::move(folder);
  refresh();
}

void FileList::setPattern(std::string p) {
  pattern_ = std::move(p);
  refresh();
}

AnsiText FileList::selectedFile() const {
  return selected_ >= 0 && selected_ < static_cast<int>(files_.size())
             ? files_[static_cast<size_t>(selected_)]
             : AnsiText();
}

void FileList::setSelectedIndex(int index) {
  if (index < -1 || index >= static_cast<int>(files_.size())) return;
  selected_ = index;
  notify(Property::Selection);
  if (onClick) onClick();
}

void FileList::refresh() {
  files_ = path_.empty() ? std::vector<AnsiText>() : files::list(path_, pattern_);
  // The old index could now point at another file.
  selected_ = -1;
  notify(Property::Items);
}

}  // namespace vardelo
