/*
 * Stores captions and pictures for labels, buttons and picture boxes, and notifies only when the
 * new value differs from the old.
 */
#include "platform/label.h"

namespace vardelo {

void Label::setCaption(AnsiText c) {
  if (c == caption_) return;
  caption_ = std::move(c);
  notify(Property::Text);
}

void placeLabel(Label& label, Bounds at, Colour fore, Font font, const char* caption) {
  label.setBounds(at);
  label.setAutoSize(true);
  label.setTransparent(true);
  label.setForeColour(fore);
  label.setFont(std::move(font));
  label.setCaption(ansi(caption));
}

void Button::setCaption(AnsiText c) {
  if (c == caption_) return;
  caption_ = std::move(c);
  notify(Property::Text);
}

void PictureBox::setPicture(Picture p) {
  if (p == picture_) return;
  picture_ = std::move(p);
  // Without a border the box takes the picture's size, its pixels times kTwipsPerPixel; with one
  // it keeps its own bounds.
  if (!border_)
    setBounds({left(), top(), picture_.widthPixels * kTwipsPerPixel,
               picture_.heightPixels * kTwipsPerPixel});
  notify(Property::Picture);
}

}  // namespace vardelo
