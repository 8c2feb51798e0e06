#include "controls/qt/qt_services.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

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
