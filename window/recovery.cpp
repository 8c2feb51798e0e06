// The recovery file: the fields of the card being edited, written every ten seconds.
#include "card/recovery_file.h"
#include "platform/text_file.h"
#include "window/card_window.h"

namespace vardelo {

void CardWindow::Timetemp_Timer() {
  RecoveryFields fields;
  for (int i = 0; i < 10; ++i) fields[static_cast<size_t>(i)] = field(i)->text();
  // Replaced whole and at once: a crash in the middle of a write keeps the last record.
  AtomicFileWriter writer(road.caption() + kRecoveryFileName);
  writer.write(recoveryRecord(fields));
  (void)writer.commit();  // a failed write is tried again at the next tick
}

void CardWindow::openbac_Click() {
  Timetemp.setInterval(0);
  tampon.clear();
  const AnsiText path = road.caption() + kRecoveryFileName;
  TextFileReader reader;
  if (!reader.open(path)) {
    services_.messages.show(
        ansi("لا يوجد ملف استرجاع يمكن قراءته، وبقيت البطاقة كما هي :") + lineBreak + path,
        MessageButtons::Ok, MessageIcon::Information, caption());
    return;
  }
  tampon = reader.readChars(reader.length());
  reptemp();
}

void CardWindow::reptemp() {
  const RecoveryFields fields = splitRecoveryRecord(tampon);
  for (int i = 0; i < 10; ++i) field(i)->setText(fields[static_cast<size_t>(i)]);
}

}  // namespace vardelo
