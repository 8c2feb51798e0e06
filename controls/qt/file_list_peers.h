#pragma once

#include "controls/file_lists.h"
#include "controls/qt/widget_peer.h"

class QComboBox;
class QListWidget;

namespace vardelo {

// A DriveList as a drop-down of "/" and the mounted volumes; the user's pick sets the drive.
class DriveListPeer : public WidgetPeer {
 public:
  DriveListPeer(DriveList& drives, QWidget* parent, QFont font);
  void changed(Property what) override;

 private:
  DriveList& drives_;
  QComboBox* widget_;
};

// A DirList as a list of the folders from the root down to its path, then the folders in
// it, each a step further in. Opening one (double-click or Enter) sets the path.
class DirListPeer : public WidgetPeer {
 public:
  DirListPeer(DirList& folders, QWidget* parent, QFont font);
  void changed(Property what) override;

 private:
  void showFolders();

  DirList& folders_;
  QListWidget* widget_;
};

// A FileList as a list of its file names; the user's pick selects the file, and a
// double-click opens it.
class FileListPeer : public WidgetPeer {
 public:
  FileListPeer(FileList& files, QWidget* parent, QFont font);
  void changed(Property what) override;

 private:
  void userPicked();

  FileList& files_;
  QListWidget* widget_;
  bool showing_ = false;  // the program's change is on its way to the widget
};

}  // namespace vardelo
