#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "about/about_window.h"
#include "about/program_flags.h"
#include "about/splash_host.h"
#include "card/card.h"
#include "card/card_list.h"
#include "card/recovery_file.h"
#include "controls/file_lists.h"
#include "controls/label.h"
#include "controls/list_box.h"
#include "controls/menu_item.h"
#include "controls/services.h"
#include "controls/text_box.h"
#include "controls/timer.h"
#include "controls/window.h"
#include "window/edit_states.h"
#include "window/start_up_load.h"

namespace vardelo {

class MappedFile;
struct SyncReport;
struct SyncRequest;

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
  // The About window, for the backend that shows it.
  AboutWindow& aboutWindow() { return *about_; }
  // The line that says why a file could not be read or written, for a message that names
  // the file on a line of its own: the program's own words for a refused link or node, the
  // system's reason for everything else.
  static AnsiText reasonOf(const Status& status);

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
  MenuItem lin5{this, "lin5", &file};
  MenuItem importer{this, "importer", &file};
  MenuItem exporter{this, "exporter", &file};
  MenuItem synchro{this, "synchro", &file};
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

 private:
  // The layout of every control and menu item, and the handlers wired to them.
  void layOut();
  void wireHandlers();

  // Life of the window.
  // The load step: the splash first, then the settings, the place, the state, the tiles.
  void Form_Load();
  // Focus to the name, then the general information, each with a Ctrl+Shift keystroke.
  void Form_Activate();
  // Closes the About window when it is open.
  void Form_Resize();
  // Writes the settings file, then ends the program, or asks first while a card is edited.
  void Form_Unload(bool& cancel);
  // Empties the ten fields.
  void Clearall();
  // Tiles the background picture over the whole screen's extent of the window.
  void drawme();
  // Opens the About window from the menu.
  void aboutme_Click();
  // Shows a card in the ten fields.
  void showCard(const Card& card);
  // The card the ten fields show.
  Card shownCard() const;

  // Message boxes.
  // The lines joined by the line break.
  AnsiText joined(std::initializer_list<AnsiText> lines) const;
  AnsiText joined(const std::vector<AnsiText>& lines) const;
  // Says why something failed or is refused: OK and the critical icon, under the window's
  // caption or this title.
  void tell(const std::vector<AnsiText>& lines);
  void tell(const std::vector<AnsiText>& lines, const AnsiText& title);
  // Tells of something that the person should know: OK and the information icon.
  void inform(std::initializer_list<AnsiText> lines);
  void inform(std::initializer_list<AnsiText> lines, const AnsiText& title);
  // Asks a question to be answered yes or no; true for yes.
  bool confirm(const AnsiText& question);
  bool confirm(const AnsiText& question, const AnsiText& title);
  // The same before something is deleted or thrown away: Return alone answers no.
  bool confirmLoss(const AnsiText& question);
  // Says that a file was written in its place but could not be flushed to disk.
  void warnNotFlushed(const AnsiText& path, const Status& written);

  // Card list: the window's view of it.
  // Loads the card file of the data folder and nomFichier, and selects its first name.
  void aff();
  // Shows the names of the card list, selects the first, shows the count.
  void lister();
  // The same with the names already in the list's order.
  void lister(ListBox::Sorted names);
  // Shows the card list as a change left it, the card saved or the entry removed, and
  // returns to browsing; or says why the change was not made, and the edit goes on. True
  // when it was made.
  bool sauver(const ChangeResult& change);
  // Shows the card of the selected name.
  void trouver();
  // The place in the card list of the card that an entry of the name list shows.
  std::optional<size_t> cardOfEntry(int entry) const;
  // The first entry of the name list with this name, -1 for none.
  int entryOf(const AnsiText& name) const;
  // Why the card file is not written, as the person reads it.
  AnsiText unopenedReason() const;

  // Editing: the six card commands, three of them behind the edit password.
  // Empties the fields and opens them for a new card, past the password.
  void newfiche_Click();
  // Opens the card shown for changes, past the password.
  void modify_Click();
  // Stores the new card and returns to browsing.
  void saving_Click();
  // Stores the changed card in place of the one modified and returns to browsing.
  void savemod_Click();
  // Asks, then drops the edit and shows the first card.
  void undo_Click();
  // Past the password and a question, deletes the current card, and the file with its last.
  void killer_Click();
  // Whether the password typed opens the commands it guards; says why not when it does not.
  bool passesGate(const AnsiText& typed, const AnsiText& wrongPasswordPrompt,
                  const AnsiText& wrongPasswordTitle);
  // The gate of the new-card and modify commands, with their wrong-password message.
  bool passesEditGate();
  // Moves the window to a state: its menu items, locks, mode and timers as the table says.
  void enter(EditState state);
  // While a card is edited, says that the list cannot be left now and gives true.
  bool refusesWhileEditing();
  void showBrowsingRefusal();
  // Says why a card may not be saved.
  void showRefusal(const CardRefusal& refusal);
  // Says that the card modified had changed or gone on disk, and that the person's version
  // is the one kept.
  void showOriginalOnDisk(OnDisk original);
  // Highlights the card just saved, so that the name list stands on the card the fields
  // show and a later modification replaces that card.
  void highlightSaved(const AnsiText& name);

  // The file panel and the file commands.
  // Brings the panel into view at the data folder.
  void openfile_Click();
  // Puts the panel away; the data folder stays.
  void Annuler_Click();
  // The current folder and the folder list go to the drive chosen.
  void Drive1_Change();
  // The current folder and the file list follow the folder list.
  void Dir1_Change();
  // Shows the clicked file's size and makes its folder the data folder.
  void File1_Click();
  // Loads the double-clicked file and puts the panel away.
  void File1_DblClick();
  // Asks for a name and starts a new card file of that name with a new card.
  void newfile_Click();
  // Asks, then copies the card file as last saved to its backup.
  void archiver_Click();
  // Why a new card file may not have this name (the answer typed, and the name it gives):
  // it would name a file in another folder, one the system cannot make, or a card file
  // that exists. Empty when it may.
  [[nodiscard]] std::optional<AnsiText> whyNotANewCardFile(const AnsiText& answer,
                                                           const AnsiText& name) const;

  // Import and export: contacts of another program's file come in as cards, and the card
  // file goes out in another program's format.
  // Past the password, adds the contacts of a vCard or CSV file chosen to the card file,
  // then says what came in and what was left out.
  void importer_Click();
  // Writes the card file as saved into a vCard or CSV file chosen, and says how many cards.
  void exporter_Click();
  // Adds the contacts of the file at source, mapped as input, to the card file as it is on
  // disk under its lock, and writes it once, or not at all.
  void importContactsOf(const MappedFile& input, const AnsiText& source);
  // The path of a file chosen in a file dialog, as the program holds paths; none when the
  // dialog was cancelled, or when the code page cannot hold the path, which is then said.
  std::optional<AnsiText> chosenPath(const std::optional<ChosenFile>& chosen);
  // Says that no contact can be imported into the card file, which was not opened.
  void showImportUnopened();
  // Says that the card file could not be locked or written, and so holds no contact of the
  // import.
  void showImportNotSaved(const Status& why);

  // The sync from the file menu: the card file with a CardDAV address book, both ways.
  // Past the password, syncs the card file with the address book that the program settings
  // keep, asked for the first time, then says what went each way and what was left out.
  void synchro_Click();
  // The address of an address book, typed in an input box; none on Cancel, or for an
  // address that is not http or https, which is then said.
  std::optional<std::string> askedSyncAddress();
  // The sync on a thread of its own, while a progress box shows how far it has come.
  SyncReport syncShowingProgress(const SyncRequest& request);

  // The aids on the card fields and the help page.
  // Toggles the general information between its large and its small size.
  void sizeText();
  // F4: sizeText.
  void Text2_KeyDown(int keyCode);
  void resizer_Click() { sizeText(); }
  // Inverts the boldness of the general information's font.
  void bolder_Click();
  // Brings the special characters into view.
  void caracts_Click();
  // Copies the entry double-clicked and puts the list away.
  void List1_DblClick();
  // Puts the special characters out of view.
  void putAwayCharacters();
  // Escape: closes the About window when it is open, else puts the special characters away.
  void Form_Escape();
  // F9 in an e-mail field: a new message to its address.
  void Text7_KeyDown(int keyCode) { openMailTo(Text7, keyCode); }
  void Text8_KeyDown(int keyCode) { openMailTo(Text8, keyCode); }
  // F9 in the web field: its site in the browser.
  void Text9_KeyDown(int keyCode);
  // Writes the help page when it is missing or cut short, then opens it.
  void ayuda_Click();
  // A new message to the address of an e-mail field, when it holds one plain address.
  void openMailTo(const TextBox& field, int keyCode);

  // Browsing and search.
  // Shows the selected name's card, or refuses while a card is edited.
  void List2_Click();
  // Selects the first name that begins with the search text.
  void finder_Change();
  // Shows the number of characters of the nine body fields.
  void hadjm();
  // Ends the name field's highlight.
  void timecolor_Timer();
  void countme_Timer() { hadjm(); }

  // Recovery file.
  // Writes the ten fields to the recovery file, and marks the edit as not ended.
  void Timetemp_Timer();
  // During an edit, reads the recovery file back into the ten fields; while browsing, past
  // the password, resumes the edit the file was written in, filled with its work.
  void openbac_Click();
  // At start, offers to resume an edit that a crash left unended.
  void offerUnendedEdit();
  // Enters the edit that work came from: the card it modified when the list has it, else a
  // new card; on the card file the edit was made on.
  void resumeEdit(const Card& work, const std::optional<UnendedEdit>& edit);
  // The first record of an edit: earlier work never offered is moved aside first.
  void beginRecord();
  // The edit ended: the mark of its work goes.
  void endRecord();
  AnsiText recoveryPath() const;
  AnsiText unendedEditPath() const;

  // Settings file and data folder.
  // Finds the folder of the settings file.
  void readWindowsFolder();
  // Reads the data folder and the card file's name from the settings file.
  void opendir();
  // Makes the data folder whole and ending in "/", and points the folder list at it.
  void elcamino();
  // Writes the settings file: the folder and the name of the current card file.
  void savedir();
  AnsiText settingsPath() const;
  // Tells the user that the card file could not be written, and why.
  void showSaveFailure(const AnsiText& reason);

  // SplashHost
  void loadCurrentCardFile() override {
    aff();
    offerUnendedEdit();
  }
  void showCardWindow() override { show(); }
  const Picture& programIcon() const override { return icon(); }

  Services& services_;
  std::string editPasswordHash_;
  AnsiText settingsSource_;
  ProgramFlags flags_;
  std::unique_ptr<AboutWindow> about_;
  std::array<TextBox*, 10> fields_;

  // The cards of the current card file: the name list shows their names.
  CardList cards_;
  StartUpLoad startUpLoad_;
  // The window state.
  EditState state_ = EditState::Browsing;
  AnsiText lineBreak_;
  std::int16_t posListe_ = 0;  // the current card's entry in the name list, -1 for none
  AnsiText chemin_;
  AnsiText nomFichier_;
  AnsiText windir_;  // where the settings file lives

  // How far this edit's recording has come: the mark never changes during an edit, so it is
  // written once, after the first record that is in place.
  enum class Recording { NotBegun, Begun, Marked };
  Recording recording_ = Recording::NotBegun;
  // Set while a refused selection is put back, which runs the selection handler again.
  bool restoringSelection_ = false;
};

}  // namespace vardelo
