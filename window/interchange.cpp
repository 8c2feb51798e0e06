// Import and export: the contacts of another program's vCard or CSV file come in as cards,
// and the card file goes out in those formats, through the units the tool uses too.
#include <algorithm>

#include "card/card_export.h"
#include "card/card_import.h"
#include "card/contact_import.h"
#include "system/file_lock.h"
#include "system/file_system.h"
#include "system/path.h"
#include "system/text_file.h"
#include "window/card_file_damage.h"
#include "window/card_window.h"
#include "window/import_report.h"
#include "window/report_lines.h"

namespace vardelo {
namespace {

constexpr const char* kImportTitle = "استيراد جهات اتصال";
constexpr const char* kExportTitle = "تصدير البطاقات";

// The filters of both dialogs, the CSV one second.
constexpr size_t kCsvFilter = 1;
const std::vector<AnsiText>& filters() {
  static const std::vector<AnsiText> all = {ansi("vCard (*.vcf *.vcard)"), ansi("CSV (*.csv)"),
                                            ansi("كل الملفات (*)")};
  return all;
}

// From this size on, an import shows how far it has come: a smaller one is over at once.
constexpr size_t kLongImportBytes = 256 * 1024;

// The extension of a path's file name, in small letters; empty when it has none.
AnsiText extensionOf(const AnsiText& path) {
  const AnsiText name = paths::fileNameOf(path);
  const size_t dot = name.rfind('.');
  return dot == AnsiText::npos || dot == 0 ? AnsiText() : foldCase(name.substr(dot + 1));
}

// Where an export goes and in what format: by the extension of the file chosen, else by the
// filter it was chosen under, whose extension a name with none is given.
struct ExportTarget {
  AnsiText path;
  ExportFormat format;
};
ExportTarget exportTarget(AnsiText path, size_t filter) {
  const AnsiText extension = extensionOf(path);
  if (extension == ansi("csv")) return {std::move(path), ExportFormat::Csv};
  if (extension == ansi("vcf") || extension == ansi("vcard"))
    return {std::move(path), ExportFormat::VCard4};
  const bool csv = filter == kCsvFilter;
  if (extension.empty()) path += ansi(csv ? ".csv" : ".vcf");
  return {std::move(path), csv ? ExportFormat::Csv : ExportFormat::VCard4};
}

}  // namespace

std::optional<AnsiText> CardWindow::chosenPath(const std::optional<ChosenFile>& chosen) {
  if (!chosen) return std::nullopt;
  std::optional<AnsiText> path = fromUtf8(chosen->utf8Path);
  if (!path)
    tell({ansi("لا يستطيع البرنامج استعمال هذا الملف، ففي مساره حرف لا تسعه صفحة الترميز "
               "Windows-1256 :"),
          fromUtf8Replacing(chosen->utf8Path),
          ansi("يرجى اختيار ملف آخر، أو تغيير اسمه أو اسم مجلده")});
  return path;
}

void CardWindow::showImportUnopened() {
  tell({ansi("لا تُستورد جهات اتصال إلى ملف البطاقات هذا :"), chemin_, unopenedReason()});
}

void CardWindow::showImportNotSaved(const Status& why) {
  tell({ansi("تعذر حفظ ملف البطاقات، فلم تُضف إليه أي بطاقة وبقي كما كان :"), chemin_,
        reasonOf(why)});
}

void CardWindow::importer_Click() {
  // The cards come into the list that an edit stands on.
  if (refusesWhileEditing()) return;
  if (!passesEditGate()) return;
  if (cards_.unopened()) {
    showImportUnopened();
    return;
  }
  const std::optional<AnsiText> source =
      chosenPath(services_.files.chooseToOpen(ansi(kImportTitle), road.caption(), filters()));
  if (!source) return;
  // Mapped, so that only the part being read is held.
  MappedFile input;
  if (const Status opened = input.open(*source); !opened.ok()) {
    tell({ansi("تعذرت قراءة الملف، فلم يُستورد منه شيء :"), *source, reasonOf(opened)});
    return;
  }
  importContactsOf(input, *source);
}

void CardWindow::importContactsOf(const MappedFile& input, const AnsiText& source) {
  // Held to the end: another writer's cards are read first, and it waits for this one's.
  FileLock lock;
  if (const Status locked = lock.take(chemin_); !locked.ok()) {
    showImportNotSaved(locked);
    return;
  }
  cards_.load(chemin_);
  if (cards_.unopened()) {
    lister();
    showImportUnopened();
    return;
  }
  const size_t held = cards_.size();
  const ContactFormat format =
      extensionOf(source) == ansi("csv") ? ContactFormat::Csv : ContactFormat::VCard;
  CardImport import(cards_.key(), cards_);
  const bool showsProgress = input.bytes().size() >= kLongImportBytes;
  if (showsProgress) services_.progress.open(ansi("جارٍ استيراد جهات الاتصال…"), ansi(kImportTitle));
  bool counted = false;
  const ImportReport report = importContacts(
      input.bytes(), format, import,
      [&](size_t done, size_t total) {
        // The first count of the contacts makes room for them.
        if (!counted) cards_.reserve(total - done);
        counted = true;
        if (showsProgress) services_.progress.advance(done, total);
      },
      [&input](std::string_view part) { input.letGo(part); });
  if (showsProgress) services_.progress.close();

  Status written = Status::success();
  if (report.source.status.ok() && cards_.size() > held) written = cards_.write();
  // Read again: the list is what the file holds, whatever became of the write.
  cards_.load(chemin_);
  lock.release();
  lister();
  if (!report.source.status.ok()) {
    tell({format == ContactFormat::Csv
              ? ansi("لا يُقرأ في هذا الملف جدول CSV فيه جهات اتصال، فلم يُستورد منه شيء :")
              : ansi("لا توجد في هذا الملف أي بطاقة vCard، فلم يُستورد منه شيء :"),
          source, reasonOf(report.source.status)});
    return;
  }
  if (!written.inPlace()) {
    showImportNotSaved(written);
    return;
  }
  const std::vector<AnsiText> addedNames(
      cards_.names().begin() + static_cast<std::ptrdiff_t>(std::min(held, cards_.size())),
      cards_.names().end());
  if (!addedNames.empty()) List2.setSelectedIndex(entryOf(addedNames.front()));
  services_.messages.show(joined(importReportLines(report, source, addedNames)), MessageButtons::Ok,
                          MessageIcon::Information, ansi(kImportTitle));
  if (!written.ok()) warnNotFlushed(chemin_, written);
}

void CardWindow::exporter_Click() {
  // Only cards as they were made go out.
  if (cards_.unopened()) {
    tell({ansi("لا تُصدَّر البطاقات من ملف البطاقات هذا :"), chemin_, unopenedReason()});
    return;
  }
  // A new card file is on disk only once its first card is saved.
  if (!files::exists(chemin_)) {
    inform({ansi("لا بطاقة محفوظة في ملف البطاقات هذا بعد، فلا شيء يُصدَّر :"), chemin_});
    return;
  }
  const AnsiText offered =
      (nomFichier_.ends_with(ansi(".hat")) ? nomFichier_.substr(0, nomFichier_.size() - 4)
                                           : nomFichier_) +
      ansi(".vcf");
  const std::optional<ChosenFile> chosen =
      services_.files.chooseToSave(ansi(kExportTitle), road.caption(), offered, filters());
  const std::optional<AnsiText> path = chosenPath(chosen);
  if (!path) return;
  const ExportTarget target = exportTarget(*path, chosen->filter);
  if (files::sameFile(target.path, chemin_)) {
    tell({ansi("هذا هو ملف البطاقات نفسه، ولا تُصدَّر البطاقات إلى ملفها :"), target.path});
    return;
  }
  if (files::exists(target.path) &&
      !confirmLoss(joined(
          {ansi("يوجد ملف بهذا الاسم، هل تريد أن تحل البطاقات المصدَّرة محله؟"), target.path})))
    return;
  const ExportReport report =
      exportCardFile(chemin_, cards_.key(), {.format = target.format}, target.path);
  if (!report.status.inPlace()) {
    tell({ansi("تعذر تصدير البطاقات، فلم يُكتب شيء :"), target.path, reasonOf(report.status)});
    return;
  }
  if (!report.check.sound()) {
    // The file on disk is no longer the one the window read.
    std::vector<AnsiText> lines = {ansi("تغيّر ملف البطاقات على القرص ولم يعد سليماً، فلم يُصدَّر "
                                        "شيء :"),
                                   chemin_};
    for (AnsiText& line : damageLines(report.check, kMostDamageLinesShown))
      lines.push_back(std::move(line));
    tell(lines);
    return;
  }
  const std::vector<AnsiText> lines = {ansi("صُدِّرت البطاقات إلى الملف :"), target.path,
                                       ansi("عدد البطاقات المكتوبة : ") + number(report.written)};
  services_.messages.show(joined(lines), MessageButtons::Ok, MessageIcon::Information,
                          ansi(kExportTitle));
  if (!report.status.ok()) warnNotFlushed(target.path, report.status);
}

}  // namespace vardelo
