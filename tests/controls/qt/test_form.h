#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include "controls/application.h"
#include "controls/label.h"
#include "controls/list_box.h"
#include "controls/menu_item.h"
#include "controls/qt/qt_backend.h"
#include "controls/text_box.h"
#include "controls/timer.h"
#include "controls/window.h"

namespace vardelo {

// A small window with a control of each kind, counting the events it raises.
struct TestForm {
  explicit TestForm(Application& app);

  Window window;
  TextBox name{&window, "name"};
  TextBox password{&window, "password"};
  TextBox notes{&window, "notes"};
  ListBox names{&window, "names", true};
  Label caption{&window, "caption"};
  PictureBox panel{&window, "panel"};
  Label inPanel{&window, "inPanel"};
  TextBox scratch{&window, "scratch"};
  TextBox search{&window, "search"};
  Timer timer{&window, "timer"};
  MenuItem fileMenu{&window, "fileMenu"};
  MenuItem save{&window, "save", &fileMenu};
  MenuItem line{&window, "line", &fileMenu};
  MenuItem undo{&window, "undo", &fileMenu};
  MenuItem secret{&window, "secret", &fileMenu};
  MenuItem about{&window, "about"};

  int nameChanges = 0;
  int notesChanges = 0;
  std::vector<int> keysInName;
  std::vector<int> keysInNotes;
  int listClicks = 0;
  int saves = 0;
  int undos = 0;
  int secrets = 0;
  int abouts = 0;
  int ticks = 0;
  int unloads = 0;
  bool refuseToClose = false;
  int doubleClicks = 0;
  int resizes = 0;
};

// Types a text key by key, as a keyboard of the text's language would.
void typeText(QWidget& widget, const QString& text);

// Clicks an entry of a list as the user does: scrolled into view, then the mouse.
void clickEntry(QAbstractItemView& view, const QModelIndex& entry);
// Double-clicks an entry as the mouse makes it: a click, then the second press.
void doubleClickEntry(QAbstractItemView& view, const QModelIndex& entry);

// The form attached to the Qt backend, shown and active.
class QtBackendTest : public testing::Test {
 protected:
  QtBackendTest();

  QWidget& top() const { return *backend.widget(form.window); }
  template <class W>
  W& widgetOf(const Control& control) const {
    auto* widget = qobject_cast<W*>(backend.widget(control));
    EXPECT_NE(widget, nullptr) << control.name();
    return *widget;
  }
  // Where a control's widget lies in the window's widget, in pixels.
  QPoint inWindow(const Control& control, QPoint at = {}) const;

  Application app;
  QtBackend backend{app};
  TestForm form{app};
};

}  // namespace vardelo
