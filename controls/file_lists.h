#pragma once

#include <functional>
#include <string>
#include <vector>

#include "controls/control.h"

namespace vardelo {

// The drives of the machine: "/" and the mounted volumes.
class DriveList : public Control {
 public:
  using Control::Control;
  ControlKind kind() const override { return ControlKind::DriveList; }
  const std::string& drive() const { return drive_; }
  void setDrive(std::string d);
  std::function<void()> onChange;

 private:
  std::string drive_ = "/";
};

// The folders under a path. Setting a new path raises onChange.
class DirList : public Control {
 public:
  using Control::Control;
  ControlKind kind() const override { return ControlKind::DirList; }
  // Without a trailing "/", but for the root.
  const std::string& path() const { return path_; }
  // False, with the path unchanged, when the folder does not exist. A trailing "/" is not
  // part of the path: "/a/b/" is the folder "/a/b".
  bool setPath(const std::string& folder);
  std::function<void()> onChange;

 private:
  std::string path_;
};

// The files of a folder that match a pattern such as "*.hat", sorted by name.
class FileList : public Control {
 public:
  using Control::Control;
  ControlKind kind() const override { return ControlKind::FileList; }
  const std::string& path() const { return path_; }
  void setPath(std::string folder);
  const std::string& pattern() const { return pattern_; }
  void setPattern(std::string p);
  const std::vector<std::string>& files() const { return files_; }
  int selectedIndex() const { return selected_; }
  std::string selectedFile() const;
  void setSelectedIndex(int index);
  void refresh();
  // The user double-clicked the selected file.
  void userDoubleClicked() {
    if (onDblClick) onDblClick();
  }
  std::function<void()> onClick;
  std::function<void()> onDblClick;

 private:
  std::string path_;
  std::string pattern_ = "*.*";
  std::vector<std::string> files_;
  int selected_ = -1;
};

}  // namespace vardelo
