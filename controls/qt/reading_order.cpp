#include "controls/qt/reading_order.h"

#include <QStringView>
#include <algorithm>

namespace vardelo {

namespace {

constexpr QChar kLeftToRightIsolate = QChar(0x2066);
constexpr QChar kPopIsolate = QChar(0x2069);

bool isLineEnd(QChar c) {
  return c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// What may stand between the groups of a number: "0550 12 34 56", "+213 550", "021/45".
bool isSeparator(QChar c) { return QStringView(u" \u00A0+-/.,:").contains(c); }

bool isRightToLeft(QChar c) {
  const QChar::Direction direction = c.direction();
  return direction == QChar::DirR || direction == QChar::DirAL;
}

bool isStrong(QChar c) { return c.direction() == QChar::DirL || isRightToLeft(c); }

// The end of the number that starts at i, ending on a digit; i when none starts there.
qsizetype numberEnd(QStringView line, qsizetype i) {
  const bool starts =
      isDigit(line[i]) || (line[i] == u'+' && i + 1 < line.size() && isDigit(line[i + 1]));
  if (!starts) return i;
  qsizetype end = i;
  for (qsizetype k = i; k < line.size() && (isDigit(line[k]) || isSeparator(line[k])); ++k)
    if (isDigit(line[k])) end = k + 1;
  return end;
}

void appendLine(QStringView line, bool lineRightToLeft, QString& shown) {
  // Before its first letter, a line reads in the direction that letter gives it, unless the
  // view gives every line its own.
  bool rightToLeft = lineRightToLeft;
  if (!lineRightToLeft) {
    const auto first = std::find_if(line.begin(), line.end(), isStrong);
    rightToLeft = first != line.end() && isRightToLeft(*first);
  }
  for (qsizetype i = 0; i < line.size();) {
    const qsizetype end = numberEnd(line, i);
    if (end == i) {
      if (isStrong(line[i])) rightToLeft = isRightToLeft(line[i]);
      shown += line[i++];
      continue;
    }
    const QStringView number = line.sliced(i, end - i);
    // A lone group of digits keeps its order by itself.
    const bool turned = rightToLeft && !std::all_of(number.begin(), number.end(), isDigit);
    if (turned) shown += kLeftToRightIsolate;
    shown += number;
    if (turned) shown += kPopIsolate;
    i = end;
  }
}

}  // namespace

bool isReadingMark(QChar c) { return c == kLeftToRightIsolate || c == kPopIsolate; }

QString shownForm(const QString& text, bool linesRightToLeft) {
  QString shown;
  shown.reserve(text.size() + 8);
  qsizetype start = 0;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !isLineEnd(text[i])) continue;
    appendLine(QStringView(text).sliced(start, i - start), linesRightToLeft, shown);
    if (i < text.size()) shown += text[i];
    start = i + 1;
  }
  return shown;
}

QString withoutMarks(const QString& shown) {
  QString text = shown;
  text.removeIf(isReadingMark);
  return text;
}

int textPosition(const QString& shown, int shownPosition) {
  const auto before =
      QStringView(shown).first(std::clamp<qsizetype>(shownPosition, 0, shown.size()));
  return static_cast<int>(before.size() -
                          std::count_if(before.begin(), before.end(), isReadingMark));
}

int shownPosition(const QString& shown, int textPosition) {
  int position = 0;
  for (int left = textPosition; left > 0 && position < shown.size(); ++position)
    if (!isReadingMark(shown[position])) --left;
  return position;
}

}  // namespace vardelo
