// The settings file and the data folder: which card file the next start opens.
#include "card/settings_file.h"
#include "system/file_system.h"
#include "system/path.h"
#include "window/card_window.h"

namespace vardelo {

void CardWindow::readWindowsFolder() {
  windir_ = folders::settingsFolder();
  folders::make(windir_);  // for the settings file written at the close
}

AnsiText CardWindow::settingsPath() const {
  return paths::joined(windir_, ansi(kSettingsFileName));
}

void CardWindow::opendir() {
  const SettingsLines lines = readSettingsFile(settingsPath());
  // A first run knows no folder: the program folder is one the user can write to.
  if (lines.folder.empty()) {
    road.setCaption(folders::programFolder());
    folders::make(road.caption());
  } else {
    road.setCaption(lines.folder);
  }
  nomFichier_ = lines.fileName.empty() ? ansi("contacts.hat") : lines.fileName;
}

void CardWindow::elcamino() {
  AnsiText folder = road.caption();
  // The current folder follows the folder list: a data folder named from it would move.
  if (!folder.empty() && folder.front() != paths::kSeparator)
    folder = paths::joined(files::currentFolder(), folder);
  road.setCaption(paths::withTrailingSeparator(folder));
  Dir1.setPath(road.caption());  // a folder that is gone is skipped
}

void CardWindow::savedir() {
  elcamino();
  // The folder of the card file in use, so that the next start opens that same file.
  SettingsLines lines;
  lines.folder =
      chemin_.empty() ? road.caption() : paths::withTrailingSeparator(paths::folderOf(chemin_));
  lines.fileName = nomFichier_;
  // The closing goes on whatever happens, once the person knows.
  if (const Status written = writeSettingsFile(settingsPath(), lines); written.inPlace()) {
    if (!written.ok()) warnNotFlushed(settingsPath(), written);
  } else {
    tell({ansi("تعذر حفظ ملف الإعدادات، فلم يُحفظ فيه ملف البطاقات الذي يُفتح عند التشغيل "
               "القادم :"),
          settingsPath(), reasonOf(written)});
  }
}

}  // namespace vardelo
