/*
 * Builds a window full of controls whose handlers do little more than count events or record keys
 * in the form's own fields, and drives the matching Qt widgets with simulated keys and clicks. The
 * fixture attaches that form to the backend and shows it, so input sent to a widget can be checked
 * against the counters. List clicks first scroll the entry into view, then aim at its centre.
 */
#include "tests/controls/qt/test_form.h"

#include "text/ansi_text.h"
#include "window/typing_refusals.h"

namespace vardelo {

// The handlers capture this, so the form must stay at the address where it was built.
TestForm::TestForm(Application& app) : window(app, "form") {
  window.setCaption(ansi("بطاقات"));
  window.setBounds({0, 0, 400 * 15, 300 * 15});
  window.setRightToLeft(true);
  window.setBackColour(Colour::rgb(224, 224, 224));
  name.setBounds({75, 450, 4230, 450});
  name.setRightToLeft(true);
  name.setFont({"Tahoma", 9, false});
  name.onChange = [this] { ++nameChanges; };
  name.onKeyDown = [this](int key) { keysInName.push_back(key); };
  password.setBounds({75, 1050, 1365, 330});
  password.setMasked(true);
  notes.setBounds({75, 1500, 4215, 975});
  notes.setMultiLine(true);
  notes.setVerticalScrollBar(true);
  notes.setAlignment(Alignment::Right);
  notes.onChange = [this] { ++notesChanges; };
  notes.onKeyDown = [this](int key) { keysInNotes.push_back(key); };
  names.setBounds({4500, 450, 1500, 2400});
  names.setRightToLeft(true);
  names.onClick = [this] { ++listClicks; };
  caption.setBounds({4500, 3000, 900, 210});
  caption.setCaption(ansi("الإسم"));
  caption.setAutoSize(true);
  caption.setTransparent(true);
  caption.setFont({"Arabic Transparent", 15.75, true});
  panel.setBounds({75, 2700, 3000, 1200});
  panel.setBackColour(Colour::rgb(192, 192, 192));
  inPanel.setContainer(&panel);
  inPanel.setBounds({150, 150, 1200, 300});
  inPanel.setCaption(ansi("Hélène"));
  inPanel.setFont({"MS Sans Serif", 8.25, false});
  scratch.setVisible(false);
  search.setBounds({3150, 3300, 1200, 315});
  search.setRightToLeft(true);
  search.setText(ansi("؟"));
  search.setSelectsAllOnFocus(true);  // before the backend is attached, which replays it
  timer.onTick = [this] { ++ticks; };
  fileMenu.setCaption(ansi("ملف"));
  save.setCaption(ansi("حفظ"));
  save.setShortcut({'S', true, false});
  save.onClick = [this] { ++saves; };
  line.setSeparator(true);
  undo.setCaption(ansi("إلغاء"));
  undo.setShortcut({'U', true, false});
  // The shortcut and handler are set all the same, so undos tells whether a disabled entry ran.
  undo.setEnabled(false);
  undo.onClick = [this] { ++undos; };
  secret.setCaption(ansi("سر"));
  secret.setShortcut({115, false, true});  // Shift+F4
  secret.setVisible(false);
  secret.onClick = [this] { ++secrets; };
  about.setCaption(ansi("بخصوص"));
  about.setShortcut({123, false, false});  // F12
  about.onClick = [this] { ++abouts; };
  window.onUnload = [this](bool& cancel) {
    // Counted before the answer is given, so refused attempts to close count too.
    ++unloads;
    cancel = refuseToClose;
  };
  window.onDblClick = [this] { ++doubleClicks; };
  window.onResize = [this] { ++resizes; };
}

// Qt's codes for Latin letters are those of the capitals: 'a' goes out as key 0x41 with the text
// "a". Arabic letters have no case and keep their own code.
void typeText(QWidget& widget, const QString& text) {
  for (const QChar c : text)
    QTest::sendKeyEvent(QTest::Click, &widget, static_cast<Qt::Key>(c.toUpper().unicode()),
                        QString(c), Qt::NoModifier);
}

namespace {

// Scrolls an entry into view, as the user does before pointing at it; gives its centre.
QPoint scrolledTo(QAbstractItemView& view, const QModelIndex& entry) {
  // Must come first: visualRect depends on the scroll position, and gives viewport coordinates,
  // hence the clicks on viewport().
  view.scrollTo(entry);
  return view.visualRect(entry).center();
}

}  // namespace

void clickEntry(QAbstractItemView& view, const QModelIndex& entry) {
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, scrolledTo(view, entry));
}

void doubleClickEntry(QAbstractItemView& view, const QModelIndex& entry) {
  const QPoint at = scrolledTo(view, entry);  // the mouse stays put between the presses
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
}

QtBackendTest::QtBackendTest() {
  backend.setTypingRefusals(typingRefusals());
  backend.attach(form.window);
  form.window.show();
  // A timeout is recorded as a failure, but the test body still runs.
  EXPECT_TRUE(QTest::qWaitForWindowActive(&top()));
}

QPoint QtBackendTest::inWindow(const Control& control, QPoint at) const {
  // Offsets of the parents in between are added, so the widget must lie inside the window's.
  return backend.widget(control)->mapTo(&top(), at);
}

}  // namespace vardelo
