#pragma once

#include <QColor>
#include <QFont>
#include <QKeySequence>
#include <QRect>
#include <QString>
#include <optional>

#include "controls/control.h"
#include "controls/menu_item.h"
#include "text/ansi_text.h"
#include "text/typed_text.h"

namespace vardelo {

// Texts cross into Qt here and nowhere else: Windows-1256 inside, UTF-16 in Qt.
QString toQt(AnsiView text);
// Empty when the text holds a character the code page has no place for.
std::optional<AnsiText> fromQt(const QString& text);
// What the code page takes of a text the user typed or pasted, the cursor at position in it.
TakenText takeTyped(const QString& typed, int position);
// Multi-line boxes: the program breaks lines with CR LF, Qt with '\n' (a document with
// the paragraph and line separators, which asLines makes '\n').
QString linesToQt(AnsiView text);
QString asLines(QString text);
std::optional<AnsiText> linesFromQt(const QString& text);
// The lines of a taken text, broken by '\n', as the box holds them.
AnsiText linesFromTyped(AnsiView text);

// Twips to logical pixels, 15 to one; Qt scales logical pixels for dense screens.
int toPixels(int twips);
QRect toPixels(const Bounds& bounds);
int toTwips(int pixels);

QColor toQColor(Colour colour);

// The font of a window's controls that name none: DejaVu Sans, 9 points.
QFont defaultWindowFont();
// The installed Arabic-capable font standing in for a Windows font; an empty family or a
// size of 0 takes the fallback's.
QFont toQFont(const Font& font, const QFont& fallback);

// Where a control's text sits. A right-to-left control starts its text at the right, so
// a left-justified one is drawn against its right edge; left and right are never mirrored
// a second time by Qt.
Qt::Alignment toQtAlignment(Alignment alignment, bool rightToLeft);

// The Windows key code of a Qt key, 0 for a key the program has no code for.
int keyCode(int qtKey);
QKeySequence toQKeySequence(const Shortcut& shortcut);

}  // namespace vardelo
