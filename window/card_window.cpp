// The card window's life: its load step, activation, resize and closing.
#include "window/card_window.h"

#include "controls/application.h"

namespace vardelo {

CardWindow::CardWindow(Application& app, Services& services, CardWindowSettings settings)
    : Window(app, "Form1"),
      services_(services),
      editPasswordHash_(std::move(settings.editPasswordHash)),
      settingsSource_(std::move(settings.source)),
      cards_(std::move(settings.codecKey)) {
  // The controls are laid out and the state entered before the handlers are wired, so nothing
  // these steps set off reaches a handler.
  layOut();
  enter(EditState::Browsing);
  about_ = std::make_unique<AboutWindow>(app, services, flags_, *this);
  wireHandlers();
}

CardWindow::~CardWindow() = default;

// Each handler captures this, so the window must stay at its address for as long as its controls
// can call back.
void CardWindow::wireHandlers() {
  onLoad = [this] { Form_Load(); };
  onActivate = [this] { Form_Activate(); };
  onResize = [this] { Form_Resize(); };
  onDblClick = [this] { close(); };
  onEscape = [this] { Form_Escape(); };
  onUnload = [this](bool& cancel) { Form_Unload(cancel); };
  endme.onClick = [this] { close(); };
  aboutme.onClick = [this] { aboutme_Click(); };
  openbac.onClick = [this] { openbac_Click(); };
  newfiche.onClick = [this] { newfiche_Click(); };
  modify.onClick = [this] { modify_Click(); };
  saving.onClick = [this] { saving_Click(); };
  savemod.onClick = [this] { savemod_Click(); };
  undo.onClick = [this] { undo_Click(); };
  killer.onClick = [this] { killer_Click(); };
  // pass takes no keys of its own: Escape there no longer types the password in, which
  // would open the commands it guards to anyone.
  openfile.onClick = [this] { openfile_Click(); };
  newfile.onClick = [this] { newfile_Click(); };
  archiver.onClick = [this] { archiver_Click(); };
  importer.onClick = [this] { importer_Click(); };
  exporter.onClick = [this] { exporter_Click(); };
  synchro.onClick = [this] { synchro_Click(); };
  Annuler.onClick = [this] { Annuler_Click(); };
  Drive1.onChange = [this] { Drive1_Change(); };
  Dir1.onChange = [this] { Dir1_Change(); };
  File1.onClick = [this] { File1_Click(); };
  File1.onDblClick = [this] { File1_DblClick(); };
  Text2.onKeyDown = [this](int keyCode) { Text2_KeyDown(keyCode); };
  resizer.onClick = [this] { resizer_Click(); };
  bolder.onClick = [this] { bolder_Click(); };
  caracts.onClick = [this] { caracts_Click(); };
  List1.onDblClick = [this] { List1_DblClick(); };
  Text7.onKeyDown = [this](int keyCode) { Text7_KeyDown(keyCode); };
  Text8.onKeyDown = [this](int keyCode) { Text8_KeyDown(keyCode); };
  Text9.onKeyDown = [this](int keyCode) { Text9_KeyDown(keyCode); };
  ayuda.onClick = [this] { ayuda_Click(); };
  List2.onClick = [this] { List2_Click(); };
  finder.onChange = [this] { finder_Change(); };
  Timecolor.onTick = [this] { timecolor_Timer(); };
  countme.onTick = [this] { countme_Timer(); };
  Timetemp.onTick = [this] { Timetemp_Timer(); };
}

// Runs in a fixed order: the splash comes up, the folder and file name are settled, the reading of
// the card file begins, and only then is the window itself prepared.
void CardWindow::Form_Load() {
  about_->show();  // the splash, before anything else
  road.setCaption(AnsiText());
  readWindowsFolder();
  lineBreak_ = ansi("\r\n");
  opendir();
  elcamino();
  // The card file is known: it is read while the splash is shown, and shown when it ends.
  startUpLoad_.begin(road.caption() + nomFichier_, cards_.key());
  centreOn(services_.screen.widthTwips(), services_.screen.heightTwips());
  Clearall();
  List2.setBackColour(Colour::rgb(255, 227, 167));
  Text1.setBackColour(Colour::rgb(255, 243, 115));
  Text2.setBackColour(Colour::rgb(255, 219, 147));
  hide();
  drawme();
}

void CardWindow::Clearall() {
  for (TextBox* box : fields_) box->setText(AnsiText());
}

// Field i holds text i of a card, here and in showCard, so the order of fields_ must match that of
// Card::texts. The name comes first, which is why hadjm counts from 1.
Card CardWindow::shownCard() const {
  Card card;
  for (size_t i = 0; i < kCardTextCount; ++i) card.texts[i] = fields_[i]->text();
  return card;
}

void CardWindow::showCard(const Card& card) {
  for (size_t i = 0; i < kCardTextCount; ++i) fields_[i]->setText(card.texts[i]);
}

// Covers the screen with copies of the picture, column by column. With a screen 12000 wide and a
// tile of 5000, columns start at 0, 5000 and 10000, the last one running past the edge.
void CardWindow::drawme() {
  const int screenWidth = services_.screen.widthTwips();
  const int tileWidth = Picfond.width();
  // A tile without width or height would never move the loops forward.
  if (tileWidth <= 0 || Picfond.height() <= 0) return;
  for (int x = 0; x <= screenWidth; x += tileWidth) {
    const int screenHeight = services_.screen.heightTwips();
    const int tileHeight = Picfond.height();
    for (int y = 0; y <= screenHeight; y += tileHeight) drawPicture(Picfond.picture(), x, y);
  }
}

// Keystrokes go to the control that has the focus, so each box is focused before the keys are
// sent. The focus ends in Text2.
void CardWindow::Form_Activate() {
  Text1.setFocus();
  services_.keyboard.sendCtrlShift();
  Text2.setFocus();
  services_.keyboard.sendCtrlShift();
}

// An open About window does not outlast a resize of this one.
void CardWindow::Form_Resize() {
  if (flags_.aProposOuvert == 1) about_->close();
}

void CardWindow::Form_Unload(bool& cancel) {
  // Runs on every attempt to close, even one the user then takes back.
  savedir();
  if (state_ == EditState::Browsing) {
    // With no card being edited there is nothing to lose, so the program ends without a question.
    application().end();
    return;
  }
  const AnsiText prompt =
      joined({ansi("،تأكد من أنك قد قمت بحفظ عملك قبل المغادرة "),
              ansi("                                     ، نعم للخروج بأمان تام "),
              ansi("                      .و  لا للعودة إلى البرنامج و الحفظ")});
  // No is the default button, so a hasty Enter keeps the window and the unsaved card. Any other
  // answer leaves cancel as it came.
  if (services_.messages.show(prompt, MessageButtons::YesNoDefaultNo, MessageIcon::Critical,
                              caption()) == MessageAnswer::No)
    cancel = true;
}

// One press puts away one thing: the About window first, then the character list on the next
// press. With neither open, Escape does nothing here and the window stays.
void CardWindow::Form_Escape() {
  // The About window opened from the menu stays on top without taking the keyboard.
  if (flags_.aProposOuvert == 1)
    about_->close();
  else if (List1.inView())
    putAwayCharacters();
}

void CardWindow::aboutme_Click() {
  // Set before the window is shown: the same about_ serves as the splash in Form_Load, which does
  // not set this flag, and it was given flags_ when it was made.
  flags_.aPropos = 1;
  about_->show();
}

}  // namespace vardelo
