/*
 * Reads and writes the two-line settings file. Reading reports no failure, so a caller can't tell
 * a missing file from empty lines; writing returns the status of the commit.
 */
#include "card/settings_file.h"

#include "system/text_file.h"

namespace vardelo {

SettingsLines readSettingsFile(const AnsiText& path) {
  SettingsLines lines;
  TextFileReader reader;
  if (!reader.open(path).ok()) return lines;
  lines.folder = reader.readLine().value_or(AnsiText());
  lines.fileName = reader.readLine().value_or(AnsiText());
  return lines;
}

Status writeSettingsFile(const AnsiText& path, const SettingsLines& lines) {
  AtomicFileWriter writer(path);
  writer.writeLine(lines.folder.bytes());
  writer.writeLine(lines.fileName.bytes());
  return writer.commit();
}

}  // namespace vardelo
