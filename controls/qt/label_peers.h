#pragma once

#include <QFrame>
#include <QLabel>

#include "controls/label.h"
#include "controls/qt/widget_peer.h"

class QPushButton;

namespace vardelo {

// The caption of a label, drawn unless boxes, lists or panels cover most of it.
class LabelWidget : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A Label as a QLabel: plain text, transparent over the window's image when asked,
// sized to its caption when auto-size, wrapping inside its box when not.
class LabelPeer : public WidgetPeer {
 public:
  LabelPeer(Label& label, QWidget* parent, QFont font);
  void changed(Property what) override;

 private:
  // A change of caption, place, font or auto-size: the label is measured once for all the
  // changes of one turn of the event loop, before it is painted, or as it is shown.
  void showSizeLater();
  // The size of the changes waiting, if any, at once.
  void showSizeNow();
  // The size the caption takes, or the box's width with the height its wrapped lines need.
  void showSize();
  bool eventFilter(QObject* watched, QEvent* event) override;

  Label& label_;
  LabelWidget* widget_;
  bool sizeWaits_ = false;
};

// A Button as a QPushButton.
class ButtonPeer : public WidgetPeer {
 public:
  ButtonPeer(Button& button, QWidget* parent, QFont font);
  void changed(Property what) override;

 private:
  Button& button_;
  QPushButton* widget_;
};

// The surface of a picture box: its back colour, then its picture at the top left.
class PictureWidget : public QFrame {
 public:
  using QFrame::QFrame;
  void setPicture(const Picture& picture);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Picture picture_;
};

// A PictureBox, which may also hold other controls as a panel.
class PictureBoxPeer : public WidgetPeer {
 public:
  PictureBoxPeer(PictureBox& box, QWidget* parent, QFont font);
  void changed(Property what) override;

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;

  PictureBox& box_;
  PictureWidget* widget_;
};

// Whether an event is a click of the left button on the widget itself, not on a child.
bool isClickOn(const QWidget& widget, const QEvent& event);

}  // namespace vardelo
