/*
 * Turns the result of a card file check into Arabic message lines, each made of a place in the
 * file and a fault, with a closing line that counts what did not fit.
 */
#include "window/card_file_damage.h"

#include "window/report_lines.h"

namespace vardelo {
namespace {

// Where a line stands in its card.
AnsiText placeOf(size_t line) {
  return ansi("السطر ") + number(line) +
         ansi(line % 2 == 1 ? " (اسم البطاقة " : " (بيانات البطاقة ") + number((line + 1) / 2) +
         ansi(") : ");
}

AnsiText faultText(LineFault fault) {
  switch (fault) {
    case LineFault::CutShort:
      return ansi("مقطوع، ينتهي الملف في وسطه");
    case LineFault::NotEncoded:
      return ansi("ليس نصاً مرمَّزاً");
    case LineFault::Undecodable:
      return ansi("لا يُفك ترميزه بمفتاح الترميز المضبوط في الإعدادات");
    case LineFault::OutOfPlace:
      break;
  }
  return ansi("اسم في مكان البيانات أو بيانات في مكان الاسم، فقد نقص قبله سطر أو زاد سطر");
}

}  // namespace

std::vector<AnsiText> damageLines(const CardFileCheck& check, size_t most) {
  std::vector<AnsiText> lines;
  for (const DamagedLine& damaged : check.damaged) {
    if (lines.size() == most) break;
    lines.push_back(placeOf(damaged.line) + faultText(damaged.fault));
  }
  const size_t told = lines.size();
  if (check.nameWithoutBody && told < most)
    lines.push_back(placeOf(*check.nameWithoutBody) +
                    ansi("ينتهي الملف بعده بلا بيانات، فلا تتزاوج أسطره"));
  const size_t all = check.damaged.size() + (check.nameWithoutBody ? 1 : 0);
  // With 12 damaged lines, no lone name and most at 10, this adds "2 others", so the result can
  // hold most + 1 lines.
  if (all > lines.size()) lines.push_back(othersLine(all - lines.size()));
  return lines;
}

}  // namespace vardelo
