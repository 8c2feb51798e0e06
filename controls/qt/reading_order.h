#pragma once

#include <QString>

namespace vardelo {

// A box shows its text with invisible marks that keep each run of digits and separators in
// the order it is written where the bidirectional algorithm would turn its groups round:
// after an Arabic letter, or before any letter in an Arabic line ("داخلي 215 / 021 45 67
// 89"); the widget gives each line the direction of its first strong letter. The marks
// (isolates) are never in the code page, so dropping them gives back the box's text. A view
// whose every line reads right to left (a list) says so: there a number before any letter
// is in an Arabic line too ("0550 12 34 56" as a name).
QString shownForm(const QString& text, bool linesRightToLeft = false);
QString withoutMarks(const QString& shown);
bool isReadingMark(QChar c);

// Where a position of the shown text falls in the text, and back: just after the character
// before it, so that what is typed next goes on the run the cursor ended.
int textPosition(const QString& shown, int shownPosition);
int shownPosition(const QString& shown, int textPosition);

}  // namespace vardelo
