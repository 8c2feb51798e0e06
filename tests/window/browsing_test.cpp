#include <gtest/gtest.h>

#include "tests/window/card_window_fixture.h"

namespace vardelo::test {
namespace {

using Browsing = CardWindowTest;

// While a card is being edited the name list cannot be browsed: the fields keep the card
// being edited and the highlight goes back to it, so that its save takes the right entry.
TEST_F(Browsing, RefusedWhileEditing) {
  startOn({{"bernard", "b¶¶¶¶¶¶¶¶¶"}, {"أحمد", "a¶¶¶¶¶¶¶¶¶"}, {"Zoé", "z¶¶¶¶¶¶¶¶¶"}});
  select(1);
  form->mode = 1;
  form->Text3.setText("0661");

  for (int clicked : {0, 2, -1}) {
    SCOPED_TRACE(clicked);
    h.messages.expect({ansi("غير ممكن ،تجري الآن عملية إنشاء أو تعديل") + kCrLf +
                           ansi("لاستطلاع القائمة ألغ عملية الإنشاء أو التعديل"),
                       MessageButtons::Ok, MessageIcon::Critical, ansi("الإستطلاع موقف")},
                      MessageAnswer::Ok);
    select(clicked);
    EXPECT_EQ(form->List2.selectedIndex(), 1);
    EXPECT_EQ(form->Combo1.currentIndex(), 0);
    EXPECT_EQ(toUtf8(form->Text1.text()), "bernard");
    EXPECT_EQ(toUtf8(form->Text3.text()), "0661");
  }
  EXPECT_EQ(h.messages.shown().size(), 3u);
}

}  // namespace
}  // namespace vardelo::test
