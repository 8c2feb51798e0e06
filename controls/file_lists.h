#pragma once

#include <functional>
#include <string>
#include <vector>

#include "controls/control.h"
#include "text/ansi_text.h"

namespace vardelo {

// The drives of the machine: "/" and the mounted volumes.
class DriveList : public Control {
 public:
  using Control::Control;
  ControlKind kind() const override { return ControlKind::DriveList; }
  const AnsiText& drive() const { return drive_; }
  void setDrive(AnsiText d);
  std::function<void()> onChange;

 private:
  AnsiText drive_ = ansi("/");
};

// The folders under a path. Setting a new path raises onChange.
class DirList : public Control {
 public:
  using Control::Control;
  ControlKind kind() const override { return ControlKind::DirList; }
  // Without a trailing "/", but for the root.
  const AnsiText& path() const { return path_; }
  // False, with the path unchanged, when the folder does not exist. A trailing "/" is not
  // part of the path: "/a/b/" is the folder "/a/b".
  bool setPath(const AnsiText& folder);
  std::function<void()> onChange;

 private:
  AnsiText path_;
};

// The files of a folder that match a pattern such as "*.hat", sorted by name.
class FileList : public Control {
 public:
  using Control::Control;
  ControlKind kind() const override { return ControlKind::FileList; }
  const AnsiText& path() const { return path_; }
  void setPath(AnsiText folder);
  const std::string& pattern() const { return pattern_; }
  void setPattern(std::string p);
  const std::vector<AnsiText>& files() const { return files_; }
  int selectedIndex() const { return selected_; }
  AnsiText selectedFile() const;
  void setSelectedIndex(int index);
  void refresh();
  // The user double-clicked the selected file.
  void userDoubleClicked() {
    if (onDblClick) onDblClick();
  }
  std::function<void()> onClick;
  std::function<void()> onDblClick;

 private:
  AnsiText path_;
  std::string pattern_ = "*.*";
  std::vector<AnsiText> files_;
  int selected_ = -1;
};

}  // namespace vardelo
