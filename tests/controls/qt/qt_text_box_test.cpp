#include <QClipboard>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <map>

#include "controls/qt/typing_guard.h"
#include "tests/controls/qt/test_form.h"
#include "text/ansi_text.h"

namespace vardelo {
namespace {

const QString kNotInCodePage = QString::fromUtf8("لا يمكن حفظ هذا الحرف في البطاقة");
const QString kNotInCodePageSeveral = QString::fromUtf8("لا يمكن حفظ هذه الحروف في البطاقة");
const QString kTooLong = QString::fromUtf8("لا يتسع هذا الحقل لحروف أخرى");

// How the note of a refusal names a character.
QString named(const char* character, const char* code) {
  return QString::fromUtf8("\u2066%1 U+%2\u2069").arg(QString::fromUtf8(character), code);
}

// The characters of a laid out line from left to right as they are drawn, the invisible
// marks left out; an Arabic word comes out with its letters the other way round.
QString leftToRight(const QTextLayout& layout, const QString& text) {
  std::multimap<qreal, QChar> drawn;
  for (int i = 0; i < text.size(); ++i) {
    const QList<QGlyphRun> runs = layout.glyphRuns(i, 1);
    if (text[i].unicode() >= 0x2066 && text[i].unicode() <= 0x2069) continue;
    if (!runs.isEmpty() && !runs[0].positions().isEmpty())
      drawn.emplace(runs[0].positions()[0].x(), text[i]);
  }
  QString order;
  for (const auto& [x, c] : drawn) order += c;
  return order;
}

// The one-line and the multi-line box behave alike at the boundary.
enum class Kind { OneLine, MultiLine };

const char* nameOf(Kind kind) { return kind == Kind::OneLine ? "OneLine" : "MultiLine"; }
void PrintTo(Kind kind, std::ostream* out) { *out << nameOf(kind); }

class TextBoxTest : public QtBackendTest, public testing::WithParamInterface<Kind> {
 protected:
  TextBox& box() { return GetParam() == Kind::OneLine ? form.name : form.notes; }
  int changes() const { return GetParam() == Kind::OneLine ? form.nameChanges : form.notesChanges; }
  QWidget& edit() { return *backend.widget(box()); }
  QString shown() {
    if (GetParam() == Kind::OneLine) return widgetOf<QLineEdit>(box()).text();
    return widgetOf<QPlainTextEdit>(box()).toPlainText();
  }
  int cursor() {
    if (GetParam() == Kind::OneLine) return widgetOf<QLineEdit>(box()).cursorPosition();
    return widgetOf<QPlainTextEdit>(box()).textCursor().position();
  }
  QString selected() {
    if (GetParam() == Kind::OneLine) return widgetOf<QLineEdit>(box()).selectedText();
    return widgetOf<QPlainTextEdit>(box()).textCursor().selectedText();
  }
  // Gives the box the focus the way a person or the program does, from another control.
  void focusBy(bool click) {
    backend.widget(form.names)->setFocus();
    ASSERT_FALSE(edit().hasFocus());
    if (!click) return box().setFocus();
    QWidget& target =
        GetParam() == Kind::OneLine ? edit() : *widgetOf<QPlainTextEdit>(box()).viewport();
    QTest::mouseClick(&target, Qt::LeftButton, {}, target.rect().center());
    ASSERT_TRUE(edit().hasFocus());
  }
  // The note a refusal shows, when it is in sight.
  const QLabel* refusalNote() {
    const auto* note = top().findChild<const QLabel*>(kRefusalNoteName);
    return note && note->isVisible() ? note : nullptr;
  }
  QString refusalShown() {
    const QLabel* note = refusalNote();
    return note ? note->text() : QString();
  }
  void placeCursor(int at) {
    edit().setFocus();
    if (GetParam() == Kind::OneLine) return widgetOf<QLineEdit>(box()).setCursorPosition(at);
    auto& edit = widgetOf<QPlainTextEdit>(box());
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(at);
    edit.setTextCursor(cursor);
  }
  // Each line of what the box shows, from left to right as it is drawn, in UTF-8.
  std::string drawn() { return linesDrawn().join(u'\n').toStdString(); }
  QStringList linesDrawn() {
    QStringList lines;
    if (GetParam() == Kind::MultiLine) {
      auto& edit = widgetOf<QPlainTextEdit>(box());
      for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next())
        lines << leftToRight(*block.layout(), block.text());
      return lines;
    }
    // Laid out as the widget does, in the direction its cursor shows: a line's start on the
    // left reads left to right.
    auto& edit = widgetOf<QLineEdit>(box());
    const auto cursorX = [&edit](int at) {
      edit.setCursorPosition(at);
      return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    };
    QTextOption option;
    option.setTextDirection(cursorX(0) <= cursorX(edit.text().size()) ? Qt::LeftToRight
                                                                      : Qt::RightToLeft);
    QTextLayout layout(edit.text(), edit.font());
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return {leftToRight(layout, edit.text())};
  }
  // Types at the end of the box's text.
  void type(const QString& text) {
    edit().setFocus();
    if (GetParam() == Kind::OneLine)
      widgetOf<QLineEdit>(box()).end(false);
    else
      widgetOf<QPlainTextEdit>(box()).moveCursor(QTextCursor::End);
    typeText(edit(), text);
  }
};

INSTANTIATE_TEST_SUITE_P(BothKinds, TextBoxTest, testing::Values(Kind::OneLine, Kind::MultiLine),
                         [](const testing::TestParamInfo<Kind>& info) {
                           return std::string(nameOf(info.param));
                         });

TEST_P(TextBoxTest, TypingReachesTheBoxWithOneChangeAKey) {
  type("abc");
  EXPECT_EQ(box().text(), ansi("abc"));
  EXPECT_EQ(changes(), 3);
}

TEST_P(TextBoxTest, TextSetByTheProgramShowsAndRaisesOnlyItsOwnChange) {
  box().setText(ansi("محمد"));
  EXPECT_EQ(shown(), QString::fromUtf8("محمد"));
  EXPECT_EQ(changes(), 1);
  box().setText(ansi("Hélène"));
  EXPECT_EQ(shown(), QString::fromUtf8("Hélène"));
  EXPECT_EQ(changes(), 2);
}

TEST_P(TextBoxTest, ArabicAndFrenchTypedArriveAsWindows1256) {
  for (const char* text : {"محمد", "Hélène", "ça coûte 5 €"}) {
    box().setText(ansi(""));
    type(QString::fromUtf8(text));
    EXPECT_EQ(box().text(), ansi(text)) << text;
    EXPECT_EQ(shown(), QString::fromUtf8(text));
  }
}

TEST_P(TextBoxTest, CharacterOutsideTheCodePageIsRefusedAndNamed) {
  struct Row {
    const char* foreign;
    const char* code;
  };
  for (const Row& row : {Row{"中", "4E2D"}, Row{"α", "03B1"}, Row{"Ж", "0416"}}) {
    box().setText(ansi("ab"));
    const int changesBefore = changes();
    type(QString::fromUtf8(row.foreign));
    EXPECT_EQ(box().text(), ansi("ab")) << row.foreign;
    EXPECT_EQ(shown(), "ab");
    EXPECT_EQ(cursor(), 2);
    EXPECT_EQ(changes(), changesBefore);
    EXPECT_EQ(refusalShown(), kNotInCodePage + ":\n" + named(row.foreign, row.code));
  }
}

TEST_P(TextBoxTest, CharactersWithAFaithfulFormInTheCodePageAreTakenInIt) {
  struct Row {
    const char* typed;
    const char* taken;
  };
  const Row rows[] = {
      {"٠٥٥٠ ۱۲ ３４", "0550 12 34"},  // Arabic, Persian and full-width digits
      {"علی کریم", "علي كريم"},
      {"\uFEDF\uFEE8\uFE8E ﬁn", "لنا fin"},  // presentation forms
      // The code page has the small French letters with accents but not the capital É.
      {"Élise Şahin", "Elise Sahin"},
  };
  for (const Row& row : rows) {
    box().setText(ansi(""));
    type(QString::fromUtf8(row.typed));
    EXPECT_EQ(box().text(), ansi(row.taken)) << row.typed;
    EXPECT_EQ(shown(), QString::fromUtf8(row.taken));
    EXPECT_EQ(refusalNote(), nullptr);
  }
}

TEST_P(TextBoxTest, PasteKeepsAllButWhatTheCodePageCannotHold) {
  box().setText(ansi("ab"));
  QGuiApplication::clipboard()->setText(QString::fromUtf8("x中y٣ی中α"));
  placeCursor(1);
  QTest::keyClick(&edit(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box().text(), ansi("axy3يb"));
  EXPECT_EQ(shown(), QString::fromUtf8("axy3يb"));
  EXPECT_EQ(cursor(), 5);
  EXPECT_EQ(refusalShown(), kNotInCodePageSeveral + ":\n" + named("中", "4E2D") +
                                QString::fromUtf8("، ") + named("α", "03B1"));
}

// The note of a refusal lies above the box, clear of the field typed next, and a click
// goes through it to what lies beneath.
TEST_P(TextBoxTest, RefusalNoteStandsClearOfTheNextField) {
  type(QString::fromUtf8("中"));
  const QLabel* note = refusalNote();
  ASSERT_NE(note, nullptr);
  EXPECT_LE(note->geometry().bottom(), edit().mapTo(&top(), QPoint(0, 0)).y());
  QWidget* beneath = top().childAt(note->geometry().center());
  EXPECT_NE(beneath, note);
  EXPECT_NE(beneath, nullptr);
}

TEST_P(TextBoxTest, TypingPastTheMaximumLengthIsRefusedAndTold) {
  box().setMaxLength(3);
  type("abcd");
  EXPECT_EQ(box().text(), ansi("abc"));
  EXPECT_EQ(shown(), "abc");
  EXPECT_EQ(cursor(), 3);
  EXPECT_EQ(refusalShown(), kTooLong);
}

// Each line reads in the direction of its first strong letter, and numbers keep their
// order in an Arabic line, as the program shows the text and as it is typed; the box holds
// only what was typed.
TEST_P(TextBoxTest, NumbersAndLatinLinesReadAsWritten) {
  struct Row {
    const char* text;
    const char* drawn;  // from left to right
  };
  const Row rows[] = {
      {"8 avenue Jean Jaurès", "8 avenue Jean Jaurès"},
      {"69007 Lyon", "69007 Lyon"},
      {"0550 12 34 56", "0550 12 34 56"},
      {"داخلي 215 / 021 45 67 89", "215 / 021 45 67 89 يلخاد"},
      {"هاتف +213 550 12 34 56", "+213 550 12 34 56 فتاه"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    box().setText(ansi(row.text));
    EXPECT_EQ(drawn(), row.drawn);
    box().setText(ansi(""));
    type(QString::fromUtf8(row.text));
    EXPECT_EQ(box().text(), ansi(row.text));
    EXPECT_EQ(drawn(), row.drawn);
  }
}

// Backspace and Delete beside the invisible marks around a number take the digit beside
// the cursor: "داخلي 215 / 021" is shown with a mark before 215 and one after 021.
TEST_P(TextBoxTest, BackspaceAndDeleteTakeTheDigitBesideTheCursor) {
  box().setText(ansi("داخلي 215 / 021"));
  placeCursor(static_cast<int>(shown().size()));  // after the closing mark
  QTest::keyClick(&edit(), Qt::Key_Backspace);
  EXPECT_EQ(box().text(), ansi("داخلي 215 / 02"));
  placeCursor(6);  // after the space, before the opening mark
  QTest::keyClick(&edit(), Qt::Key_Delete);
  EXPECT_EQ(box().text(), ansi("داخلي 15 / 02"));
  typeText(edit(), "3");
  EXPECT_EQ(box().text(), ansi("داخلي 315 / 02"));
}

TEST_P(TextBoxTest, MaximumLengthCountsCodePageCharacters) {
  box().setMaxLength(4);
  type(QString::fromUtf8("محمدي"));  // the first four are eight bytes of UTF-8
  EXPECT_EQ(box().text(), ansi("محمد"));
  EXPECT_EQ(shown(), QString::fromUtf8("محمد"));
}

TEST_P(TextBoxTest, LockedBoxTakesNoTyping) {
  box().setText(ansi("ab"));
  box().setLocked(true);
  type("cd");
  EXPECT_EQ(box().text(), ansi("ab"));
  EXPECT_EQ(shown(), "ab");
  box().setLocked(false);
  type("c");
  EXPECT_EQ(box().text(), ansi("abc"));
}

TEST_P(TextBoxTest, KeysPressedReachTheProgramByTheirCodes) {
  edit().setFocus();
  for (Qt::Key key : {Qt::Key_Escape, Qt::Key_F4, Qt::Key_F9, Qt::Key_A})
    QTest::keyClick(&edit(), key);
  const std::vector<int>& heard = GetParam() == Kind::OneLine ? form.keysInName : form.keysInNotes;
  EXPECT_EQ(heard, (std::vector<int>{27, 115, 120, 65}));
}

TEST_P(TextBoxTest, BoxSelectingAllOnFocusIsTypedOverAfterAClickOrTheProgramsFocus) {
  box().setSelectsAllOnFocus(true);
  for (const bool click : {true, false}) {
    SCOPED_TRACE(click ? "click" : "program");
    box().setText(ansi("محمد أمين"));
    focusBy(click);
    EXPECT_EQ(selected(), QString::fromUtf8("محمد أمين"));
    typeText(edit(), "x");
    EXPECT_EQ(box().text(), ansi("x"));
    EXPECT_EQ(shown(), "x");
  }
}

TEST_P(TextBoxTest, BoxNotSelectingAllOnFocusKeepsItsTextAsTheFocusComes) {
  for (const bool click : {true, false}) {
    SCOPED_TRACE(click ? "click" : "program");
    box().setText(ansi("abc def"));
    focusBy(click);
    EXPECT_EQ(selected(), "");
    typeText(edit(), "x");
    EXPECT_EQ(box().text().size(), 8u);
  }
}

TEST_F(QtBackendTest, SearchBoxIsSelectedWholeWhenTabbedIntoEitherWay) {
  auto& search = widgetOf<QLineEdit>(form.search);
  QWidget& names = *backend.widget(form.names);  // the control before it in tab order
  names.setFocus();
  QTest::keyClick(&names, Qt::Key_Tab);
  ASSERT_TRUE(search.hasFocus());
  EXPECT_EQ(search.selectedText(), QString::fromUtf8("؟"));
  typeText(search, QString::fromUtf8("م"));
  EXPECT_EQ(form.search.text(), ansi("م"));
  EXPECT_EQ(search.text(), QString::fromUtf8("م"));
  // Back into it from the control after it, which the tab order wraps round to.
  QWidget& name = *backend.widget(form.name);
  name.setFocus();
  QTest::keyClick(&name, Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_TRUE(search.hasFocus());
  EXPECT_EQ(search.selectedText(), QString::fromUtf8("م"));
}

TEST_F(QtBackendTest, PartDraggedOutByTheClickThatGivesTheFocusStaysSelected) {
  auto& search = widgetOf<QLineEdit>(form.search);
  form.search.setText(ansi("abcdef"));
  search.setCursorPosition(1);
  const QPoint from = search.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
  search.setCursorPosition(4);
  const QPoint to = search.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
  ASSERT_FALSE(search.hasFocus());
  QTest::mousePress(&search, Qt::LeftButton, {}, from);
  QTest::mouseMove(&search, to);
  QTest::mouseRelease(&search, Qt::LeftButton, {}, to);
  EXPECT_EQ(search.selectedText(), "bcd");
}

TEST_F(QtBackendTest, MultiLineBoxBreaksLinesWithCrLf) {
  auto& edit = widgetOf<QPlainTextEdit>(form.notes);
  edit.setFocus();
  typeText(edit, "a");
  QTest::keyClick(&edit, Qt::Key_Return);
  typeText(edit, "b");
  EXPECT_EQ(form.notes.text(), ansi("a\r\nb"));
  form.notes.setText(ansi("x\r\ny"));
  EXPECT_EQ(edit.toPlainText(), "x\ny");
  EXPECT_EQ(edit.document()->blockCount(), 2);
}

TEST_F(QtBackendTest, MultiLineBoxScrollsOnlyWhenItHasAScrollBar) {
  auto& notes = widgetOf<QPlainTextEdit>(form.notes);
  EXPECT_EQ(notes.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(notes.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  form.notes.setVerticalScrollBar(false);
  EXPECT_EQ(notes.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// A one-line text of megabytes shows its beginning; the rest stays in the box, after
// whatever is edited in sight, and goes with the rest when all that is shown is typed over.
TEST_F(QtBackendTest, OneLineBoxOfAHugeTextShowsItsBeginningAndEditsTheWhole) {
  auto& edit = widgetOf<QLineEdit>(form.name);
  const std::string huge = std::string(3000, 'a') + "end";
  form.name.setText(ansi(huge));
  EXPECT_EQ(edit.text(), QString(1000, 'a'));
  edit.setFocus();
  edit.setCursorPosition(0);
  typeText(edit, "xy");
  EXPECT_EQ(toUtf8(form.name.text()), "xy" + huge);
  EXPECT_EQ(edit.text(), "xy" + QString(1000, 'a'));
  edit.selectAll();
  typeText(edit, "y");
  EXPECT_EQ(toUtf8(form.name.text()), "y");
  EXPECT_EQ(edit.text(), "y");
}

TEST_F(QtBackendTest, PasswordBoxNeverShowsItsText) {
  auto& edit = widgetOf<QLineEdit>(form.password);
  form.password.setText(ansi("kestrin"));
  EXPECT_EQ(edit.echoMode(), QLineEdit::Password);
  EXPECT_FALSE(edit.displayText().contains("kestrin"));
  EXPECT_EQ(edit.displayText().size(), 7);
  QGuiApplication::clipboard()->setText("before");
  edit.setFocus();
  edit.selectAll();
  QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
  typeText(edit, "xyz");
  EXPECT_EQ(form.password.text(), ansi("xyz"));
  EXPECT_FALSE(edit.displayText().contains("xyz"));
}

TEST_F(QtBackendTest, RightToLeftBoxReadsAndAlignsFromTheRight) {
  auto& name = widgetOf<QLineEdit>(form.name);
  EXPECT_EQ(name.layoutDirection(), Qt::RightToLeft);
  EXPECT_TRUE(name.alignment() & Qt::AlignRight);
  auto& password = widgetOf<QLineEdit>(form.password);
  EXPECT_EQ(password.layoutDirection(), Qt::LeftToRight);
  EXPECT_TRUE(password.alignment() & Qt::AlignLeft);
  form.password.setRightToLeft(true);
  EXPECT_EQ(password.layoutDirection(), Qt::RightToLeft);
  form.password.setAlignment(Alignment::Center);
  EXPECT_TRUE(password.alignment() & Qt::AlignHCenter);
}

TEST_F(QtBackendTest, FocusGoesBothWays) {
  form.notes.setFocus();
  EXPECT_TRUE(backend.widget(form.notes)->hasFocus());
  backend.widget(form.name)->setFocus();
  EXPECT_EQ(form.window.focusedControl(), &form.name);
}

}  // namespace
}  // namespace vardelo
