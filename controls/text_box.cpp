/*
 * Keeps an edit box's state, with separate ways in for the program and the user. Setters ignore an
 * equal value and store a new one before notify, so listeners read the new state.
 */
#include "controls/text_box.h"

namespace vardelo {

void TextBox::setText(AnsiText t) {
  if (t == text_) return;
  text_ = std::move(t);
  notify(Property::Text);
  if (onChange) onChange();
}

void TextBox::setLocked(bool l) {
  if (l == locked_) return;
  locked_ = l;
  notify(Property::Locked);
}

void TextBox::setMaxLength(int n) {
  if (n == maxLength_) return;
  maxLength_ = n;
  notify(Property::MaxLength);
}

void TextBox::setMultiLine(bool m) {
  if (m == multiLine_) return;
  multiLine_ = m;
  notify(Property::MultiLine);
}

void TextBox::setVerticalScrollBar(bool s) {
  if (s == verticalScrollBar_) return;
  verticalScrollBar_ = s;
  notify(Property::VerticalScrollBar);
}

void TextBox::setMasked(bool m) {
  if (m == masked_) return;
  masked_ = m;
  notify(Property::Masked);
}

void TextBox::setSelectsAllOnFocus(bool s) {
  if (s == selectsAllOnFocus_) return;
  selectsAllOnFocus_ = s;
  notify(Property::SelectsAllOnFocus);
}

bool TextBox::userEdited(AnsiText t) {
  if (locked_) return false;
  // With a maximum of 5, 5 bytes pass and 6 are refused.
  if (maxLength_ > 0 && t.size() > static_cast<size_t>(maxLength_)) return false;
  // Unchanged text counts as accepted, but onChange is not raised.
  if (t == text_) return true;
  text_ = std::move(t);
  if (onChange) onChange();
  return true;
}

}  // namespace vardelo
