#include "controls/qt/qt_services.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProgressDialog>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <QUrl>
#include <algorithm>

#include "controls/qt/conversions.h"
#include "controls/qt/typing_guard.h"

namespace vardelo {

namespace {

QMessageBox::Icon toQtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Critical:
      return QMessageBox::Critical;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

// The buttons' own words, with no "&": a mnemonic's underline would split the joined
// letters of an Arabic word, and a button with none gets no key of its own from Qt.
const QString kYes = QString::fromUtf8("نعم");
const QString kNo = QString::fromUtf8("لا");
const QString kOk = QString::fromUtf8("موافق");
const QString kCancel = QString::fromUtf8("إلغاء");

// What the window manager puts beside a title: the icon and the buttons of the frame.
constexpr int kTitleBarRoom = 160;

// How wide a box must be for its title, which the frame would otherwise cut short.
int widthForTitle(const QWidget& box) {
  return box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
}

}  // namespace

MessageAnswer QtMessageBoxes::show(const AnsiText& prompt, MessageButtons buttons, MessageIcon icon,
                                   const AnsiText& title) {
  QMessageBox box(toQtIcon(icon), linesToQt(title), linesToQt(prompt), QMessageBox::NoButton,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  box.setLayoutDirection(Qt::RightToLeft);
  // Every line at the right, the Latin name of a card too, which would otherwise go left.
  if (auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
    text->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
  if (buttons == MessageButtons::Ok) {
    box.setDefaultButton(box.addButton(kOk, QMessageBox::AcceptRole));
    box.exec();
    return MessageAnswer::Ok;
  }
  QPushButton* yes = box.addButton(kYes, QMessageBox::YesRole);
  QPushButton* no = box.addButton(kNo, QMessageBox::NoRole);
  box.setDefaultButton(buttons == MessageButtons::YesNoDefaultNo ? no : yes);
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes ? MessageAnswer::Yes : MessageAnswer::No;
}

namespace {

AnsiText asked(const AnsiText& prompt, const AnsiText& title, QLineEdit::EchoMode echo,
               const TypingRefusals& refusals) {
  QInputDialog dialog(QApplication::activeWindow());
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setTextEchoMode(echo);
  dialog.setLayoutDirection(Qt::RightToLeft);
  dialog.setWindowTitle(linesToQt(title));
  dialog.setLabelText(linesToQt(prompt));
  dialog.setOkButtonText(kOk);
  dialog.setCancelButtonText(kCancel);
  // The question as a message box shows its text: plain, whatever it holds (a user name
  // with "<b>" is no markup), every line at the right, and each read in the direction of its
  // first letter, so that an address on a line of its own keeps its last "/" at its end.
  if (auto* question = dialog.findChild<QLabel*>()) {
    question->setTextFormat(Qt::PlainText);
    question->setTextInteractionFlags(Qt::TextSelectableByMouse);
    question->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    // The dialog takes the width its layout asks for: the question makes room for the title.
    question->setMinimumWidth(widthForTitle(dialog));
  }
  if (auto* edit = dialog.findChild<QLineEdit*>())
    edit->setValidator(new CodePageValidator(edit, refusals));
  if (dialog.exec() != QDialog::Accepted) return {};
  return fromQt(dialog.textValue()).value_or(AnsiText());
}

}  // namespace

AnsiText QtInputBoxes::ask(const AnsiText& prompt, const AnsiText& title) {
  return asked(prompt, title, QLineEdit::Normal, refusals_);
}

AnsiText QtInputBoxes::askSecret(const AnsiText& prompt, const AnsiText& title) {
  return asked(prompt, title, QLineEdit::Password, refusals_);
}

namespace {

void labelInArabic(QFileDialog& dialog, bool toSave) {
  dialog.setLabelText(QFileDialog::LookIn, QString::fromUtf8("البحث في :"));
  dialog.setLabelText(QFileDialog::FileName, QString::fromUtf8("اسم الملف :"));
  dialog.setLabelText(QFileDialog::FileType, QString::fromUtf8("نوع الملف :"));
  dialog.setLabelText(QFileDialog::Accept, QString::fromUtf8(toSave ? "حفظ" : "فتح"));
  dialog.setLabelText(QFileDialog::Reject, kCancel);
}

// Draws a box's text in the box's own direction, where Qt's painter would take the
// program's: right to left, which shows the path "/tmp" as "tmp/".
class OwnDirectionStyle : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    painter->setLayoutDirection(option->direction);
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};

// Qt's own parts of the dialog, made to read whole: the path of the folder left to right,
// and the size, type and date of each file in the room they need, the name in the rest.
void readablyLaidOut(QFileDialog& dialog) {
  if (auto* path = dialog.findChild<QComboBox*>(QStringLiteral("lookInCombo"))) {
    path->setLayoutDirection(Qt::LeftToRight);
    auto* style = new OwnDirectionStyle;
    style->setParent(path);
    path->setStyle(style);
  }
  if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    details->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    details->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  }
}

std::optional<ChosenFile> chosen(bool toSave, const AnsiText& title, const AnsiText& folder,
                                 const AnsiText& fileName, const std::vector<AnsiText>& filters) {
  QFileDialog dialog(QApplication::activeWindow(), linesToQt(title), toQt(folder));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The caller asks before a file is replaced, in its own words.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setLayoutDirection(Qt::RightToLeft);
  dialog.setAcceptMode(toSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(toSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  QStringList names;
  for (const AnsiText& filter : filters) names << toQt(filter);
  dialog.setNameFilters(names);
  if (!fileName.empty()) dialog.selectFile(toQt(fileName));
  labelInArabic(dialog, toSave);
  readablyLaidOut(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const qsizetype filter = names.indexOf(dialog.selectedNameFilter());
  return ChosenFile{dialog.selectedFiles().front().toStdString(),
                    filter < 0 ? 0 : static_cast<size_t>(filter)};
}

}  // namespace

QString FileDialogWords::translate(const char* context, const char* source,
                                   const char* disambiguation, int n) const {
  if (qstrcmp(context, "QFileDialog") != 0) return {};
  QString words = arabic_.translate(context, source, disambiguation, n);
  // "&&" stands for an "&" that is shown.
  for (qsizetype i = words.indexOf(u'&'); i >= 0; i = words.indexOf(u'&', i + 1))
    words.remove(i, 1);
  return words;
}

std::optional<ChosenFile> QtFileDialogs::chooseToOpen(const AnsiText& title, const AnsiText& folder,
                                                      const std::vector<AnsiText>& filters) {
  return chosen(false, title, folder, AnsiText(), filters);
}

std::optional<ChosenFile> QtFileDialogs::chooseToSave(const AnsiText& title, const AnsiText& folder,
                                                      const AnsiText& fileName,
                                                      const std::vector<AnsiText>& filters) {
  return chosen(true, title, folder, fileName, filters);
}

namespace {

// Stays until the work ends: neither Escape nor the window's close button puts it away,
// which would hand the window back to the person in the middle of the work.
class SteadyProgressDialog : public QProgressDialog {
 public:
  using QProgressDialog::QProgressDialog;
  void reject() override {}

 protected:
  void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

constexpr int kProgressSteps = 1000;
// How long a box that has not moved may leave the events waiting: a sync waits for the
// server in silence, and the windows are painted and answer the desktop meanwhile. Shorter
// than the 50 ms between the sync's calls.
constexpr std::chrono::milliseconds kMostEventsWait{30};
}  // namespace

QtProgressBoxes::QtProgressBoxes() = default;
QtProgressBoxes::~QtProgressBoxes() = default;

void QtProgressBoxes::open(const AnsiText& label, const AnsiText& title) {
  auto dialog = std::make_unique<SteadyProgressDialog>(
      linesToQt(label), QString(), 0, kProgressSteps, QApplication::activeWindow());
  dialog->setWindowTitle(linesToQt(title));
  dialog->setLayoutDirection(Qt::RightToLeft);
  dialog->setWindowModality(Qt::ApplicationModal);
  dialog->setCancelButton(nullptr);
  dialog->setAutoClose(false);
  dialog->setAutoReset(false);
  dialog->setMinimumDuration(0);
  dialog->setMinimumWidth(widthForTitle(*dialog));
  dialog->show();
  // Drawn whole before the work holds the event loop.
  QCoreApplication::processEvents();
  dialog_ = std::move(dialog);
  handled_ = std::chrono::steady_clock::now();
}

void QtProgressBoxes::advance(size_t done, size_t total) {
  if (!dialog_) return;
  const auto now = std::chrono::steady_clock::now();
  const int step =
      total == 0 ? 0 : static_cast<int>(std::min(done, total) * kProgressSteps / total);
  if (step != dialog_->value()) {
    dialog_->setValue(step);  // which handles the events, the box being modal
  } else if (now - handled_ >= kMostEventsWait) {
    QCoreApplication::processEvents();
  } else {
    return;
  }
  handled_ = now;
}

void QtProgressBoxes::close() { dialog_.reset(); }

void QtClipboard::setText(const AnsiText& text) {
  QGuiApplication::clipboard()->setText(toQt(text));
}

QtKeyboard::QtKeyboard(std::function<QWidget*()> focusedWidget)
    : focusedWidget_(std::move(focusedWidget)) {}

void QtKeyboard::sendCtrlShift() {
  QWidget* target = focusedWidget_();
  if (!target) target = QApplication::focusWidget();
  if (!target) return;
  const auto send = [target](QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers held) {
    QKeyEvent event(type, key, held);
    QCoreApplication::sendEvent(target, &event);
  };
  send(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  send(QEvent::KeyPress, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
  send(QEvent::KeyRelease, Qt::Key_Shift, Qt::ControlModifier);
  send(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
}

int QtScreen::widthTwips() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? toTwips(screen->geometry().width()) : 0;
}

int QtScreen::heightTwips() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? toTwips(screen->geometry().height()) : 0;
}

namespace {

// The address as the desktop is given it: invalid when Qt's strict parser refuses it.
QUrl strictUrl(const std::string& utf8Address) {
  return QUrl(QString::fromStdString(utf8Address), QUrl::StrictMode);
}

}  // namespace

bool QtDesktop::takes(const std::string& utf8Address) const {
  return strictUrl(utf8Address).isValid();
}

bool QtDesktop::open(const std::string& utf8Address) {
  const QUrl address = strictUrl(utf8Address);
  return address.isValid() && QDesktopServices::openUrl(address);
}

}  // namespace vardelo
