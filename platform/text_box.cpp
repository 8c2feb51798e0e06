/*
 * Stores a text box's text and settings; setText() and userEdited() run onChange only when the
 * text differs.
 */
#include "platform/text_box.h"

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

// Read when the user types, so no peer needs telling.
void TextBox::setMaxLength(int n) { maxLength_ = n; }

bool TextBox::userEdited(AnsiText t) {
  if (locked_) return false;
  // Counts the whole new text: a limit of 5 refuses six characters, 0 refuses none.
  if (maxLength_ > 0 && t.size() > static_cast<size_t>(maxLength_)) return false;
  if (t == text_) return true;
  text_ = std::move(t);
  if (onChange) onChange();
  return true;
}

}  // namespace vardelo
