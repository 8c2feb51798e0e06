/*
 * Translates between the program's values and Qt's: code-page text and QString, twips and pixels,
 * colours, fonts, alignments and key codes. The functions keep no state of their own; the font and
 * key conversions look their answers up in two constant tables. Multi-line text takes an extra
 * step each way, because the program breaks lines with CR LF and Qt with a single character. Text
 * going into the program can fail to convert, so that direction returns an optional.
 */
#include "controls/qt/conversions.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace vardelo {

QString toQt(AnsiView text) { return QString::fromStdString(toUtf8(text)); }

std::optional<AnsiText> fromQt(const QString& text) { return fromUtf8(text.toStdString()); }

TakenText takeTyped(const QString& typed, int position) {
  // The view borrows the string's own UTF-16 buffer, so it is good only while typed lives. A
  // negative position becomes 0 first, since the cast to size_t would turn it into a huge number.
  return takeTyped(std::u16string_view(reinterpret_cast<const char16_t*>(typed.utf16()),
                                       static_cast<size_t>(typed.size())),
                   static_cast<size_t>(std::max(position, 0)));
}

QString linesToQt(AnsiView text) {
  QString lines = toQt(text);
  // Only the pair is replaced; a CR or LF standing alone passes through as it is.
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return lines;
}

QString asLines(QString text) {
  text.replace(QChar::ParagraphSeparator, u'\n');
  text.replace(QChar::LineSeparator, u'\n');
  return text;
}

std::optional<AnsiText> linesFromQt(const QString& text) {
  // The separators must become '\n' first, so that one replacement then covers all three kinds of
  // break. The text is expected to hold no CR LF yet, as a CR already there would stay in front of
  // the new one.
  return fromQt(asLines(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

AnsiText linesFromTyped(AnsiView text) {
  AnsiText lines;
  // A lower bound only: each '\n' adds one character, so "a\nb" grows from 3 to 4.
  lines.reserve(text.size());
  for (const char c : text) {
    if (c == '\n') lines.push_back('\r');
    lines.push_back(c);
  }
  return lines;
}

int toPixels(int twips) {
  // Rounds to the nearest pixel, dividing as double so the fraction is not lost: at 15 twips to a
  // pixel, 22 twips give 1 and 23 give 2. Whole pixels survive a trip through toTwips and back,
  // but twips need not: 23 becomes 2 pixels, then 30 twips.
  return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

QRect toPixels(const Bounds& bounds) {
  // Each number is rounded by itself, so the right edge may differ from the rounded sum: left 8
  // and width 8 give 1 and 1, an edge at 2, though 16 twips alone round to 1.
  return {toPixels(bounds.left), toPixels(bounds.top), toPixels(bounds.width),
          toPixels(bounds.height)};
}

int toTwips(int pixels) { return pixels * kTwipsPerPixel; }

QColor toQColor(Colour colour) {
  // Read at each call, so a system colour follows the palette of that moment; a colour already
  // converted does not change with it.
  const QPalette palette = QApplication::palette();
  switch (colour.system) {
    case Colour::System::WindowText:
      return palette.color(QPalette::WindowText);
    case Colour::System::Window:
      return palette.color(QPalette::Base);
    case Colour::System::None:
      break;
  }
  return QColor(colour.red, colour.green, colour.blue);
}

QFont defaultWindowFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(9);
  return font;
}

namespace {

// The Windows fonts the windows name, and the installed fonts that stand in for them.
// The boxes and labels are sized for Tahoma's short lines: DejaVu Sans, which draws Arabic
// too, keeps close to them, where Noto Sans Arabic's tall lines would not fit.
struct FamilyPair {
  const char* windows;
  const char* installed;
};
constexpr FamilyPair kFamilies[] = {
    {"Tahoma", "DejaVu Sans"},
    {"Arabic Transparent", "Noto Naskh Arabic"},
    {"Times New Roman", "Noto Serif"},
    {"MS Sans Serif", "Noto Sans"},
};

QString installedFamily(const std::string& family) {
  const QString asked = QString::fromStdString(family);
  for (const FamilyPair& pair : kFamilies)
    if (asked.compare(QLatin1String(pair.windows), Qt::CaseInsensitive) == 0)
      return QString::fromLatin1(pair.installed);
  // A family outside the table goes to Qt under its own name, and Qt's font matching decides what
  // is drawn.
  return asked;
}

// Keys whose Windows code is not their Qt code. Digits and capital letters share their
// codes; F1 to F24 run from 112 on.
struct KeyPair {
  int qt;
  int code;
};
// Order matters where two keys share a code, because qtKey takes the first match: 9 gives Tab
// rather than Backtab, and 13 gives Return rather than Enter. In the other direction both keys of
// a pair give the same code.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},     {Qt::Key_Backtab, 9},   {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},  {Qt::Key_Control, 17},  {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},    {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},
    {Qt::Key_Home, 36},     {Qt::Key_Left, 37},   {Qt::Key_Up, 38},       {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},     {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46},
};
constexpr int kFirstFunctionKey = 112;
constexpr int kFunctionKeys = 24;

bool sharesItsCode(int key) {
  return (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z);
}

int qtKey(int code) {
  if (sharesItsCode(code)) return code;
  // The function keys are consecutive in both numberings, so an offset is enough: 116 is 4 past
  // 112 and gives F5, and 135 gives F24.
  if (code >= kFirstFunctionKey && code < kFirstFunctionKey + kFunctionKeys)
    return Qt::Key_F1 + (code - kFirstFunctionKey);
  for (const KeyPair& pair : kKeys)
    if (pair.code == code) return pair.qt;
  return 0;
}

}  // namespace

QFont toQFont(const Font& font, const QFont& fallback) {
  QFont result = fallback;
  if (!font.family.empty()) result.setFamily(installedFamily(font.family));
  if (font.points > 0) result.setPointSizeF(font.points);
  // Unlike family and size, weight has no "unset" value: a font that is not bold overrides a bold
  // fallback.
  result.setBold(font.bold);
  return result;
}

Qt::Alignment toQtAlignment(Alignment alignment, bool rightToLeft) {
  switch (alignment) {
    case Alignment::Center:
      return Qt::AlignHCenter;
    // Right stays right in either reading order; only Left depends on it. AlignAbsolute keeps Qt
    // from swapping the sides in a right-to-left widget.
    case Alignment::Right:
      return Qt::AlignRight | Qt::AlignAbsolute;
    case Alignment::Left:
      break;
  }
  return (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
}

int keyCode(int key) {
  if (sharesItsCode(key)) return key;
  if (key >= Qt::Key_F1 && key < Qt::Key_F1 + kFunctionKeys)
    return kFirstFunctionKey + (key - Qt::Key_F1);
  for (const KeyPair& pair : kKeys)
    if (pair.qt == key) return pair.code;
  return 0;
}

QKeySequence toQKeySequence(const Shortcut& shortcut) {
  const int key = qtKey(shortcut.key);
  // An unknown key yields an empty sequence, which as an action's shortcut means none, rather than
  // modifiers without a key.
  if (key == 0) return {};
  Qt::KeyboardModifiers modifiers;
  if (shortcut.ctrl) modifiers |= Qt::ControlModifier;
  if (shortcut.shift) modifiers |= Qt::ShiftModifier;
  return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

}  // namespace vardelo
