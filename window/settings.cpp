// The settings file and the data folder: which card file the next start opens.
#include "card/settings_file.h"
#include "platform/file_system.h"
#include "window/card_window.h"

namespace vardelo {
namespace {
const char kSeparator = '/';
}

void CardWindow::readWindowsFolder() { windir = folders::settingsFolder(); }

AnsiText CardWindow::settingsPath() const { return windir + kSeparator + kSettingsFileName; }

void CardWindow::opendir() {
  const SettingsLines lines = readSettingsFile(settingsPath());
  // A first run knows no folder: the program folder is one the user can write to.
  road.setCaption(lines.folder.empty() ? folders::programFolder() : lines.folder);
  nomFichier = lines.fileName.empty() ? ansi("contacts.hat") : lines.fileName;
}

void CardWindow::elcamino() {
  AnsiText folder = road.caption();
  // The current folder follows the folder list: a data folder named from it would move.
  if (!folder.empty() && folder.front() != kSeparator) {
    const AnsiText current = files::currentFolder();
    folder = (current.back() == kSeparator ? current : current + kSeparator) + folder;
  }
  sep = !folder.empty() && folder.back() == kSeparator ? AnsiText() : AnsiText(1, kSeparator);
  road.setCaption(folder + sep);
  Dir1.setPath(road.caption());  // a folder that is gone is skipped
}

void CardWindow::savedir() {
  elcamino();
  // The folder of the card file in use, so that the next start opens that same file.
  SettingsLines lines;
  if (chemin.empty())
    lines.folder = road.caption();
  else
    lines.folder = chemin.substr(0, chemin.rfind(kSeparator) + 1);
  lines.fileName = nomFichier;
  (void)writeSettingsFile(settingsPath(), lines);  // a closing goes on whatever happens
}

}  // namespace vardelo
