#include "window/import_report.h"

#include <algorithm>
#include <string>

#include "window/card_text_names.h"
#include "window/report_lines.h"

namespace vardelo {
namespace {

// The contacts named one by one, each on a line or two: the box still fits a small screen.
// A longer report ends with how many more there are.
constexpr size_t kMostNamed = 15;
// How much of a text cut from the general information the report shows.
constexpr size_t kMostShownOfCut = 30;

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

// What a kind of change did, before the fields it did it in.
AnsiText changeSaid(ContactChangeKind kind) {
  switch (kind) {
    case ContactChangeKind::Replaced:
      return ansi("أُبدلت حروف بأقرب صورها في ");
    case ContactChangeKind::Undecodable:
      return ansi("بايتات لا تُقرأ بترميزها في ");
    case ContactChangeKind::LineBreak:
      return ansi("صار فاصل السطر فراغاً في ");
    case ContactChangeKind::Moved:
      return ansi("حُفظ كاملاً في المعلومات العامة ما طال من ");
    case ContactChangeKind::Cut:
      return ansi("حُذف من المعلومات العامة ما لم تتسعه : ");
  }
  return {};
}

// The changes of a contact, those of one kind together with the fields they were made in:
// "أُبدلت حروف بأقرب صورها في الإسم والهاتف الجوال".
AnsiText changesSaid(const std::vector<ContactChange>& changes) {
  AnsiText said;
  std::vector<ContactChangeKind> told;
  for (const ContactChange& first : changes) {
    if (std::find(told.begin(), told.end(), first.kind) != told.end()) continue;
    told.push_back(first.kind);
    if (!said.empty()) said += ansi("؛ ");
    said += changeSaid(first.kind);
    if (first.kind == ContactChangeKind::Cut) {
      said += shortened(first.detail);
      continue;
    }
    std::vector<CardText> fields;
    for (const ContactChange& change : changes)
      if (change.kind == first.kind &&
          std::find(fields.begin(), fields.end(), change.text) == fields.end())
        fields.push_back(change.text);
    for (const CardText text : fields)
      said += (text == fields.front() ? AnsiText() : ansi(" و")) +
              ansi(kCardTextNames[static_cast<size_t>(text)]);
  }
  return said;
}

// A line of one contact: its place and name, left out or changed, and why.
AnsiText outcomeLine(const ContactOutcome& outcome, const AnsiText& name) {
  AnsiText line = ansi("جهة الاتصال ") + number(outcome.number);
  if (!name.empty()) line += ansi(" « ") + name + ansi(" »");
  if (outcome.verdict.leftOut) return line + ansi(" تُركت : ") + leftOutWhy(outcome);
  return line + ansi(" غُيّرت : ") + changesSaid(outcome.changes);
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
  if (report.outcomes.size() > named) lines.push_back(othersLine(report.outcomes.size() - named));
  return lines;
}

}  // namespace vardelo
