#include <QAbstractButton>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "tests/controls/qt/test_form.h"
#include "tests/support/headless.h"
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

// The buttons' texts, sorted, each as the person reads it: no "&" and no key of its own.
std::vector<QString> buttonTexts(const QList<QAbstractButton*>& buttons) {
  std::vector<QString> texts;
  for (const QAbstractButton* button : buttons) {
    EXPECT_TRUE(button->shortcut().isEmpty()) << button->text().toStdString();
    texts.push_back(button->text());
  }
  std::sort(texts.begin(), texts.end());
  return texts;
}

const QString kYes = QString::fromUtf8("نعم");
const QString kNo = QString::fromUtf8("لا");

struct MessageCase {
  const char* name;
  MessageButtons buttons;
  std::optional<QString> clicked;  // none: a key pressed instead
  Qt::Key key;
  MessageAnswer answer;
  std::vector<QString> buttonTexts;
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
    EXPECT_EQ(buttonTexts(box.buttons()), c.buttonTexts);
    if (!c.clicked) return QTest::keyClick(&box, c.key);
    for (QAbstractButton* button : box.buttons())
      if (button->text() == *c.clicked) button->click();
  });
  const MessageAnswer answer = backend.services().messages.show(
      ansi("سطر\r\nسطر ثان"), c.buttons, MessageIcon::Critical, ansi("بطاقات"));
  EXPECT_EQ(answer, c.answer);
}

const std::vector<QString> kYesNo = {kNo, kYes};

INSTANTIATE_TEST_SUITE_P(
    Answers, MessageBoxTest,
    testing::Values(
        MessageCase{"Yes", MessageButtons::YesNo, kYes, {}, MessageAnswer::Yes, kYesNo},
        MessageCase{"No", MessageButtons::YesNo, kNo, {}, MessageAnswer::No, kYesNo},
        MessageCase{
            "ReturnSaysYes", MessageButtons::YesNo, {}, Qt::Key_Return, MessageAnswer::Yes, kYesNo},
        // Return alone never deletes nor throws away.
        MessageCase{"ReturnBeforeALossSaysNo",
                    MessageButtons::YesNoDefaultNo,
                    {},
                    Qt::Key_Return,
                    MessageAnswer::No,
                    kYesNo},
        MessageCase{
            "YesBeforeALoss", MessageButtons::YesNoDefaultNo, kYes, {}, MessageAnswer::Yes, kYesNo},
        MessageCase{
            "EscapeSaysNo", MessageButtons::YesNo, {}, Qt::Key_Escape, MessageAnswer::No, kYesNo},
        MessageCase{"Ok",
                    MessageButtons::Ok,
                    {},
                    Qt::Key_Return,
                    MessageAnswer::Ok,
                    {QString::fromUtf8("موافق")}}),
    [](const testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

// The rightmost column of ink in the rows [from, to) of an image; -1 where there is none.
int rightmostInk(const QImage& seen, int from, int to) {
  const QColor back = seen.pixelColor(0, 0);
  for (int x = seen.width() - 1; x >= 0; --x)
    for (int y = from; y < to; ++y)
      if (seen.pixelColor(x, y) != back) return x;
  return -1;
}

// A card's Latin name on the line after an Arabic question ends at the right as the question.
TEST_F(QtBackendTest, MessageLinesAllEndAtTheRight) {
  whenOpen<QMessageBox>([](QMessageBox& box) {
    auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(text, nullptr);
    const QImage seen = text->grab().toImage();
    const int arabic = rightmostInk(seen, 0, seen.height() / 2);
    const int latin = rightmostInk(seen, seen.height() / 2, seen.height());
    EXPECT_GT(latin, seen.width() / 2);
    EXPECT_NEAR(latin, arabic, 3);
    box.reject();
  });
  (void)backend.services().messages.show(ansi("هل تريد فعلاً حذف هذه البطاقة\r\nBernard"),
                                         MessageButtons::YesNoDefaultNo, MessageIcon::Question,
                                         ansi("بطاقات"));
}

// The leftmost column of ink in the rows [from, to) of an image, and how many of those rows
// have ink there or in the column after it.
struct LeftEdge {
  int x = -1;
  int rowsInked = 0, rows = 0;
};
LeftEdge leftmostInk(const QImage& seen, int from, int to) {
  const QColor back = seen.pixelColor(0, 0);
  const auto inked = [&](int x, int y) { return seen.pixelColor(x, y) != back; };
  LeftEdge edge;
  for (int x = 0; x < seen.width() && edge.x < 0; ++x)
    for (int y = from; y < to; ++y)
      if (inked(x, y)) edge.x = x;
  for (int y = from; y < to && edge.x >= 0; ++y) {
    bool any = false;
    for (int x = 0; x < seen.width(); ++x) any = any || inked(x, y);
    edge.rows += any ? 1 : 0;
    edge.rowsInked += inked(edge.x, y) || inked(edge.x + 1, y) ? 1 : 0;
  }
  return edge;
}

// The question of an input box reads as a message box's does: an address on the line after
// an Arabic question ends at the right as the question, and reads as it is written, from
// the stem of its "h" to its last "/", not with that "/" put before it; and its title shows
// whole.
TEST_F(QtBackendTest, InputBoxQuestionShowsAnAddressAsItIsWritten) {
  whenOpen<QInputDialog>([](QInputDialog& dialog) {
    auto* question = dialog.findChild<QLabel*>();
    ASSERT_NE(question, nullptr);
    const QImage seen = question->grab().toImage();
    const int half = seen.height() / 2;
    EXPECT_NEAR(rightmostInk(seen, half, seen.height()), rightmostInk(seen, 0, half), 3);
    const LeftEdge address = leftmostInk(seen, half, seen.height());
    EXPECT_GT(address.rowsInked * 2, address.rows) << address.rowsInked << " of " << address.rows;
    // The frame has room for its icon and buttons beside the whole title.
    EXPECT_GE(dialog.width(), dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) + 150);
    dialog.reject();
  });
  (void)backend.services().input.askSecret(
      ansi("كلمة مرور المستخدم « layla » على الخادم :\r\nhttp://127.0.0.1:5261/layla/contacts/"),
      ansi("مزامنة مع دفتر العناوين على الخادم"));
}

TEST_F(QtBackendTest, InputBoxGivesWhatWasTypedInTheCodePage) {
  whenOpen<QInputDialog>([](QInputDialog& dialog) {
    EXPECT_EQ(dialog.labelText(), QString::fromUtf8("إسم الملف"));
    EXPECT_EQ(dialog.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(buttonTexts(dialog.findChildren<QAbstractButton*>()),
              (std::vector<QString>{QString::fromUtf8("إلغاء"), QString::fromUtf8("موافق")}));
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

const std::vector<AnsiText> kFilters = {ansi("vCard (*.vcf *.vcard)"), ansi("CSV (*.csv)"),
                                        ansi("كل الملفات (*)")};

// Every label and button of a dialog has the room its text asks for.
void expectNothingClipped(const QWidget& dialog) {
  for (const QLabel* label : dialog.findChildren<QLabel*>()) {
    if (label->isVisible() && !label->text().isEmpty()) {
      EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    }
  }
  for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
    if (button->isVisible()) {
      EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    }
  }
}

// Clicks the button that opens or saves, as a person does.
void clickAccept(QFileDialog& dialog) {
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  for (QAbstractButton* button : buttons->buttons())
    if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) return button->click();
  ADD_FAILURE() << "no button opens or saves";
}

// Qt's own dialog, not the desktop's: right to left, in the program's words, the filters
// given; the file chosen comes back in UTF-8 with the filter it was chosen under.
TEST_F(QtBackendTest, FileDialogToOpenReadsRightToLeftAndGivesTheFileChosen) {
  QTemporaryDir folder;
  const QString chosen = folder.filePath(QString::fromUtf8("جهات.csv"));
  test::writeBytes(chosen.toStdString(), "name\r\n");
  whenOpen<QFileDialog>([&](QFileDialog& dialog) {
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("استيراد جهات اتصال"));
    EXPECT_EQ(dialog.directory().absolutePath(), folder.path());
    EXPECT_EQ(dialog.labelText(QFileDialog::LookIn), QString::fromUtf8("البحث في :"));
    EXPECT_EQ(dialog.labelText(QFileDialog::FileName), QString::fromUtf8("اسم الملف :"));
    EXPECT_EQ(dialog.labelText(QFileDialog::FileType), QString::fromUtf8("نوع الملف :"));
    EXPECT_EQ(dialog.labelText(QFileDialog::Accept), QString::fromUtf8("فتح"));
    EXPECT_EQ(dialog.labelText(QFileDialog::Reject), QString::fromUtf8("إلغاء"));
    EXPECT_EQ(dialog.nameFilters(),
              (QStringList{QStringLiteral("vCard (*.vcf *.vcard)"), QStringLiteral("CSV (*.csv)"),
                           QString::fromUtf8("كل الملفات (*)")}));
    EXPECT_EQ(dialog.selectedNameFilter(), QStringLiteral("vCard (*.vcf *.vcard)"));
    expectNothingClipped(dialog);
    dialog.selectNameFilter(QStringLiteral("CSV (*.csv)"));
    dialog.selectFile(chosen);
    clickAccept(dialog);
  });
  const std::optional<ChosenFile> file = backend.services().files.chooseToOpen(
      ansi("استيراد جهات اتصال"), *fromUtf8(folder.path().toStdString() + "/"), kFilters);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->utf8Path, chosen.toStdString());
  EXPECT_EQ(file->filter, 1u);
}

// Qt's own words in the dialog come in Arabic with no mnemonic to split their letters.
TEST_F(QtBackendTest, FileDialogSpeaksArabicWithNoMnemonic) {
  EXPECT_EQ(QFileDialog::tr("&Open"), QString::fromUtf8("افتح"));
  EXPECT_EQ(QFileDialog::tr("&New Folder"), QString::fromUtf8("مجلّد جديد"));
}

TEST_F(QtBackendTest, FileDialogToSaveOffersTheNameAndGivesNothingOnCancel) {
  QTemporaryDir folder;
  const AnsiText where = *fromUtf8(folder.path().toStdString());
  whenOpen<QFileDialog>([&](QFileDialog& dialog) {
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));  // the caller asks
    EXPECT_EQ(dialog.labelText(QFileDialog::Accept), QString::fromUtf8("حفظ"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(),
              QStringLiteral("amis.vcf"));
    expectNothingClipped(dialog);
    clickAccept(dialog);
  });
  const std::optional<ChosenFile> file = backend.services().files.chooseToSave(
      ansi("تصدير البطاقات"), where, ansi("amis.vcf"), kFilters);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->utf8Path, folder.filePath(QStringLiteral("amis.vcf")).toStdString());
  EXPECT_EQ(file->filter, 0u);

  whenOpen<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
  EXPECT_FALSE(backend.services().files.chooseToSave(ansi("تصدير البطاقات"), where,
                                                     ansi("amis.vcf"), kFilters));
}

// The progress box holds the window until the work ends: modal, with no button, and
// neither Escape nor its close box puts it away.
TEST_F(QtBackendTest, ProgressBoxShowsHowFarTheWorkHasComeUntilItIsClosed) {
  const auto open = [] {
    QProgressDialog* found = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible())
        found = dialog;
    return found;
  };
  ProgressBoxes& progress = backend.services().progress;
  progress.open(ansi("جارٍ استيراد جهات الاتصال…"), ansi("استيراد جهات اتصال"));
  QProgressDialog* dialog = open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(dialog->layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(dialog->labelText(), QString::fromUtf8("جارٍ استيراد جهات الاتصال…"));
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("استيراد جهات اتصال"));
  EXPECT_TRUE(dialog->findChildren<QPushButton*>().isEmpty());
  progress.advance(300, 1200);
  EXPECT_EQ(dialog->value() * 4, dialog->maximum());
  QTest::keyClick(dialog, Qt::Key_Escape);
  dialog->close();
  EXPECT_EQ(open(), dialog);
  progress.advance(1200, 1200);
  EXPECT_EQ(dialog->value(), dialog->maximum());
  progress.close();
  EXPECT_EQ(open(), nullptr);
}

// A box that has not moved, as while a sync waits for the server, still lets the windows be
// painted and answer the desktop: what waits for the event loop is handled once a moment
// has passed.
TEST_F(QtBackendTest, ProgressBoxThatHasNotMovedStillHandlesTheEvents) {
  ProgressBoxes& progress = backend.services().progress;
  progress.open(ansi("جارٍ مزامنة ملف البطاقات مع دفتر العناوين…"), ansi("مزامنة"));
  for (const size_t total : {size_t{0}, size_t{4}}) {
    SCOPED_TRACE(total);
    progress.advance(1, total);
    bool handled = false;
    QTimer::singleShot(0, [&handled] { handled = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    progress.advance(1, total);
    EXPECT_TRUE(handled);
  }
  progress.close();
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
