/*
 * Builds two plain windows, a splash and a card window, from tables of constants, and can fill the
 * second with the names and the first card of a card file. The add functions turn a table row into
 * a widget through place, which gives it an object name; later steps find the widgets again by
 * those names. The constructor builds both windows unshown, then show starts readCards on a second
 * thread, which touches no widget. A timer run by the event loop collects the result, hands it to
 * showCards and puts the card window in the splash's place. The decoded names stay in one
 * ShownCards object, passed by pointer from the reader to the list's model, because the list's
 * views point into it.
 */
#include "bench/minimal_qt_window.h"

#include <QAbstractListModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "card/card.h"
#include "card/card_file.h"
#include "card/codec.h"
#include "controls/qt/conversions.h"
#include "resources/help_page.h"
#include "text/collation.h"

namespace vardelo::bench {

// Every name decoded into one text that is reserved once and never moved, so that the views
// into it stay where they point; the names in the order of the list; the card of the first.
struct ShownCards {
  // Growing past its reserved room would move the characters and leave the views in sorted
  // dangling, so nothing may be appended once the reading is done.
  AnsiText names;
  std::vector<AnsiView> sorted;
  // Stays a default card when the file has no cards; showCards then leaves the boxes as they were
  // built.
  Card first;
};

namespace {

// The installed fonts the windows show, each made where a widget takes it, as a plain
// program writes it.
struct Face {
  // Read as Latin-1 by fontOf, so a family name must keep to those characters.
  const char* family;
  double points;
  bool bold;
};
constexpr Face kText{"DejaVu Sans", 9, false};
constexpr Face kTextBold{"DejaVu Sans", 9, true};
constexpr Face kSmall{"DejaVu Sans", 8.25, false};
constexpr Face kList{"DejaVu Sans", 9.75, false};
constexpr Face kListBold{"DejaVu Sans", 9.75, true};
constexpr Face kFileName{"Noto Naskh Arabic", 15.75, true};
constexpr Face kButton{"Noto Sans", 8.25, true};
constexpr Face kMail{"Noto Serif", 14.25, true};

// The size goes through setPointSizeF because sizes such as 8.25 and 9.75 are not whole points.
QFont fontOf(const Face& face) {
  QFont font(QString::fromLatin1(face.family));
  font.setPointSizeF(face.points);
  font.setBold(face.bold);
  return font;
}

constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignTop;
// Qt swaps left and right in a widget laid out from right to left, unless AlignAbsolute is given.
// Label10 is such a widget: without the flag its AlignRight would put the text at the left.
constexpr Qt::Alignment kToTheRight = Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop;
constexpr Qt::Alignment kToTheLeft = Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop;

// A caption: a wrapping one fills its box, the others take their text's size at its place.
struct LabelRow {
  const char* name;
  // In the client area's pixels, or the splash's. A row that does not wrap gives a size of 0, 0,
  // since addLabel works the size out from the text.
  QRect at;
  const char* text;
  // Written as 0xRRGGBB without alpha; QColor ignores the alpha of a QRgb and makes the colour
  // opaque, so 0x0000c0 is a solid dark blue.
  QRgb fore;
  // Refers to one of the faces above, which last as long as the program.
  const Face& face;
  Qt::Alignment alignment;
  bool wraps;
  bool rightToLeft;
  const char* toolTip;
};

// clang-format off
// The card window's captions as the start on an empty card file leaves them, beneath the
// boxes; the folder of the card file, which varies, is added after them.
const LabelRow kCardLabels[] = {
  {"Label1", {298, 36, 0, 0}, "   الإســم ", 0x000000, kText, kCentred, false, true, ""},
  {"Label2", {288, 84, 64, 40}, " معــلومات    عامــة", 0x000000, kText, kCentred, true, true, ""},
  {"Label3", {258, 138, 0, 0}, "  هـ .جـــوال  ", 0x000000, kText, kCentred, false, true, ""},
  {"Label4", {260, 165, 0, 0}, "  هــ. ثابــت 1  ", 0x000000, kText, kCentred, false, true, ""},
  {"Label5", {260, 189, 0, 0}, "  هــ. ثابــت  2  ", 0x000000, kText, kCentred, false, true, ""},
  {"Label6", {260, 222, 0, 0}, "   فـــاكس  ", 0x000000, kText, kCentred, false, true, ""},
  {"Label7", {268, 249, 0, 0}, " بريــد إلكتروني 1", 0x000000, kText, kCentred, false, true, ""},
  {"Label8", {269, 276, 0, 0}, "  بريــد إلكتروني 2", 0x000000, kText, kCentred, false, true, ""},
  {"Label9", {270, 300, 0, 0}, "  موقع إنتـرنت  ", 0x000000, kText, kCentred, false, true, ""},
  {"Label11", {276, 330, 66, 47}, " عنوان العمل أو البيت ", 0x000000, kText, kCentred, true, true, ""},
  {"Label10", {508, 70, 0, 0}, "بـحـث :", 0x0000c0, kText, kToTheRight, false, true, ""},
  {"Labgnd", {361, 34, 0, 0}, "contacts.hat", 0xffffff, kFileName, kToTheLeft, false, false, ""},
  {"filename", {362, 37, 0, 0}, "contacts.hat", 0x404040, kFileName, kToTheLeft, false, false,
   " الملف المستخدم "},
  {"counter", {83, 6, 0, 0}, " عـدد المسجلـين : 0", 0x000080, kTextBold, kCentred, false, false,
   " تـعداد الأشخاص و الهيئات الواردة ضمن هذا الملف "},
  {"nbrecaract", {252, 6, 0, 0}, "00", 0x000000, kTextBold, kCentred, false, false,
   " عـددالحروف الـمستخدمة ضمن البطاقة "},
};
// Its text is empty because makeCardWindow passes the folder to the form of addLabel that takes
// the text apart from the row.
const LabelRow kRoad{"road", {14, 376, 0, 0}, "", 0x0000ff, kSmall, kToTheLeft, false, false, ""};
// Marked as wrapping although it is empty: that keeps the 73 by 17 box, which adjustSize would
// otherwise shrink to fit no text.
const LabelRow kFileSize{"filesize", {6, 306, 73, 17}, "", 0x000000, kSmall, kToTheLeft, true, false, ""};

const LabelRow kSplashLabels[] = {
  {"Label3", {243, 45, 0, 0}, "V2.0", 0xc00000, kListBold, kToTheLeft, false, false, ""},
  {"Label1", {24, 144, 0, 0}, "Mail to : contact@vardelo.org", 0x000080, kMail, kToTheLeft, false, false, ""},
  {"Label2", {21, 174, 317, 38},
   "        هذا البرنامج مجاني للاستعمال الشخصي، و يمنع بيعه          "
   "Logiciel gratuit pour usage privé, vente interdite  ",
   0xff0000, kList, kToTheLeft, true, false, ""},
};
// clang-format on

// A one-line box; the card's boxes are read-only while the person browses.
struct LineRow {
  // showCard, show and nameField look boxes up by these names, so a name changed here must be
  // changed there too.
  const char* name;
  QRect at;
  QRgb back;
  QRgb fore;
  const Face& face;
  Qt::Alignment alignment;
  bool rightToLeft;
  bool readOnly;
  bool masked;
  const char* text;
  const char* toolTip;
};

constexpr Qt::Alignment kBoxCentred = Qt::AlignHCenter | Qt::AlignVCenter;
// AlignAbsolute keeps the text at the right edge although the box that uses this, finder, is
// itself laid out from right to left.
constexpr Qt::Alignment kBoxToTheRight = Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter;
// clang-format off
const LineRow kLines[] = {
  {"Text1", {5, 30, 282, 30}, 0xfff373, 0x000000, kText, kBoxCentred, true, true, false, "",
   " تسمية الشخص أو الـهيئة الـمدونة "},
  {"Text3", {7, 135, 245, 24}, 0xe0e0e0, 0x0000ff, kText, kBoxCentred, true, true, false, "",
   " خاص بالـهاتف الـنقال/ الـجوال GSM "},
  {"Text4", {6, 162, 245, 24}, 0xc0c0c0, 0x000000, kText, kBoxCentred, true, true, false, "",
   " خاص بالـهاتف الثابت منزل/مكتب الخـط - 1"},
  {"Text5", {6, 189, 245, 26}, 0xc0c0c0, 0x000000, kText, kBoxCentred, true, true, false, "",
   " خاص بالـهاتف الثابت منزل/مكتب الخـط - 2"},
  {"Text6", {6, 217, 245, 26}, 0x80ffff, 0x000080, kText, kBoxCentred, true, true, false, "",
   " رقـم الفـاكس "},
  {"Text7", {6, 245, 245, 24}, 0xc0ffc0, 0xff0000, kText, kBoxCentred, true, true, false, "",
   " F9 البـريد الإلكتروني 1 الـخاص بـالشخص أو الـهيئة ، للمراسلة ،إضـغط "},
  {"Text8", {6, 272, 245, 24}, 0xc0ffc0, 0xff0000, kText, kBoxCentred, true, true, false, "",
   " F9 البـريد الإلكتروني 2 الـخاص بـالشخص أو الـهيئة ، للمراسلة ،إضـغط "},
  {"Text9", {7, 297, 245, 24}, 0xffe0c0, 0x800080, kText, kBoxCentred, true, true, false, "",
   " F9 مـوقع الإنترنت الـخاص بـالشخص أو الـهيئة ، للتصفـح ،إضـغط "},
  {"pass", {456, 12, 91, 22}, 0x404040, 0xffffc0, kTextBold, kBoxCentred, false, false, true, "Password",
   " كلمة المرور "},
  {"finder", {356, 68, 149, 21}, 0xffe0c0, 0x000000, kText, kBoxToTheRight, true, false, false, "؟",
   " بحث عن الإسـم "},
};
// clang-format on

// A box of lines; the help page's lies below the window, out of sight.
struct LinesRow {
  const char* name;
  QRect at;
  QRgb back;
  bool readOnly;
  // Either a bar that is there even for a short text, or none at all; addLines has no setting in
  // between.
  bool scrollBar;
  const char* toolTip;
};
// clang-format off
const LinesRow kCardBodies[] = {
  {"Text2", {5, 66, 281, 65}, 0xffdb93, true, true, " F4 معـلومات خصوصية حول صاحب الـبطاقة،للـتوسـيع إضـغط  "},
  {"Text10", {6, 324, 269, 46}, 0xc0c0ff, true, false, "العـنوان الـكامل للشخص أو الـهيئة "},
};
// The client area is 399 pixels high, so a top of 516 lies past its edge and the box is clipped
// away. It is still built and given its text like a visible one.
const LinesRow kHelpPage{"crypto", {186, 516, 649, 112}, 0xffffff, false, false, ""};

// The special characters: the code that types each with Alt held down, and the character.
const char* const kSpecialCharacters[] = {
  "94           ^", "126\t~", "0168\t¨", "0169\t©", "0171\t«", "0174\t®", "0177\t±", "0187\t»",
  "0188\t¼", "0189\t½", "0190\t¾", "0191\t؟", "0192\tہ", "0226\tâ", "0234\tê", "0235\të",
  "0238\tî", "0239\tï", "0240\tً", "0241\tٌ", "0242\tٍ", "0243\tَ", "0244\tô", "0245\tُ",
  "0247\t÷", "0249\tù", "0251\tû",
};
// clang-format on

// The menu bar: a menu, an item of the last menu, a separator in it, or a command of the
// bar itself.
enum class Entry { Menu, Item, Separator, Command };
// For a menu or a separator addMenus reads no more than the text at most; the keys and the two
// flags count for items and commands. A keys value of 0 means no shortcut.
struct MenuRow {
  Entry entry;
  const char* text;
  int keys;
  bool enabled;
  bool visible;
};
// Packs modifier and key into the one int that MenuRow holds and QKeySequence takes back.
constexpr int ctrl(Qt::Key key) { return (Qt::CTRL | key).toCombined(); }
// clang-format off
const MenuRow kMenus[] = {
    {Entry::Menu, "   مــلـف  ", 0, true, true},
    {Entry::Item, "فــتـح مــلـف", ctrl(Qt::Key_F5), true, true},
    {Entry::Item, "مـلـف جـديد ", ctrl(Qt::Key_F4), true, true},
    {Entry::Separator, "", 0, true, true},
    {Entry::Item, "استيراد جهات اتصال…", 0, true, true},
    {Entry::Item, "تصدير البطاقات…", 0, true, true},
    {Entry::Menu, "  إنـشاء", 0, true, true},
    {Entry::Item, "إلــغاء إنشـاء / تـعديل   ", ctrl(Qt::Key_U), false, true},
    {Entry::Separator, "", 0, true, true},
    {Entry::Item, "بـطاقـة جـديدة", ctrl(Qt::Key_N), true, true},
    {Entry::Item, "حـفــظ", ctrl(Qt::Key_S), false, true},
    {Entry::Separator, "", 0, true, true},
    {Entry::Item, "تـعديــل البطاقة النشـطة", ctrl(Qt::Key_M), true, true},
    {Entry::Item, "حـفظ التـعـديلات", (Qt::SHIFT | Qt::Key_F4).toCombined(), false, true},
    {Entry::Separator, "", 0, true, true},
    {Entry::Item, "إنــشاء ملـف توثيق", ctrl(Qt::Key_F9), true, true},
    {Entry::Separator, "", 0, true, true},
    {Entry::Item, "فـتـح ملـف الإســتـرجاع", ctrl(Qt::Key_F1), true, true},
    {Entry::Separator, "", 0, true, true},
    {Entry::Item, "حـذف البـطاقـة الـنشـطـة", ctrl(Qt::Key_F12), true, true},
    {Entry::Menu, "خـيـــارات", 0, true, true},
    {Entry::Item, "تـكبير / تصـغير  نافـذة النـص", 0, false, false},
    {Entry::Item, "تـثـخين الخـط", 0, false, false},
    {Entry::Item, "ســمات و حروف خاصـة", Qt::Key_F8, true, true},
    {Entry::Menu, "... بـخـصوص ", 0, true, true},
    {Entry::Item, "مـسـاعـد الـبرنامـج ", Qt::Key_F1, true, true},
    {Entry::Item, "بـخـصوص المـذكرة", Qt::Key_F12, true, true},
    {Entry::Command, "خــــروج ", 0, true, true},
};
// clang-format on

void paint(QWidget& widget, QPalette::ColorRole backRole, QColor back, QPalette::ColorRole foreRole,
           QColor fore) {
  // Starts from the widget's present palette so that its other roles stay as they are. Set without
  // a colour group, both colours hold for the active, inactive and disabled states alike.
  QPalette palette = widget.palette();
  palette.setColor(backRole, back);
  palette.setColor(foreRole, fore);
  widget.setPalette(palette);
}

// Makes a child of parent, which owns and deletes it, so callers may drop the pointer. The place
// is in the parent's own coordinates and no layout manages it; a right-to-left parent does not
// mirror it. The two windows both have a Label1, which does no harm, since a lookup searches
// beneath one window.
template <class Widget>
Widget* place(QWidget* parent, const char* name, QRect at) {
  auto* widget = new Widget(parent);
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(at);
  return widget;
}

QLabel* addLabel(QWidget* parent, const LabelRow& row, const QString& text) {
  auto* label = place<QLabel>(parent, row.name, row.at);
  // Keeps Qt from guessing from its content that a text is rich text and reading marks in it as
  // markup.
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  label->setFont(fontOf(row.face));
  // The white is not painted, as a label does not fill its background unless told to; the client's
  // tile shows between the letters.
  paint(*label, QPalette::Window, Qt::white, QPalette::WindowText, QColor(row.fore));
  label->setAlignment(row.alignment);
  label->setLayoutDirection(row.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  label->setToolTip(QString::fromUtf8(row.toolTip));
  label->setWordWrap(row.wraps);
  // Has to come after the text, the font and the wrapping are set, since the size is worked out
  // from all three.
  if (!row.wraps) label->adjustSize();
  return label;
}

QLabel* addLabel(QWidget* parent, const LabelRow& row) {
  return addLabel(parent, row, QString::fromUtf8(row.text));
}

// Read-only keeps the person from typing but not the program: setText below, and showCard later,
// still fill the box.
void addLine(QWidget* parent, const LineRow& row) {
  auto* box = place<QLineEdit>(parent, row.name, row.at);
  box->setFont(fontOf(row.face));
  paint(*box, QPalette::Base, QColor(row.back), QPalette::Text, QColor(row.fore));
  box->setAlignment(row.alignment);
  box->setLayoutDirection(row.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  box->setReadOnly(row.readOnly);
  if (row.masked) box->setEchoMode(QLineEdit::Password);
  box->setText(QString::fromUtf8(row.text));
  box->setToolTip(QString::fromUtf8(row.toolTip));
}

QPlainTextEdit* addLines(QWidget* parent, const LinesRow& row) {
  auto* box = place<QPlainTextEdit>(parent, row.name, row.at);
  paint(*box, QPalette::Base, QColor(row.back), QPalette::Text, Qt::black);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setVerticalScrollBarPolicy(row.scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  // Tab moves on to the next control instead of being typed into the text.
  box->setTabChangesFocus(true);
  box->setReadOnly(row.readOnly);
  // defaultTextOption returns a copy, so the changed option must be set back on the document to
  // take effect. With the direction on auto each paragraph runs as its own characters ask, while
  // the absolute alignment holds all of them at the right edge.
  QTextOption option = box->document()->defaultTextOption();
  option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
  option.setTextDirection(Qt::LayoutDirectionAuto);
  box->document()->setDefaultTextOption(option);
  box->setToolTip(QString::fromUtf8(row.toolTip));
  return box;
}

// Serves both QListView, whose rows come from a model set later, and QListWidget, which keeps its
// own items.
template <class List>
List* addList(QWidget* parent, const char* name, QRect at, QRgb back, QRgb fore, const Face& face) {
  auto* list = place<List>(parent, name, at);
  list->setFont(fontOf(face));
  paint(*list, QPalette::Base, QColor(back), QPalette::Text, QColor(fore));
  return list;
}

// Reads the table from top to bottom with the last menu made as its one piece of state. The first
// row must therefore be a menu: an item or a separator before it would go through a null pointer.
void addMenus(QMenuBar& bar, const QFont& font) {
  QMenu* menu = nullptr;
  for (const MenuRow& row : kMenus) {
    const QString text = QString::fromUtf8(row.text);
    QAction* action = nullptr;
    switch (row.entry) {
      case Entry::Menu:
        menu = bar.addMenu(text);
        menu->setFont(font);
        menu->setLayoutDirection(Qt::RightToLeft);
        // Goes straight to the next row: a menu, like a separator, leaves no action for the
        // settings after the switch.
        continue;
      case Entry::Separator:
        menu->addSeparator();
        continue;
      case Entry::Item:
        action = menu->addAction(text);
        break;
      case Entry::Command:
        // Sits on the bar itself, so it does not end the last menu: an item placed after it would
        // still join that menu.
        action = bar.addAction(text);
        break;
    }
    if (row.keys) action->setShortcut(QKeySequence(row.keys));
    action->setEnabled(row.enabled);
    action->setVisible(row.visible);
  }
}

// The folders from the root down to the card file's, indented by their depth, then the
// folders inside it.
void listFolders(QListWidget& list, const QString& folder) {
  // cleanPath drops the trailing slash and the split skips empty parts, so for /a/b/ the chain is
  // a, b. The rows become "/", then a after 2 spaces and b after 4.
  const QStringList chain = QDir::cleanPath(folder).split(u'/', Qt::SkipEmptyParts);
  list.addItem(QStringLiteral("/"));
  for (qsizetype depth = 0; depth < chain.size(); ++depth)
    list.addItem(QString((depth + 1) * 2, u' ') + chain[depth]);
  // The row of "/" comes before the chain, so the last folder of the chain is at row chain.size():
  // for /a/b that is row 2, b. For the root alone the chain is empty and row 0 is picked.
  list.setCurrentRow(static_cast<int>(chain.size()));
  // One step deeper than the last folder of the chain: 6 spaces for /a/b, where b has 4.
  const QString indent((chain.size() + 1) * 2, u' ');
  for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
    list.addItem(indent + name);
}

// The file panel, out of sight to the right of the card until the person opens a file.
void addFilePanel(QWidget* client, const QString& folder) {
  // Starts at x 657, beyond the client's width of 562, so the client clips it whole. Its children
  // are placed in its own coordinates and are out of sight with it, yet they are built and filled,
  // folder listings included.
  auto* panel = place<QFrame>(client, "Picture1", {657, 39, 346, 365});
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  paint(*panel, QPalette::Window, QColor(0xc0c0c0), QPalette::WindowText, Qt::black);
  panel->setAutoFillBackground(true);
  addLabel(panel, kFileSize);
  auto* drives = place<QComboBox>(panel, "Drive1", {49, 8, 240, 21});
  drives->addItems({QStringLiteral("/"), QDir::homePath()});
  listFolders(*place<QListWidget>(panel, "Dir1", {49, 30, 240, 126}), folder);
  place<QListWidget>(panel, "File1", {48, 159, 242, 136})
      ->addItems(QDir(folder).entryList({QStringLiteral("*.hat")}, QDir::Files, QDir::Name));
  auto* cancel = place<QPushButton>(panel, "Annuler", {177, 321, 120, 20});
  cancel->setFont(fontOf(kButton));
  cancel->setText(QString::fromUtf8("إلغاء عملية الفتح"));
}

// A picture on a white ground, at the top left of its box.
void addPicture(QWidget* parent, const char* name, QRect at, const QPixmap& picture) {
  // The pixmap is drawn at its own size; where it is smaller than the box, the filled white
  // background shows.
  auto* box = place<QLabel>(parent, name, at);
  box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  paint(*box, QPalette::Window, Qt::white, QPalette::WindowText, Qt::black);
  box->setAutoFillBackground(true);
  box->setPixmap(picture);
}

QIcon programIcon() { return QIcon(QStringLiteral(":/vardelo/icon.png")); }

// Needs the window's final size, so it comes after setFixedSize. On a screen of 1920 by 1080 the
// splash of 372 by 210 goes to 959 - 185 = 774 across and 539 - 104 = 435 down. The whole screen
// counts, panels included.
void centre(QWidget& window) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  window.move(screen.center() - window.rect().center());
}

std::unique_ptr<QWidget> makeSplash() {
  auto splash = std::make_unique<QWidget>(
      nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  splash->setObjectName(QStringLiteral("Form2"));
  // The splash appears without taking the keyboard focus from the window the person is in.
  splash->setAttribute(Qt::WA_ShowWithoutActivating);
  splash->setWindowTitle(QStringLiteral("About me"));
  splash->setWindowIcon(programIcon());
  splash->setFont(fontOf(kText));
  splash->setFixedSize(372, 210);
  paint(*splash, QPalette::Window, QColor(195, 245, 71), QPalette::WindowText, Qt::black);
  splash->setAutoFillBackground(true);
  addPicture(splash.get(), "Image1", {6, 24, 282, 125},
             QPixmap(QStringLiteral(":/vardelo/about.png")));
  addPicture(splash.get(), "Image2", {298, 21, 28, 25},
             QPixmap(QStringLiteral(":/vardelo/icon.png"))
                 .scaled(25, 25, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  // Comes after the pictures because later siblings lie above earlier ones: Label3 stands inside
  // Image1's box, and Label1, at 144, begins above its lower edge at 149.
  for (const LabelRow& row : kSplashLabels) addLabel(splash.get(), row);
  centre(*splash);
  return splash;
}

std::unique_ptr<QWidget> makeCardWindow() {
  // With CustomizeWindowHint the title bar has just what is listed: the title, the system menu,
  // close and minimize, but no maximize, in keeping with the fixed size.
  auto window = std::make_unique<QWidget>(
      nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
  window->setObjectName(QStringLiteral("Form1"));
  window->setWindowTitle(QStringLiteral("Vardelo    zuravozovi"));
  window->setWindowIcon(programIcon());
  // Children that set no direction of their own take this one, among them the menu bar and the
  // name list.
  window->setLayoutDirection(Qt::RightToLeft);
  const QFont font = fontOf(kText);
  window->setFont(font);

  auto* bar = new QMenuBar(window.get());
  // Keeps the bar a widget inside the window; a desktop with a global menu bar would otherwise
  // take it out, and the height measured below would not fit.
  bar->setNativeMenuBar(false);
  addMenus(*bar, font);
  // Measured once the menus are in, as the height depends on their texts and font and on whether
  // they fit in one row of 562 pixels. The client area starts beneath the bar and the window grows
  // by the same amount: a bar of 22 makes it 421 high.
  const int barHeight = bar->heightForWidth(562);
  bar->setGeometry(0, 0, 562, barHeight);
  window->setFixedSize(562, 399 + barHeight);

  // The client area, the window's tile drawn over all of it.
  auto* client = place<QWidget>(window.get(), "client", {0, barHeight, 562, 399});
  QPalette background = client->palette();
  background.setBrush(QPalette::Window, QBrush(QPixmap(QStringLiteral(":/vardelo/tile.png"))));
  client->setPalette(background);
  // A child widget does not paint its Window brush by itself; without this the tile would not
  // appear.
  client->setAutoFillBackground(true);

  // The closing slash is part of what the road label shows; listFolders cleans it off for itself.
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/vardelo/");
  // The order of the rows matters where captions overlap: filename, dark, lies over the same words
  // in white of Labgnd, one pixel to the left and three higher.
  for (const LabelRow& row : kCardLabels) addLabel(client, row);
  addLabel(client, kRoad, folder);
  for (const LineRow& row : kLines) addLine(client, row);
  for (const LinesRow& row : kCardBodies) addLines(client, row);
  // Has no model yet. showCards gives it one; without a card file it stays an empty view.
  auto* names = addList<QListView>(client, "List2", {356, 94, 196, 290}, 0xffe3a7, 0x000080, kList);
  names->setToolTip(QString::fromUtf8("قـائمة الأخـشاص و الـهيئـات الـمسجلـة على الـمذكـرة "));
  names->setUniformItemSizes(true);  // else the view measures every row of the list
  // A string_view need not end in a null character, so its length goes along to fromUtf8.
  const std::string_view help = helpPageSource();
  addLines(client, kHelpPage)
      ->setPlainText(QString::fromUtf8(help.data(), static_cast<qsizetype>(help.size())));
  addFilePanel(client, folder);
  auto* characters =
      addList<QListWidget>(client, "List1", {606, 108, 187, 164}, 0xffff00, 0x0000ff, kListBold);
  // Undoes the window's direction for this list, so that the code comes first and its character
  // after it.
  characters->setLayoutDirection(Qt::LeftToRight);
  for (const char* entry : kSpecialCharacters) characters->addItem(QString::fromUtf8(entry));
  // Hidden by name, since showing the window shows the children that were not hidden explicitly.
  place<QLabel>(client, "Picfond", {699, 297, 155, 134})->hide();
  // The timers of the card's colour, of the count and of the recovery file, still.
  for (int i = 0; i < 3; ++i) new QTimer(window.get());
  centre(*window);
  return window;
}

// The card file's names, decoded and sorted, and its first card: all that showing them needs.
std::unique_ptr<ShownCards> readCards(const CardFileToShow& cardFile) {
  // The rest runs on the thread started by show and works on its own objects alone; widgets belong
  // to the main thread.
  const CodecKey key(cardFile.codecKey);
  // Made on the heap and handed on by pointer, so the text keeps its address as it changes owners.
  // Moving the struct itself could move a short text's characters away from the views.
  auto cards = std::make_unique<ShownCards>();
  std::vector<AnsiView> names;
  // Each name is decoded as its card is read, before the file's pages behind it are let go:
  // the file is gone through once and never held whole. No name reads longer than it is
  // stored, so room for the file, of which only what the names fill is touched, keeps the
  // text where the views point.
  const CardFileContent file = readCardFile(cardFile.path, [&](const CardFileContent& sofar) {
    // An empty list marks the first card, the one time room is reserved, before any view exists.
    if (names.empty()) cards->names.reserve(sofar.bytes.size());
    // The end of the text so far is where this name will begin: with "AB" in it and "C" appended,
    // at is 2 and the view taken below is "C".
    const size_t at = cards->names.size();
    appendStored(key, sofar.titles.back(), cards->names);
    // An empty name is added as well, as an empty view, so that a place in names is also the
    // card's place in the file; the lookup of the first body relies on that.
    names.push_back(AnsiView(cards->names).substr(at));
    return true;
  });
  // The result holds views into the same text, not into the local vector, so it outlives names.
  cards->sorted = Collation::instance().sorted(names);
  if (names.empty()) return cards;
  // The sort keeps equal names in file order: the first row is the first card of its name.
  const auto first = static_cast<size_t>(
      std::find(names.begin(), names.end(), cards->sorted.front()) - names.begin());
  // With B, A, A in the file, the sorted list starts with A, found at place 1, so the second
  // card's body is taken. That is the one body decoded; the name was decoded during the reading
  // and goes in as plain text.
  cards->first =
      Card::fromPlain(AnsiText(names[first]), decodedOrUnchanged(key, file.bodies[first]));
  return cards;
}

// The name list: a row becomes a QString only when the view asks for it.
class NameList : public QAbstractListModel {
 public:
  // Takes over the cards, and becomes a child of parent, which deletes it.
  NameList(std::unique_ptr<const ShownCards> cards, QObject* parent)
      : QAbstractListModel(parent), cards_(std::move(cards)) {}
  // Rows have no children: a valid parent is a row, and answering with the full count there would
  // make the list a tree.
  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(cards_->sorted.size());
  }
  // Answers for the text alone; for other roles the empty value leaves font, colours and alignment
  // to the view.
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return toQt(cards_->sorted[static_cast<size_t>(index.row())]);
  }

 private:
  // The whole object is kept, not just the sorted views, because the characters they point to are
  // in its names text.
  std::unique_ptr<const ShownCards> cards_;
};

// The boxes of a card's texts, in the order of CardText.
const char* const kCardBoxes[kCardTextCount] = {"Text1", "Text2", "Text3", "Text4", "Text5",
                                                "Text6", "Text7", "Text8", "Text9", "Text10"};

// holdsLines must be true for exactly the texts whose boxes addLines made, Text2 and Text10. The
// lookup asks for name and type together, so the wrong type would find nothing and the call would
// go through a null pointer.
void showCard(QWidget& window, const Card& card) {
  for (size_t i = 0; i < kCardTextCount; ++i) {
    const auto name = QString::fromLatin1(kCardBoxes[i]);
    if (holdsLines(static_cast<CardText>(i)))
      window.findChild<QPlainTextEdit*>(name)->setPlainText(linesToQt(card.texts[i]));
    else
      window.findChild<QLineEdit*>(name)->setText(toQt(card.texts[i]));
  }
}

// The names in the list, the first picked and its card in the boxes.
void showCards(QWidget& window, std::unique_ptr<const ShownCards> cards) {
  // Noted before the cards are moved into the model, after which the pointer is null; for the same
  // reason the first card is shown first.
  const bool any = !cards->sorted.empty();
  if (any) showCard(window, cards->first);
  auto* list = window.findChild<QListView*>(QStringLiteral("List2"));
  list->setModel(new NameList(std::move(cards), list));
  // Nothing is connected to the selection here, so picking the row does not fill the boxes;
  // showCard has done that already.
  if (any) list->setCurrentIndex(list->model()->index(0, 0));
}

}  // namespace

// Builds both windows in full, so that show has no widgets left to make. The members are set in
// the order they are declared.
MinimalQtWindow::MinimalQtWindow(std::optional<CardFileToShow> cards)
    : splash_(makeSplash()), card_(makeCardWindow()), cardFile_(std::move(cards)) {}

// Defaulted here, where ShownCards is complete; the header just declares it. The future goes
// first, as the last member, and waits for a reading still under way.
MinimalQtWindow::~MinimalQtWindow() = default;

void MinimalQtWindow::show() {
  // The async policy makes the reading start at once on its own thread instead of waiting for get.
  // The path and the key are copied for it, so it does not look into this object.
  if (cardFile_) reading_ = std::async(std::launch::async, readCards, *cardFile_);
  splash_->show();
  // The splash is the timer's context: if this object goes before the time is up, the splash goes
  // with it and the lambda, which holds this, is not run.
  QTimer::singleShot(500, splash_.get(), [this] {
    // Waits when the reading takes longer than the timer: one of 800 ms holds the main thread
    // about 300 ms more, one of 300 ms not at all. The cards go in before the window is shown, so
    // its first paint has them. Without a card file the future is not valid and the window comes
    // up empty.
    if (reading_.valid()) showCards(*card_, reading_.get());
    card_->show();
    card_->activateWindow();
    card_->findChild<QWidget*>(QStringLiteral("Text2"))->setFocus();
    // Comes after the card window is shown, so that there is no moment with neither window up.
    splash_->hide();
  });
}

// The box is made by the constructor from the first row of kLines, so it is there before show. The
// reference is good as long as this object lives.
QWidget& MinimalQtWindow::nameField() const {
  return *card_->findChild<QWidget*>(QStringLiteral("Text1"));
}

}  // namespace vardelo::bench
