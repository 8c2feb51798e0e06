// The recovery file: the fields of the card being edited, written every ten seconds, and the
// edit they belong to, resumed after a crash.
#include "card/recovery_file.h"
#include "system/file_system.h"
#include "system/path.h"
#include "system/text_file.h"
#include "window/card_window.h"

namespace vardelo {

AnsiText CardWindow::recoveryPath() const { return road.caption() + ansi(kRecoveryFileName); }

AnsiText CardWindow::unendedEditPath() const {
  return paths::joined(windir_, ansi(kUnendedEditFileName));
}

void CardWindow::beginRecord() {
  // Work that a crash left and nobody was offered yet is kept aside, not written over.
  if (const std::optional<UnendedEdit> earlier = readUnendedEdit(unendedEditPath())) {
    if (!earlier->offered)
      (void)files::rename(earlier->recoveryFile, earlier->recoveryFile + ansi(".1"));
    // Gone before the new record is written, so that no mark ever names another edit's work.
    (void)files::remove(unendedEditPath());
  }
  recording_ = Recording::Begun;
}

void CardWindow::endRecord() {
  // This edit's mark goes, and so does one whose work was offered already; work never
  // offered keeps its mark until an edit of its own is recorded.
  const bool recorded = recording_ != Recording::NotBegun;
  const std::optional<UnendedEdit> edit =
      recorded ? std::nullopt : readUnendedEdit(unendedEditPath());
  if (recorded || (edit && edit->offered)) (void)files::remove(unendedEditPath());
  recording_ = Recording::NotBegun;
}

void CardWindow::Timetemp_Timer() {
  const bool first = recording_ == Recording::NotBegun;
  if (first) beginRecord();
  // Replaced whole and at once: a crash in the middle of a write keeps the last record.
  AtomicFileWriter writer(recoveryPath());
  writer.write(recoveryRecord(shownCard()).bytes());
  const Status written = writer.commit();
  if (written.inPlace()) {
    if (recording_ == Recording::Marked) return;
    const std::optional<size_t> modified =
        state_ == EditState::Modifying ? cardOfEntry(posListe_) : std::nullopt;
    if (writeUnendedEdit(
            unendedEditPath(),
            {recoveryPath(), chemin_,
             modified ? std::optional(AnsiText(cards_.names()[*modified])) : std::nullopt})
            .ok())
      recording_ = Recording::Marked;
  } else if (first && written.kind() != Failure::Other) {
    // A link or a node in the way is said once an edit; a write that merely failed is tried
    // again at the next tick.
    tell({ansi("لا يُحفظ ما تكتبه في ملف الاسترجاع، فلن يُسترجع إن توقف البرنامج :"), recoveryPath(),
          reasonOf(written)});
  }
}

void CardWindow::resumeEdit(const Card& work, const std::optional<UnendedEdit>& edit) {
  if (edit && edit->cardFile != chemin_) {
    road.setCaption(paths::folderOf(edit->cardFile));
    elcamino();
    nomFichier_ = paths::fileNameOf(edit->cardFile);
    aff();
  }
  // The card it modified, when the list still has it; else the work becomes a new card.
  const std::optional<AnsiText> modified = edit ? edit->modified : std::optional(work.name());
  const int entry = modified ? entryOf(*modified) : -1;
  if (entry >= 0) {
    List2.setSelectedIndex(entry);
    enter(EditState::Modifying);
  } else {
    enter(EditState::Creating);
  }
  showCard(work);
}

void CardWindow::offerUnendedEdit() {
  std::optional<UnendedEdit> edit = readUnendedEdit(unendedEditPath());
  if (!edit || edit->offered) return;
  Card work;
  if (!readRecoveryFile(edit->recoveryFile, work).ok()) return;
  edit->offered = true;
  (void)writeUnendedEdit(unendedEditPath(), *edit);
  if (!confirm(joined({edit->modified
                           ? ansi("لم تنتهِ عملية تعديل هذه البطاقة حين توقف البرنامج آخر مرة :")
                           : ansi("لم تنتهِ عملية إنشاء هذه البطاقة حين توقف البرنامج آخر مرة :"),
                       work.name(), ansi("في ملف البطاقات :"), edit->cardFile,
                       ansi("هل تريد استرجاع ما كُتب فيها ومتابعة العملية؟")})))
    return;
  const AnsiText typed = services_.input.askSecret(
      ansi("تفضل بإدخال كلمة مرور التحرير لمتابعة العملية"), ansi("عملية محمية"));
  if (typed.empty()) return;
  if (!passesGate(typed,
                  joined({ansi("كلمة المرور غير صحيحة."),
                          ansi("يبقى العمل المحفوظ متاحاً : أدخل كلمة المرور ضمن حقل Password "
                               "ثم اختر أمر الاسترجاع (Ctrl+F1)")}),
                  ansi("عملية محمية")))
    return;
  resumeEdit(work, edit);
}

void CardWindow::openbac_Click() {
  const AnsiText path = recoveryPath();
  Card work;
  if (!readRecoveryFile(path, work).ok()) {
    inform({ansi("لا يوجد ملف استرجاع يمكن قراءته، وبقيت البطاقة كما هي :"), path});
    return;
  }
  if (state_ != EditState::Browsing) {
    // Into the edit under way, whose own recording stops here.
    Timetemp.setInterval(0);
    showCard(work);
    return;
  }
  if (!passesEditGate()) return;
  std::optional<UnendedEdit> edit = readUnendedEdit(unendedEditPath());
  if (edit && edit->recoveryFile != path) edit.reset();  // the mark of another folder's record
  if (edit && !edit->offered) {
    edit->offered = true;
    (void)writeUnendedEdit(unendedEditPath(), *edit);
  }
  resumeEdit(work, edit);
}

}  // namespace vardelo
