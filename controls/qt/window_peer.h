#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

#include "controls/window.h"

class QAction;
class QKeyEvent;
class QMenuBar;

namespace vardelo {

class WindowPeer;

// The area under a window's menu bar: its back colour, the persistent image of drawn
// pictures, and the clicks that land on neither a control nor the menu bar.
class ClientArea : public QWidget {
 public:
  ClientArea(QWidget* parent, WindowPeer* peer);

  void setBackColour(QColor colour);
  // Draws the pictures not yet in the image, once; the whole image again after a resize.
  void drawImage(const std::vector<DrawnPicture>& image);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool onBackground(QPointF position) const;

  QPointer<WindowPeer> peer_;
  QColor back_;
  QPixmap image_;
  size_t drawn_ = 0;
};

// A top-level window: the menu bar on top, the client area below it.
class WindowWidget : public QWidget {
 public:
  WindowWidget();
  void setPeer(WindowPeer* peer) { peer_ = peer; }

  // The menu's commands, whose keys belong to the menu wherever the focus is.
  void addMenuAction(QAction* action) { menuActions_.append(action); }
  bool isMenuShortcut(const QKeyEvent& event) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Tab and Shift+Tab in any of the window's widgets: the window's tab order decides.
  bool focusNextPrevChild(bool next) override;

 private:
  QPointer<WindowPeer> peer_;
  QList<QPointer<QAction>> menuActions_;
};

// Mirrors a Window by a WindowWidget: caption, icon, frame, place, size, state and image
// from the program; the close box, minimising and activation back from the user.
class WindowPeer : public QObject, public ControlPeer {
 public:
  WindowPeer(Window& window, WindowWidget& widget, QFont font);

  Window& window() const { return window_; }
  WindowWidget& widget() const { return widget_; }
  ClientArea& clientArea() const { return *client_; }
  // Made when the first menu is attached.
  QMenuBar& menuBar();
  const QFont& font() const { return font_; }

  void changed(Property what) override;
  void refreshAll();

  // From the widget: what the user did to the window.
  void userClosing();
  void userChangedState();
  void userActivated();
  void userTabbed(bool forward);
  void frameKnown();

 private:
  int menuBarHeight() const;
  void showBounds();
  // Minimised or restored as the program says, once the window is on screen.
  void showState();
  // The flags of the frame the window asks for: kind, buttons, task bar, stay on top.
  void showFlags();
  void showVisible();
  Qt::WindowFlags flags() const;

  Window& window_;
  WindowWidget& widget_;
  ClientArea* client_;
  QMenuBar* menuBar_ = nullptr;
  QFont font_;
  std::optional<Qt::WindowFlags> appliedFlags_;
  std::optional<QPoint> placed_;
  int frameChecks_ = 0;  // how often the frame was asked for and not there yet
};

}  // namespace vardelo
