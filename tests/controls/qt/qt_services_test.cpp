#include <QAbstractButton>
#include <QClipboard>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "tests/controls/qt/test_form.h"
#include "text/ansi_text.h"

namespace vardelo {
namespace {

// Acts on the modal dialog once it is open, from inside its own event loop.
template <class Dialog>
void whenOpen(std::function<void(Dialog&)> act) {
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
  });
}

struct MessageCase {
  const char* name;
  MessageButtons buttons;
  QMessageBox::StandardButton clicked;
  MessageAnswer answer;
  std::vector<QString> buttonTexts;  // in Arabic, Qt's own translation
};

void PrintTo(const MessageCase& message, std::ostream* out) { *out << message.name; }

class MessageBoxTest : public QtBackendTest, public testing::WithParamInterface<MessageCase> {};

TEST_P(MessageBoxTest, ShowsWhatItIsAskedAndGivesTheAnswer) {
  const MessageCase& c = GetParam();
  whenOpen<QMessageBox>([c](QMessageBox& box) {
    EXPECT_EQ(box.windowTitle(), QString::fromUtf8("بطاقات"));
    EXPECT_EQ(box.text(), QString::fromUtf8("سطر\nسطر ثان"));
    EXPECT_EQ(box.icon(), QMessageBox::Critical);
    EXPECT_EQ(box.layoutDirection(), Qt::RightToLeft);
    const auto wanted =
        c.buttons == MessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
    EXPECT_EQ(box.standardButtons(), wanted);
    std::vector<QString> texts;
    for (QAbstractButton* button : box.buttons()) texts.push_back(button->text());
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, c.buttonTexts);
    box.button(c.clicked)->click();
  });
  const MessageAnswer answer = backend.services().messages.show(
      ansi("سطر\r\nسطر ثان"), c.buttons, MessageIcon::Critical, ansi("بطاقات"));
  EXPECT_EQ(answer, c.answer);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MessageBoxTest,
    testing::Values(MessageCase{"Yes",
                                MessageButtons::YesNo,
                                QMessageBox::Yes,
                                MessageAnswer::Yes,
                                {QString::fromUtf8("&لا"), QString::fromUtf8("&نعم")}},
                    MessageCase{"No",
                                MessageButtons::YesNo,
                                QMessageBox::No,
                                MessageAnswer::No,
                                {QString::fromUtf8("&لا"), QString::fromUtf8("&نعم")}},
                    MessageCase{"Ok",
                                MessageButtons::Ok,
                                QMessageBox::Ok,
                                MessageAnswer::Ok,
                                {QString::fromUtf8("حسنًا")}}),
    [](const testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

TEST_F(QtBackendTest, InputBoxGivesWhatWasTypedInTheCodePage) {
  whenOpen<QInputDialog>([](QInputDialog& dialog) {
    EXPECT_EQ(dialog.labelText(), QString::fromUtf8("إسم الملف"));
    EXPECT_EQ(dialog.layoutDirection(), Qt::RightToLeft);
    std::vector<QString> buttons;
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
      buttons.push_back(button->text());
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, (std::vector<QString>{QString::fromUtf8("ألغِ"), QString::fromUtf8("حسنًا")}));
    QLineEdit* edit = dialog.findChild<QLineEdit*>();
    typeText(*edit, QString::fromUtf8("ملف١中"));
    EXPECT_EQ(edit->text(), QString::fromUtf8("ملف1"));
    dialog.accept();
  });
  EXPECT_EQ(backend.services().input.ask(ansi("إسم الملف"), ansi("جديد")), ansi("ملف1"));
}

TEST_F(QtBackendTest, InputBoxGivesNothingOnCancel) {
  whenOpen<QInputDialog>([](QInputDialog& dialog) {
    typeText(*dialog.findChild<QLineEdit*>(), "abc");
    dialog.reject();
  });
  EXPECT_EQ(backend.services().input.ask(ansi("إسم الملف"), ansi("جديد")), AnsiText());
}

TEST_F(QtBackendTest, ClipboardTakesTheTextAsUnicode) {
  backend.services().clipboard.setText(ansi("محمد ç"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("محمد ç"));
}

TEST_F(QtBackendTest, ScreenIsMeasuredInTwips) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(backend.services().screen.widthTwips(), screen.width() * 15);
  EXPECT_EQ(backend.services().screen.heightTwips(), screen.height() * 15);
}

// The desktop takes the addresses Qt's strict parser reads, and no other: those it would
// drop without a word are known before they are handed over.
TEST_F(QtBackendTest, DesktopTakesOnlyAddressesItWouldOpen) {
  const struct {
    const char* address;
    bool taken;
  } rows[] = {
      {"http://www.example.org", true},    {"https://example.org/x?y=1#z", true},
      {"http://localhost:8080/x", true},   {"http://example.org:65535", true},
      {"http://[::1]:8080/", true},        {"http://مثال.الجزائر/صفحة", true},
      {"http://example.org/%D8%A7", true}, {"mailto:o%27brien%2Bx@exemple.fr", true},
      {"http://example.org:65536", false}, {"http://example.org:99999/x", false},
      {"http://example.org:8o", false},    {"http://[::1", false},
      {"https://[::1/x", false},           {"http://example.org/%zz", false},
      {"http://example.org/a%4", false},   {"http://exa<mple.org", false},
      {"http://example.org/{x}", false},   {"http://example.org/a|b", false},
      {"http://example.org/a\\b", false},  {"http://example.org/a^b", false},
      {"http://a@b@example.org", false},
  };
  for (const auto& row : rows)
    EXPECT_EQ(backend.services().desktop.takes(row.address), row.taken) << row.address;
}

TEST_F(QtBackendTest, CtrlShiftReachesTheFocusedControlBeforeItReturns) {
  form.name.setFocus();
  backend.services().keyboard.sendCtrlShift();
  EXPECT_EQ(form.keysInName, (std::vector<int>{17, 16}));
}

}  // namespace
}  // namespace vardelo
