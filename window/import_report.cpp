#include "window/import_report.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "text/faithful_form.h"
#include "window/card_text_names.h"

namespace vardelo {
namespace {

// The contacts named one by one; a longer report ends with how many more there are.
constexpr size_t kMostNamed = 20;
// How much of a text cut from the notes the report shows.
constexpr size_t kMostShownOfCut = 40;

AnsiText number(size_t n) { return ansi(std::to_string(n)); }

AnsiText field(CardText text) {
  return ansi("« ") + ansi(kCardTextNames[static_cast<size_t>(text)]) + ansi(" »");
}

// The characters of a UTF-8 text by their numbers, "U+0661 U+06CC": the code page, which
// could not hold them, cannot show them either.
AnsiText characterNumbers(std::string_view utf8) {
  std::string numbers;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    char shown[16];
    std::snprintf(shown, sizeof shown, "U+%04X", static_cast<unsigned>(c));
    numbers += (numbers.empty() ? "" : " ") + std::string(shown);
  }
  return ansi(numbers);
}

// A text of the file on one line of the report, whatever it holds: a character the code page
// lacks in its faithful form there, or "?", a line break or another control character as a
// blank.
AnsiText onOneLine(std::string_view utf8) {
  AnsiText text;
  UnkeptCharacters unkept;
  appendFaithfulUtf8(utf8, text, unkept);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = ' ';
  return text;
}

AnsiText shortened(std::string_view utf8) {
  const AnsiText text = onOneLine(utf8);
  return text.size() > kMostShownOfCut ? text.substr(0, kMostShownOfCut) + ansi("…") : text;
}

AnsiText leftOutWhy(const ContactOutcome& outcome) {
  switch (*outcome.verdict.leftOut) {
    case LeftOut::Problem:
      return ansi("لا تُقرأ : ") + onOneLine(outcome.problem);
    case LeftOut::NoName:
      return ansi("لا نص فيها");
    case LeftOut::NameTaken:
      return ansi("توجد بطاقة أخرى بهذا الاسم");
    case LeftOut::FileFull:
      return ansi("بلغ ملف البطاقات أقصى عدد من البطاقات (32767)");
  }
  return {};
}

AnsiText changeSaid(const ContactChange& change) {
  const AnsiText at = field(change.text);
  switch (change.kind) {
    case ContactChangeKind::Replaced:
      return ansi("في ") + at + ansi(" حروف لا تسعها صفحة الترميز أُبدلت بأقرب صورها : ") +
             characterNumbers(change.detail);
    case ContactChangeKind::Undecodable:
      return ansi("في ") + at + ansi(" بايتات من ") + onOneLine(change.detail) +
             ansi(" لا تُقرأ بترميزها فأُبدلت");
    case ContactChangeKind::LineBreak:
      return ansi("في ") + at + ansi(" فاصل سطر صار فراغاً");
    case ContactChangeKind::Moved:
      return at + ansi(" أطول من حقله، فقُطع فيه وحُفظ كاملاً في المعلومات العامة");
    case ContactChangeKind::Cut:
      return ansi("لم تتسع المعلومات العامة لكل شيء، فحُذف منها : ") + shortened(change.detail);
  }
  return {};
}

// A line of one contact: its place and name, left out or added with changes, and why.
AnsiText outcomeLine(const ContactOutcome& outcome, const AnsiText& name) {
  AnsiText line = ansi("جهة الاتصال ") + number(outcome.number);
  if (!name.empty()) line += ansi(" « ") + name + ansi(" »");
  if (outcome.verdict.leftOut) return line + ansi(" تُركت : ") + leftOutWhy(outcome);
  line += ansi(" أُضيفت بتغيير : ");
  for (const ContactChange& change : outcome.changes) {
    if (&change != &outcome.changes.front()) line += ansi("؛ ");
    line += changeSaid(change);
  }
  return line;
}

AnsiText listed(const std::vector<std::string>& names) {
  AnsiText list;
  for (const std::string& name : names)
    list += (list.empty() ? AnsiText() : ansi("، ")) + onOneLine(name);
  return list;
}

}  // namespace

std::vector<AnsiText> importReportLines(const ImportReport& report, const AnsiText& source,
                                        const std::vector<AnsiText>& addedNames) {
  std::vector<AnsiText> lines = {
      ansi("جهات الاتصال المستوردة من الملف :"),
      source,
      ansi("عدد البطاقات المضافة : ") + number(report.added),
      ansi("عدد ما غُيّر منها : ") + number(report.changed),
      ansi("عدد جهات الاتصال المتروكة : ") + number(report.leftOutTotal()),
  };
  const ContactSource& read = report.source;
  if (!read.guessedCharset.empty())
    lines.push_back(ansi("لم يذكر الملف ترميز نصوصه، فقُرئت بالترميز ") +
                    onOneLine(read.guessedCharset));
  if (!read.unusedColumns.empty())
    lines.push_back(ansi("أعمدة لا حقل لها في البطاقة، حُفظت في المعلومات العامة : ") +
                    listed(read.unusedColumns));
  if (!read.repeatedColumns.empty())
    lines.push_back(ansi("أعمدة تكرر اسمها، حُفظت قيمها في المعلومات العامة : ") +
                    listed(read.repeatedColumns));
  // A contact added is named as its card is in the name list: the cards come in the order
  // of the file, so those before it that were not left out tell which card it is.
  size_t leftOutBefore = 0;
  const size_t named = std::min(report.outcomes.size(), kMostNamed);
  for (size_t i = 0; i < named; ++i) {
    const ContactOutcome& outcome = report.outcomes[i];
    const size_t added = outcome.number - 1 - leftOutBefore;
    const bool left = outcome.verdict.leftOut.has_value();
    if (left) ++leftOutBefore;
    lines.push_back(outcomeLine(
        outcome, !left && added < addedNames.size() ? addedNames[added] : onOneLine(outcome.name)));
  }
  if (report.outcomes.size() > named)
    lines.push_back(ansi("و ") + number(report.outcomes.size() - named) + ansi(" أخرى"));
  return lines;
}

}  // namespace vardelo
