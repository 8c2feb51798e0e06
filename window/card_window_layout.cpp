// Where every control of the card window stands and how it looks, as one set of tables.
#include "resources/help_page.h"
#include "window/card_window.h"

namespace vardelo {
namespace {

constexpr Colour black = Colour::rgb(0, 0, 0);

struct FieldLayout {
  TextBox CardWindow::*box;
  Bounds at;
  bool scrollBar;  // whether they take typing is the edit state's
  Colour back;
  Colour fore;
  Alignment alignment;
  const char* toolTip;
};

// The boxes of a card's texts, in the order of CardText; how much each takes and whether it
// holds lines are the card's own.
// clang-format off
const FieldLayout kFields[kCardTextCount] = {
  {&CardWindow::Text1, {75, 450, 4230, 450}, false, Colour::rgb(255, 243, 115), black, Alignment::Center,
   " تسمية الشخص أو الـهيئة الـمدونة "},
  {&CardWindow::Text2, {75, 990, 4215, 975}, true, Colour::rgb(255, 219, 147), black, Alignment::Right,
   " F4 معـلومات خصوصية حول صاحب الـبطاقة،للـتوسـيع إضـغط  "},
  {&CardWindow::Text3, {105, 2025, 3675, 360}, false, Colour::rgb(224, 224, 224), Colour::rgb(0, 0, 255), Alignment::Center,
   " خاص بالـهاتف الـنقال/ الـجوال GSM "},
  {&CardWindow::Text4, {90, 2430, 3675, 360}, false, Colour::rgb(192, 192, 192), black, Alignment::Center,
   " خاص بالـهاتف الثابت منزل/مكتب الخـط - 1"},
  {&CardWindow::Text5, {90, 2835, 3675, 390}, false, Colour::rgb(192, 192, 192), black, Alignment::Center,
   " خاص بالـهاتف الثابت منزل/مكتب الخـط - 2"},
  {&CardWindow::Text6, {90, 3255, 3675, 390}, false, Colour::rgb(128, 255, 255), Colour::rgb(0, 0, 128), Alignment::Center,
   " رقـم الفـاكس "},
  {&CardWindow::Text7, {90, 3675, 3675, 360}, false, Colour::rgb(192, 255, 192), Colour::rgb(255, 0, 0), Alignment::Center,
   " F9 البـريد الإلكتروني 1 الـخاص بـالشخص أو الـهيئة ، للمراسلة ،إضـغط "},
  {&CardWindow::Text8, {90, 4080, 3675, 360}, false, Colour::rgb(192, 255, 192), Colour::rgb(255, 0, 0), Alignment::Center,
   " F9 البـريد الإلكتروني 2 الـخاص بـالشخص أو الـهيئة ، للمراسلة ،إضـغط "},
  {&CardWindow::Text9, {105, 4455, 3675, 360}, false, Colour::rgb(255, 224, 192), Colour::rgb(128, 0, 128), Alignment::Center,
   " F9 مـوقع الإنترنت الـخاص بـالشخص أو الـهيئة ، للتصفـح ،إضـغط "},
  {&CardWindow::Text10, {90, 4860, 4035, 690}, false, Colour::rgb(192, 192, 255), black, Alignment::Right,
   "العـنوان الـكامل للشخص أو الـهيئة "},
};

struct FieldLabelLayout {
  Label CardWindow::*label;
  Bounds at;
  bool autoSize;
  const char* caption;
};

const FieldLabelLayout kFieldLabels[] = {
  {&CardWindow::Label1, {4470, 540, 780, 210}, true, "   الإســم "},
  {&CardWindow::Label2, {4320, 1260, 960, 600}, false, " معــلومات    عامــة"},
  {&CardWindow::Label3, {3870, 2070, 1020, 210}, true, "  هـ .جـــوال  "},
  {&CardWindow::Label4, {3900, 2475, 1140, 210}, true, "  هــ. ثابــت 1  "},
  {&CardWindow::Label5, {3900, 2835, 1200, 210}, true, "  هــ. ثابــت  2  "},
  {&CardWindow::Label6, {3900, 3330, 900, 210}, true, "   فـــاكس  "},
  {&CardWindow::Label7, {4020, 3735, 1260, 210}, true, " بريــد إلكتروني 1"},
  {&CardWindow::Label8, {4035, 4140, 1320, 210}, true, "  بريــد إلكتروني 2"},
  {&CardWindow::Label9, {4050, 4500, 1125, 210}, true, "  موقع إنتـرنت  "},
  {&CardWindow::Label11, {4140, 4950, 990, 705}, false, " عنوان العمل أو البيت "},
};

struct MenuLayout {
  MenuItem CardWindow::*item;
  const char* caption;  // empty for a separator
  Shortcut shortcut;  // the items of an edit are enabled by the edit state
  bool visible;
};

constexpr int F(int n) { return 111 + n; }  // F1 is key code 112
constexpr Shortcut ctrl(int key) { return {key, true, false}; }

const MenuLayout kMenus[] = {
  {&CardWindow::file, "   مــلـف  ", {}, true},
  {&CardWindow::openfile, "فــتـح مــلـف", ctrl(F(5)), true},
  {&CardWindow::newfile, "مـلـف جـديد ", ctrl(F(4)), true},
  {&CardWindow::lin5, "", {}, true},
  {&CardWindow::importer, "استيراد جهات اتصال…", {}, true},
  {&CardWindow::exporter, "تصدير البطاقات…", {}, true},
  {&CardWindow::synchro, "مزامنة…", {}, true},
  {&CardWindow::create, "  إنـشاء", {}, true},
  {&CardWindow::undo, "إلــغاء إنشـاء / تـعديل   ", ctrl('U'), true},
  {&CardWindow::lin4, "", {}, true},
  {&CardWindow::newfiche, "بـطاقـة جـديدة", ctrl('N'), true},
  {&CardWindow::saving, "حـفــظ", ctrl('S'), true},
  {&CardWindow::lin1, "", {}, true},
  {&CardWindow::modify, "تـعديــل البطاقة النشـطة", ctrl('M'), true},
  {&CardWindow::savemod, "حـفظ التـعـديلات", {F(4), false, true}, true},
  {&CardWindow::lina, "", {}, true},
  {&CardWindow::archiver, "إنــشاء ملـف توثيق", ctrl(F(9)), true},
  {&CardWindow::lin2, "", {}, true},
  {&CardWindow::openbac, "فـتـح ملـف الإســتـرجاع", ctrl(F(1)), true},
  {&CardWindow::lin04, "", {}, true},
  {&CardWindow::killer, "حـذف البـطاقـة الـنشـطـة", ctrl(F(12)), true},
  {&CardWindow::hlp, "خـيـــارات", {}, true},
  {&CardWindow::resizer, "تـكبير / تصـغير  نافـذة النـص", {}, false},
  {&CardWindow::bolder, "تـثـخين الخـط", {}, false},
  {&CardWindow::caracts, "ســمات و حروف خاصـة", {F(8)}, true},
  {&CardWindow::about, "... بـخـصوص ", {}, true},
  {&CardWindow::ayuda, "مـسـاعـد الـبرنامـج ", {F(1)}, true},
  {&CardWindow::aboutme, "بـخـصوص المـذكرة", {F(12)}, true},
  {&CardWindow::endme, "خــــروج ", {}, true},
};
// clang-format on

// The special characters: the code that types each with Alt held down, then a tab (eleven
// blanks for the first), then the character itself, a byte of the code page.
struct SpecialCharacter {
  const char* digits;
  char byte;
};
constexpr SpecialCharacter kSpecialCharacters[] = {
    {"94", '\x5E'},   {"126", '\x7E'},  {"0168", '\xA8'}, {"0169", '\xA9'}, {"0171", '\xAB'},
    {"0174", '\xAE'}, {"0177", '\xB1'}, {"0187", '\xBB'}, {"0188", '\xBC'}, {"0189", '\xBD'},
    {"0190", '\xBE'}, {"0191", '\xBF'}, {"0192", '\xC0'}, {"0226", '\xE2'}, {"0234", '\xEA'},
    {"0235", '\xEB'}, {"0238", '\xEE'}, {"0239", '\xEF'}, {"0240", '\xF0'}, {"0241", '\xF1'},
    {"0242", '\xF2'}, {"0243", '\xF3'}, {"0244", '\xF4'}, {"0245", '\xF5'}, {"0247", '\xF7'},
    {"0249", '\xF9'}, {"0251", '\xFB'},
};

std::vector<AnsiText> specialCharacterEntries() {
  std::vector<AnsiText> entries;
  for (const SpecialCharacter& c : kSpecialCharacters)
    entries.push_back(ansi(c.digits) + ansi(entries.empty() ? "           " : "\t") + c.byte);
  return entries;
}

// The help page in the code page, its lines joined by CR LF as in every text of the window.
AnsiText helpPage() {
  AnsiText page;
  for (const char c : ansi(helpPageSource())) {
    if (c == '\n') page += '\r';
    page += c;
  }
  return page;
}

}  // namespace

void CardWindow::layOut() {
  setCaption(ansi(kCardWindowCaption));
  setBorderStyle(BorderStyle::FixedSingle);
  setMinimiseBox(true);
  setBounds({0, 0, 8430, 5985});
  setRightToLeft(true);
  setBackColour(Colour::rgb(224, 224, 224));
  setIcon({"icon", 48, 48});

  const Font tahoma9{"Tahoma", 9, false};
  for (size_t i = 0; i < kCardTextCount; ++i) {
    const FieldLayout& f = kFields[i];
    TextBox& box = this->*f.box;
    box.setBounds(f.at);
    box.setMaxLength(static_cast<int>(kCardTextLimits[i]));
    box.setMultiLine(holdsLines(static_cast<CardText>(i)));
    box.setVerticalScrollBar(f.scrollBar);
    box.setBackColour(f.back);
    box.setForeColour(f.fore);
    box.setAlignment(f.alignment);
    box.setFont(tahoma9);
    box.setRightToLeft(true);
    box.setToolTip(ansi(f.toolTip));
  }
  for (const FieldLabelLayout& l : kFieldLabels) {
    Label& label = this->*l.label;
    placeLabel(label, l.at, black, tahoma9, l.caption);
    label.setAutoSize(l.autoSize);
    label.setAlignment(Alignment::Center);
    label.setRightToLeft(true);
  }

  pass.setBounds({6840, 180, 1365, 330});
  pass.setBackColour(Colour::rgb(64, 64, 64));
  pass.setForeColour(Colour::rgb(255, 255, 192));
  pass.setFont({"Tahoma", 9, true});
  pass.setAlignment(Alignment::Center);
  pass.setMasked(true);
  pass.setText(ansi("Password"));
  pass.setToolTip(ansi(" كلمة المرور "));

  finder.setBounds({5340, 1020, 2235, 315});
  finder.setBackColour(Colour::rgb(255, 224, 192));
  finder.setForeColour(Colour::windowText());
  finder.setAlignment(Alignment::Right);
  finder.setRightToLeft(true);
  finder.setText(ansi("؟"));
  finder.setSelectsAllOnFocus(true);
  finder.setToolTip(ansi(" بحث عن الإسـم "));

  placeLabel(Label10, {7620, 1050, 540, 210}, Colour::rgb(0, 0, 192), tahoma9, "بـحـث :");
  Label10.setRightToLeft(true);

  List2.setBounds({5340, 1410, 2940, 4350});
  List2.setBackColour(Colour::rgb(255, 227, 167));
  List2.setForeColour(Colour::rgb(0, 0, 128));
  List2.setFont({"Tahoma", 9.75, false});
  List2.setRightToLeft(true);
  // A name shows no more in the list than the name field takes.
  List2.setShownLength(Text1.maxLength());
  List2.setToolTip(ansi("قـائمة الأخـشاص و الـهيئـات الـمسجلـة على الـمذكـرة "));

  const Font fileNameFont{"Arabic Transparent", 15.75, true};
  placeLabel(filename, {5430, 555, 540, 375}, Colour::rgb(64, 64, 64), fileNameFont, "000");
  filename.setToolTip(ansi(" الملف المستخدم "));
  placeLabel(Labgnd, {5415, 510, 540, 375}, Colour::rgb(255, 255, 255), fileNameFont, "000");

  const Font tahoma9Bold{"Tahoma", 9, true};
  placeLabel(counter, {1245, 90, 360, 210}, Colour::rgb(0, 0, 128), tahoma9Bold, "000");
  counter.setAlignment(Alignment::Center);
  counter.setToolTip(ansi(" تـعداد الأشخاص و الهيئات الواردة ضمن هذا الملف "));
  placeLabel(nbrecaract, {3780, 90, 240, 210}, Colour::windowText(), tahoma9Bold, "00");
  nbrecaract.setAlignment(Alignment::Center);
  nbrecaract.setToolTip(ansi(" عـددالحروف الـمستخدمة ضمن البطاقة "));
  placeLabel(road, {210, 5640, 330, 195}, Colour::rgb(0, 0, 255), {"Tahoma", 8.25, false}, "road");

  crypto.setBounds({2790, 7740, 9735, 1680});
  crypto.setMultiLine(true);
  crypto.setAlignment(Alignment::Right);
  crypto.setRightToLeft(true);
  crypto.setMaxLength(40000);
  crypto.setText(helpPage());

  Picture1.setBounds({9855, 585, 5190, 5475});
  Picture1.setBackColour(Colour::rgb(192, 192, 192));

  List1.setBounds({9090, 1620, 2805, 2460});
  List1.setBackColour(Colour::rgb(255, 255, 0));
  List1.setForeColour(Colour::rgb(0, 0, 255));
  List1.setFont({"Tahoma", 9.75, true});
  List1.setItems(specialCharacterEntries());

  Picfond.setBounds({10485, 4455, 2325, 2010});
  Picfond.setVisible(false);
  Picfond.setBorder(false);
  Picfond.setAutoSize(true);
  Picfond.setPicture({"tile", 155, 134});

  for (Control* inPanel :
       std::initializer_list<Control*>{&Drive1, &Dir1, &File1, &Annuler, &filesize})
    inPanel->setContainer(&Picture1);
  Drive1.setBounds({735, 120, 3600, 315});
  Dir1.setBounds({735, 450, 3600, 1890});
  File1.setBounds({720, 2385, 3630, 2040});
  File1.setPattern("*.hat");
  Annuler.setBounds({2655, 4815, 1800, 300});
  Annuler.setFont({"MS Sans Serif", 8.25, true});
  Annuler.setCaption(ansi("إلغاء عملية الفتح"));
  filesize.setBounds({90, 4590, 1095, 255});
  filesize.setTransparent(true);
  filesize.setFont({"Tahoma", 8.25, false});

  for (const MenuLayout& m : kMenus) {
    MenuItem& item = this->*m.item;
    item.setSeparator(*m.caption == '\0');
    item.setCaption(ansi(m.caption));
    item.setShortcut(m.shortcut);
    item.setVisible(m.visible);
  }

  fields_ = {&Text1, &Text2, &Text3, &Text4, &Text5, &Text6, &Text7, &Text8, &Text9, &Text10};
  // Tab reads the window as a person does, right to left: down the column of the password,
  // the search and the names, then down the card. The special characters and the file panel
  // stand over the card when in view; what lies out of view or under them is passed over.
  std::vector<Control*> tabOrder = {&pass,   &finder, &List2, &List1,
                                    &Drive1, &Dir1,   &File1, &Annuler};
  tabOrder.insert(tabOrder.end(), fields_.begin(), fields_.end());
  setTabOrder(std::move(tabOrder));
}

}  // namespace vardelo
