#include "platform/label.h"

namespace vardelo {

void Label::setCaption(AnsiText c) {
  if (c == caption_) return;
  caption_ = std::move(c);
  notify(Property::Text);
}

void Button::setCaption(AnsiText c) {
  if (c == caption_) return;
  caption_ = std::move(c);
  notify(Property::Text);
}

void PictureBox::setPicture(Picture p) {
  if (p == picture_) return;
  picture_ = std::move(p);
  if (!border_)
    setBounds({left(), top(), picture_.widthPixels * kTwipsPerPixel,
               picture_.heightPixels * kTwipsPerPixel});
  notify(Property::Picture);
}

}  // namespace vardelo
