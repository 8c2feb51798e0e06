// The recovery file: the fields of the card being edited, written every ten seconds.
#include "card/recovery_file.h"
#include "system/text_file.h"
#include "window/card_window.h"

namespace vardelo {

void CardWindow::Timetemp_Timer() {
  // Replaced whole and at once: a crash in the middle of a write keeps the last record.
  AtomicFileWriter writer(road.caption() + ansi(kRecoveryFileName));
  writer.write(recoveryRecord(shownCard()).bytes());
  (void)writer.commit();  // a failed write is tried again at the next tick
}

void CardWindow::openbac_Click() {
  Timetemp.setInterval(0);
  const AnsiText path = road.caption() + ansi(kRecoveryFileName);
  TextFileReader reader;
  if (!reader.open(path).ok()) {
    inform({ansi("لا يوجد ملف استرجاع يمكن قراءته، وبقيت البطاقة كما هي :"), path});
    return;
  }
  showCard(splitRecoveryRecord(reader.readChars(reader.length())));
}

}  // namespace vardelo
