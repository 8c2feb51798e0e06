#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "about/about_window.h"
#include "about/program_flags.h"
#include "about/splash_host.h"
#include "card/card.h"
#include "platform/file_lists.h"
#include "platform/label.h"
#include "platform/list_box.h"
#include "platform/menu_item.h"
#include "platform/services.h"
#include "platform/text_box.h"
#include "platform/timer.h"
#include "platform/window.h"

namespace vardelo {

// The card window's caption, also the title of most of its message boxes.
inline constexpr const char* kCardWindowCaption = "Vardelo    zuravozovi";

// What the card window takes from the program's settings.
struct CardWindowSettings {
  AnsiText codecKey;
  std::string editPasswordHash;  // the edit password's Argon2id hash, never the password
  AnsiText source;               // the file they come from, named when one is unusable
};

// The card window: one card in ten fields, the sorted name list of the current card file,
// the counters, the file panel and the menus. It owns all the state of a run.
class CardWindow : public Window, public SplashHost {
 public:
  CardWindow(Application& app, Services& services, CardWindowSettings settings);
  ~CardWindow() override;

  // Starts the program: loads this window, which shows the splash first.
  void start() { load(); }
  AboutWindow& aboutWindow() { return *about_; }
  const ProgramFlags& flags() const { return flags_; }

  // The ten card fields.
  TextBox Text1{this, "Text1"}, Text2{this, "Text2"}, Text3{this, "Text3"}, Text4{this, "Text4"},
      Text5{this, "Text5"}, Text6{this, "Text6"}, Text7{this, "Text7"}, Text8{this, "Text8"},
      Text9{this, "Text9"}, Text10{this, "Text10"};
  Label Label1{this, "Label1"}, Label2{this, "Label2"}, Label3{this, "Label3"},
      Label4{this, "Label4"}, Label5{this, "Label5"}, Label6{this, "Label6"},
      Label7{this, "Label7"}, Label8{this, "Label8"}, Label9{this, "Label9"},
      Label11{this, "Label11"};

  // The other visible controls.
  TextBox pass{this, "pass"};
  TextBox finder{this, "finder"};
  Label Label10{this, "Label10"};
  ListBox List2{this, "List2", true};
  Label Labgnd{this, "Labgnd"};  // made before filename, so that it lies beneath it
  Label filename{this, "filename"};
  Label counter{this, "counter"};
  Label nbrecaract{this, "nbrecaract"};
  Label road{this, "road"};

  // Out of view or hidden.
  TextBox crypto{this, "crypto"};
  PictureBox Picture1{this, "Picture1"};
  ListBox List1{this, "List1", false};
  HiddenList Combo1{this, "Combo1"};
  TextBox converter{this, "converter"};
  PictureBox Picfond{this, "Picfond"};
  DriveList Drive1{this, "Drive1"};
  DirList Dir1{this, "Dir1"};
  FileList File1{this, "File1"};
  Button Annuler{this, "Annuler"};
  Label filesize{this, "filesize"};

  Timer countme{this, "countme"};
  Timer Timecolor{this, "Timecolor"};
  Timer Timetemp{this, "Timetemp"};

  // The menu bar.
  MenuItem file{this, "file"};
  MenuItem openfile{this, "openfile", &file};
  MenuItem newfile{this, "newfile", &file};
  MenuItem create{this, "create"};
  MenuItem undo{this, "undo", &create};
  MenuItem lin4{this, "lin4", &create};
  MenuItem newfiche{this, "newfiche", &create};
  MenuItem saving{this, "saving", &create};
  MenuItem lin1{this, "lin1", &create};
  MenuItem modify{this, "modify", &create};
  MenuItem savemod{this, "savemod", &create};
  MenuItem lina{this, "lina", &create};
  MenuItem archiver{this, "archiver", &create};
  MenuItem lin2{this, "lin2", &create};
  MenuItem openbac{this, "openbac", &create};
  MenuItem lin04{this, "lin04", &create};
  MenuItem killer{this, "killer", &create};
  MenuItem hlp{this, "hlp"};
  MenuItem resizer{this, "resizer", &hlp};
  MenuItem bolder{this, "bolder", &hlp};
  MenuItem caracts{this, "caracts", &hlp};
  MenuItem about{this, "about"};
  MenuItem ayuda{this, "ayuda", &about};
  MenuItem aboutme{this, "aboutme", &about};
  MenuItem endme{this, "endme"};

  // The window state.
  std::int16_t mode = 0;  // 0 browsing, 1 editing
  AnsiText nouveau;       // the new-file flag, "0" or "1"
  AnsiText lineBreak;
  AnsiText tampon;  // the working text
  std::int16_t posListe = 0;
  std::int16_t posCode = 0;
  AnsiText chemin;      // the current card file's path
  AnsiText nomFichier;  // the current card file's name, without a folder
  AnsiText windir;      // where the settings file lives
  AnsiText sep;

  // The body table: slot i holds the encoded body of the title at i of Combo1.
  std::vector<AnsiText> fiches;
  int dernier = -1;

  // Card list.
  void vider();
  void aff();
  void lister();
  void sauver();
  // Returns the place the name took in the name list.
  int ajout();
  void suppress();
  void trouver();
  void sh(std::int16_t i);

  // Codec and body layout on the window's texts.
  void codecom();
  void codetitre();
  void all();
  void repartir();

  // Editing: the six card commands, three of them behind the edit password.
  void newfiche_Click();
  void modify_Click();
  void saving_Click();
  void savemod_Click();
  void undo_Click();
  void killer_Click();

  // The file panel and the file commands.
  void openfile_Click();
  void Annuler_Click();
  void Drive1_Change();
  void Dir1_Change();
  void File1_Click();
  void File1_DblClick();
  void newfile_Click();
  void archiver_Click();

  // The aids on the card fields and the help page.
  void sizeText();
  void Text2_KeyDown(int keyCode);
  void resizer_Click() { sizeText(); }
  void bolder_Click();
  void caracts_Click();
  void List1_DblClick();
  void Text7_KeyDown(int keyCode) { openMailTo(Text7, keyCode); }
  void Text8_KeyDown(int keyCode) { openMailTo(Text8, keyCode); }
  void Text9_KeyDown(int keyCode);
  void ayuda_Click();

  // Browsing and search.
  void List2_Click();
  void finder_Change();
  void hadjm();
  void timecolor_Timer();
  void countme_Timer() { hadjm(); }

  // Recovery file.
  void Timetemp_Timer();
  void openbac_Click();
  void reptemp();

  // Settings file and data folder.
  void readWindowsFolder();
  void opendir();
  void elcamino();
  void savedir();

  // Life of the window.
  void Form_Load();
  void Form_Activate();
  void Form_Resize();
  void Form_Unload(bool& cancel);
  void Clearall();
  void drawme();
  void aboutme_Click();

  // The fields Text1 to Text10, in card order.
  TextBox* field(int i) { return fields_[static_cast<size_t>(i)]; }
  // The card the ten fields show, and showing one in them.
  Card shownCard() const;
  void showCard(const Card& card);

 private:
  void layOut();
  void wireHandlers();
  void showSaveFailure(const std::string& reason);
  // Whether the text of pass opens the commands it guards; says why not when it does not.
  bool passesGate(const AnsiText& wrongPasswordPrompt, const AnsiText& wrongPasswordTitle);
  // The gate of the new-card and modify commands, with their wrong-password message.
  bool passesEditGate();
  // Opens the name and general information to typing, enters editing mode and starts the
  // recovery writes and the size refresh.
  void beginEdit();
  // Whether the card shown may not be saved, saying why: a blank name, a name another entry
  // of the name list has (the one at ownEntry is the card's own), a list already full, a
  // body separator in a field. Saving it would lose a card or a field.
  bool refusesToSave(int ownEntry);
  // Highlights the card just saved, so that the name list and the title index stand on the
  // card the fields show and a later modification replaces that card.
  void highlightSaved(int entry);
  AnsiText settingsPath() const;
  // F9 in an e-mail field: a new message to its address, when it holds one.
  void openMailTo(const TextBox& field, int keyCode);
  // Why a new card file may not have this name (the answer typed, and the name it gives):
  // it would name a file in another folder, one the system cannot make, or a card file
  // that exists. Empty when it may.
  std::optional<AnsiText> whyNotANewCardFile(const AnsiText& answer, const AnsiText& name) const;

  // SplashHost
  void loadCurrentCardFile() override { aff(); }
  void showCardWindow() override { show(); }
  const Picture& programIcon() const override { return icon(); }

  Services& services_;
  AnsiText codecKey_;
  std::string editPasswordHash_;
  AnsiText settingsSource_;
  ProgramFlags flags_;
  std::unique_ptr<AboutWindow> about_;
  std::array<TextBox*, 10> fields_;
  // Set while a refused selection is put back, which runs the selection handler again.
  bool restoringSelection_ = false;
  // The list holds the blank entry of a card file that could not be opened, which the
  // selection handler takes away; a stored card is never taken for it.
  bool blankEntryPending_ = false;
  // Why the current card file, which exists, could not be read: it is never written over.
  std::optional<std::string> unreadableReason_;
};

}  // namespace vardelo
