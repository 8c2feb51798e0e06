#include <gtest/gtest.h>

#include <filesystem>

#include "tests/window/card_window_fixture.h"
#include "tests/window/unwritable_folder.h"

namespace vardelo::test {
namespace {

class FieldHelpers : public CardWindowTest {
 protected:
  void SetUp() override { startOn({card("أحمد", "a¶¶¶¶¶¶¶¶¶")}); }
  std::string helpPage() const { return programFolder() + "aide.html"; }
  void expectHelpPageWritten(bool cutShort = false) {
    h.messages.expect(helpPageNotice(cutShort), MessageAnswer::Ok);
  }
};

// F4 in the general information makes it large, then small, whatever its lock; other keys
// and the other fields do nothing.
TEST_F(FieldHelpers, F4TogglesTheSizeOfTheGeneralInformation) {
  ASSERT_TRUE(form->Text2.locked());
  EXPECT_EQ(form->Text2.bounds(), (Bounds{75, 990, 4215, 975}));
  form->Text2.userKeyDown(key::F4);
  EXPECT_EQ(form->Text2.bounds(), (Bounds{75, 990, 5025, 4635}));
  form->Text2.userKeyDown(key::F4);
  EXPECT_EQ(form->Text2.bounds(), (Bounds{75, 990, 4250, 980}));
  form->resizer.setVisible(true);  // a command of the window, kept off the menu
  form->resizer.trigger();
  EXPECT_EQ(form->Text2.bounds(), (Bounds{75, 990, 5025, 4635}));
  form->Text2.userKeyDown(key::F9);
  form->Text10.userKeyDown(key::F4);
  EXPECT_EQ(form->Text2.bounds(), (Bounds{75, 990, 5025, 4635}));

  form->bolder.setVisible(true);
  form->bolder.trigger();
  EXPECT_EQ(form->Text2.font(), (Font{"Tahoma", 9, true}));
  form->bolder.trigger();
  EXPECT_EQ(form->Text2.font(), (Font{"Tahoma", 9, false}));
}

// F8 brings the list into view; a double-click copies its entry whole and puts it away.
TEST_F(FieldHelpers, SpecialCharactersAreCopiedWhole) {
  ASSERT_EQ(form->List1.count(), 27);
  EXPECT_EQ(form->List1.bounds(), (Bounds{9090, 1620, 2805, 2460}));
  EXPECT_EQ(form->List1.backColour(), Colour::rgb(255, 255, 0));
  EXPECT_EQ(form->List1.foreColour(), Colour::rgb(0, 0, 255));
  EXPECT_EQ(form->List1.font(), (Font{"Tahoma", 9.75, true}));
  const std::pair<int, std::string> entries[] = {
      {0, "94           ^"}, {1, "126\t~"}, {11, "0191\t\xBF"}, {26, "0251\t\xFB"}};
  for (const auto& [index, copied] : entries) {
    SCOPED_TRACE(index);
    form->caracts.trigger();
    EXPECT_EQ(form->List1.bounds(), (Bounds{130, 120, 2805, 2460}));
    form->List1.userSelected(index);
    form->List1.userDoubleClicked();
    EXPECT_EQ(h.clipboard.text(), AnsiText::fromBytes(copied));
    EXPECT_EQ(form->List1.bounds(), (Bounds{130, -5000, 2805, 2460}));
  }
}

// F9 hands the desktop a new message to a plain address, or an http(s) site it takes, and
// nothing else: what would open a file, a program, or slip in headers is refused, and so is
// an address the desktop would drop without a word.
TEST_F(FieldHelpers, F9OpensOnlyAPlainAddressOrAWebSite) {
  const ScriptedMessages::Box notAnAddress{
      ansi("لا يحمل هذا الحقل عنوان بريد إلكتروني واحداً، فلم يفتح برنامج البريد :"),
      MessageButtons::Ok, MessageIcon::Information, kCaption};
  const ScriptedMessages::Box notASite{
      ansi("لا يفتح البرنامج إلا مواقع الإنترنت (http أو https)، ولم يفتح هذا العنوان :"),
      MessageButtons::Ok, MessageIcon::Information, kCaption};
  struct Row {
    TextBox CardWindow::*field;
    std::string text;
    int key;
    std::string opened;  // empty: nothing opened
    const ScriptedMessages::Box* refusal;
  };
  const Row rows[] = {
      {&CardWindow::Text7, "ahmed@example.dz", key::F9, "mailto:ahmed@example.dz", nullptr},
      {&CardWindow::Text8, "o'brien+x@exemple.fr", key::F9, "mailto:o%27brien%2Bx@exemple.fr",
       nullptr},
      {&CardWindow::Text7, "a@b.dz?subject=x", key::F9, "", &notAnAddress},
      {&CardWindow::Text8, "a@b.dz&attach=/etc/passwd", key::F9, "", &notAnAddress},
      {&CardWindow::Text7, "a@b.dz,c@d.dz", key::F9, "", &notAnAddress},
      {&CardWindow::Text7, "a@b@c", key::F9, "", &notAnAddress},
      {&CardWindow::Text7, "   ", key::F9, "", &notAnAddress},
      {&CardWindow::Text7, "", key::F9, "", nullptr},
      {&CardWindow::Text7, "ahmed@example.dz", key::F4, "", nullptr},
      {&CardWindow::Text9, "www.example.org", key::F9, "http://www.example.org", nullptr},
      {&CardWindow::Text9, "https://example.org/x?y=1", key::F9, "https://example.org/x?y=1",
       nullptr},
      {&CardWindow::Text9, "HTTP://example.org", key::F9, "HTTP://example.org", nullptr},
      {&CardWindow::Text9, "localhost:8080/x", key::F9, "http://localhost:8080/x", nullptr},
      {&CardWindow::Text9, "file:///etc/passwd", key::F9, "", &notASite},
      {&CardWindow::Text9, "javascript:alert(1)", key::F9, "", &notASite},
      {&CardWindow::Text9, "/usr/bin/xterm", key::F9, "", &notASite},
      {&CardWindow::Text9, "http://", key::F9, "", &notASite},
      {&CardWindow::Text9, "www.a.org b", key::F9, "", &notASite},
      {&CardWindow::Text9, " ", key::F9, "", &notASite},
      {&CardWindow::Text9, "", key::F9, "", nullptr},
      {&CardWindow::Text9, "www.example.org", key::F1, "", nullptr},
      // Addresses the desktop would not open: said so, as any other.
      {&CardWindow::Text9, "example.org:99999", key::F9, "", &notASite},
      {&CardWindow::Text9, "https://[::1/x", key::F9, "", &notASite},
  };
  h.desktop.malformed = {"http://example.org:99999", "https://[::1/x"};
  enterPassword();
  form->modify.trigger();  // the fields take the texts typed
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    TextBox& field = (*form).*row.field;
    type(field, row.text);
    h.desktop.opened.clear();
    if (row.refusal) {
      ScriptedMessages::Box box = *row.refusal;
      box.prompt += kCrLf + ansi(row.text);
      h.messages.expect(box, MessageAnswer::Ok);
    }
    field.userKeyDown(row.key);
    EXPECT_EQ(h.desktop.opened,
              row.opened.empty() ? std::vector<std::string>() : std::vector{row.opened});
  }
}

// While browsing, the nine body fields show their card and take no typing, which would be
// dropped without a word; the aids still work on what they show.
TEST(FieldHelpersWhileBrowsing, BodyFieldsAreReadOnlyAndTheirAidsWork) {
  Session s;
  const Card shown = card("أحمد", "a¶¶¶¶¶a@b.dz¶¶www.b.dz¶¶");
  s.startOn({shown});
  for (int i = 1; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(s.field(i).userEdited(ansi("x")));
  }
  EXPECT_EQ(s.shownAsCard(), shown);
  s.form->Text7.userKeyDown(key::F9);
  s.form->Text9.userKeyDown(key::F9);
  EXPECT_EQ(s.h.desktop.opened, (std::vector<std::string>{"mailto:a@b.dz", "http://www.b.dz"}));
  s.form->Text2.userKeyDown(key::F4);
  EXPECT_EQ(s.form->Text2.bounds(), (Bounds{75, 990, 5025, 4635}));
  EXPECT_EQ(s.storedCards(), std::vector<Card>{shown});
}

TEST_F(FieldHelpers, F1WritesTheHelpPageWhenMissingOrCutThenOpensIt) {
  const std::string address = "file://" + programFolder() + "aide.html";
  expectHelpPageWritten();
  form->ayuda.trigger();
  const std::string written = readBytes(helpPage());
  EXPECT_EQ(written, (form->crypto.text() + kCrLf).bytes());
  EXPECT_GT(written.size(), 9000u);
  EXPECT_EQ(written.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_EQ(h.desktop.opened, std::vector{address});

  form->ayuda.trigger();  // whole: opened at once
  EXPECT_EQ(h.desktop.opened, (std::vector{address, address}));

  writeBytes(helpPage(), written.substr(0, 9000));
  expectHelpPageWritten(true);
  form->ayuda.trigger();
  EXPECT_EQ(readBytes(helpPage()), written);
  EXPECT_EQ(h.desktop.opened.size(), 3u);
}

// A page that cannot be written is not opened: the user is told why.
TEST_F(FieldHelpers, F1InAFolderThatCannotBeWrittenSaysWhy) {
  const UnwritableFolder locked(home.programFolder());
  if (locked.writable()) GTEST_SKIP() << "no way here to make a folder unwritable";
  expectHelpPageWritten();
  h.messages.expectAny(MessageIcon::Critical, MessageButtons::Ok, kCaption, MessageAnswer::Ok);
  form->ayuda.trigger();
  EXPECT_FALSE(fileExists(helpPage()));
  EXPECT_TRUE(h.desktop.opened.empty());
}

}  // namespace
}  // namespace vardelo::test
