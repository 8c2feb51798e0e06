#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolTip>

#include "tests/controls/qt/test_form.h"
#include "text/ansi_text.h"

namespace vardelo {
namespace {

const QString kNotInCodePage = QString::fromUtf8("لا يمكن حفظ هذا الحرف في البطاقة");
const QString kTooLong = QString::fromUtf8("لا يتسع هذا الحقل لحروف أخرى");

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

TEST_P(TextBoxTest, CharacterOutsideTheCodePageIsRefusedAndTold) {
  // The code page has the small French letters with accents but not the capital É.
  for (const char* foreign : {"中", "ş", "É"}) {
    box().setText(ansi("ab"));
    const int changesBefore = changes();
    type(QString::fromUtf8(foreign));
    EXPECT_EQ(box().text(), ansi("ab")) << foreign;
    EXPECT_EQ(shown(), "ab");
    EXPECT_EQ(cursor(), 2);
    EXPECT_EQ(changes(), changesBefore);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), kNotInCodePage);
  }
}

TEST_P(TextBoxTest, PasteWithAForeignCharacterIsRefusedWhole) {
  box().setText(ansi("ab"));
  QGuiApplication::clipboard()->setText(QString::fromUtf8("x中y"));
  edit().setFocus();
  QTest::keyClick(&edit(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box().text(), ansi("ab"));
  EXPECT_EQ(shown(), "ab");
  EXPECT_EQ(QToolTip::text(), kNotInCodePage);
}

TEST_P(TextBoxTest, TypingPastTheMaximumLengthIsRefusedAndTold) {
  box().setMaxLength(3);
  type("abcd");
  EXPECT_EQ(box().text(), ansi("abc"));
  EXPECT_EQ(shown(), "abc");
  EXPECT_EQ(cursor(), 3);
  EXPECT_EQ(QToolTip::text(), kTooLong);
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
