#include "controls/qt/file_list_peers.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

#include "controls/qt/conversions.h"
#include "system/file_system.h"
#include "system/path.h"

namespace vardelo {

namespace {

constexpr WidgetPeer::Roles kListRoles{QPalette::Base, QPalette::Text};
constexpr int kFolderRole = Qt::UserRole;

// The folders from the root down to a path: "/", "/a", "/a/b".
std::vector<AnsiText> foldersDownTo(const AnsiText& path) {
  std::vector<AnsiText> chain{AnsiText(1, paths::kSeparator)};
  for (size_t from = 1; from < path.size();) {
    size_t to = path.find(paths::kSeparator, from);
    if (to == AnsiText::npos) to = path.size();
    if (to > from) chain.push_back(paths::joined(chain.back(), path.substr(from, to - from)));
    from = to + 1;
  }
  return chain;
}

void addFolder(QListWidget& list, const AnsiText& folder, const QString& name, int depth) {
  auto* item = new QListWidgetItem(QString(depth * 2, u' ') + name, &list);
  item->setData(kFolderRole, QByteArray::fromStdString(folder.bytes()));
}

}  // namespace

DriveListPeer::DriveListPeer(DriveList& drives, QWidget* parent, QFont font)
    : WidgetPeer(drives, new QComboBox(parent), kListRoles, std::move(font)),
      drives_(drives),
      widget_(static_cast<QComboBox*>(widget())) {
  // Qt draws the drop-down list's entries as menu items, in the program's reading order
  // (right to left, from its Arabic texts) whatever the list's: "/root" would read "root/".
  // Drawn as the entries of a list, they take the list's own.
  widget_->setItemDelegate(new QStyledItemDelegate(widget_));
  for (const AnsiText& drive : files::drives())
    widget_->addItem(toQt(drive), QByteArray::fromStdString(drive.bytes()));
  // Only the user's pick: the program's own setting comes back as Property::Text.
  connect(widget_, &QComboBox::activated, this, [this](int row) {
    drives_.setDrive(AnsiText::fromBytes(widget_->itemData(row).toByteArray().toStdString()));
  });
}

void DriveListPeer::changed(Property what) {
  WidgetPeer::changed(what);
  if (what != Property::Text) return;
  const QByteArray drive = QByteArray::fromStdString(drives_.drive().bytes());
  if (widget_->findData(drive) < 0) widget_->addItem(toQt(drives_.drive()), drive);
  widget_->setCurrentIndex(widget_->findData(drive));
}

DirListPeer::DirListPeer(DirList& folders, QWidget* parent, QFont font)
    : WidgetPeer(folders, new QListWidget(parent), kListRoles, std::move(font)),
      folders_(folders),
      widget_(static_cast<QListWidget*>(widget())) {
  connect(widget_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    folders_.setPath(AnsiText::fromBytes(item->data(kFolderRole).toByteArray().toStdString()));
  });
}

void DirListPeer::changed(Property what) {
  WidgetPeer::changed(what);
  if (what == Property::Text) showFolders();
}

void DirListPeer::showFolders() {
  widget_->clear();
  if (folders_.path().empty()) return;
  const std::vector<AnsiText> chain = foldersDownTo(folders_.path());
  for (size_t depth = 0; depth < chain.size(); ++depth) {
    const AnsiText& folder = chain[depth];
    addFolder(*widget_, folder, depth == 0 ? QStringLiteral("/") : QDir(toQt(folder)).dirName(),
              static_cast<int>(depth));
  }
  widget_->setCurrentRow(widget_->count() - 1);
  const QStringList inside =
      QDir(toQt(folders_.path())).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& name : inside) {
    // A folder whose name the code page cannot hold cannot be opened by the program.
    if (const std::optional<AnsiText> ansiName = fromQt(name))
      addFolder(*widget_, paths::joined(folders_.path(), *ansiName), name,
                static_cast<int>(chain.size()));
  }
}

FileListPeer::FileListPeer(FileList& files, QWidget* parent, QFont font)
    : WidgetPeer(files, new QListWidget(parent), kListRoles, std::move(font)),
      files_(files),
      widget_(static_cast<QListWidget*>(widget())) {
  // Taking the focus makes the first file current without selecting it: that is no pick.
  connect(widget_, &QListWidget::itemSelectionChanged, this, &FileListPeer::userPicked);
  // A double-click (or Enter) on the file its first press has already picked.
  connect(widget_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    const int row = widget_->row(item);
    // Enter on the file that only taking the focus made current picks it first.
    if (!item->isSelected()) item->setSelected(true);
    if (row == files_.selectedIndex()) files_.userDoubleClicked();
  });
}

void FileListPeer::changed(Property what) {
  WidgetPeer::changed(what);
  if (what != Property::Items && what != Property::Selection) return;
  const QScopedValueRollback showing(showing_, true);
  if (what == Property::Items) {
    QStringList names;
    names.reserve(static_cast<qsizetype>(files_.files().size()));
    for (const AnsiText& name : files_.files()) names.append(toQt(name));
    widget_->clear();
    widget_->addItems(names);
  }
  widget_->setCurrentRow(files_.selectedIndex());
}

void FileListPeer::userPicked() {
  const QList<QListWidgetItem*> picked = widget_->selectedItems();
  if (showing_ || picked.isEmpty()) return;
  const int row = widget_->row(picked.front());
  if (row != files_.selectedIndex()) files_.setSelectedIndex(row);
}

}  // namespace vardelo
