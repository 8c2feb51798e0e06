/*
 * Stores captions, pictures and display options, telling the peer only of real changes.
 */
#include "controls/label.h"

namespace vardelo {

void Label::setCaption(AnsiText c) {
  if (c == caption_) return;
  caption_ = std::move(c);
  notify(Property::Text);
}

void Label::setAutoSize(bool a) {
  if (a == autoSize_) return;
  autoSize_ = a;
  notify(Property::AutoSize);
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
  // A picture 100 by 40 pixels makes the box 1500 by 600 twips; one without size shrinks it to
  // nothing. The bounds change before the peer hears of the picture.
  if (autoSize_)
    setBounds({left(), top(), picture_.widthPixels * kTwipsPerPixel,
               picture_.heightPixels * kTwipsPerPixel});
  notify(Property::Picture);
}

void PictureBox::setAutoSize(bool a) {
  if (a == autoSize_) return;
  autoSize_ = a;
  // The picture already held does not resize the box; setPicture() does that for the next
  // different one.
  notify(Property::AutoSize);
}

void PictureBox::setBorder(bool b) {
  if (b == border_) return;
  border_ = b;
  notify(Property::Border);
}

}  // namespace vardelo
