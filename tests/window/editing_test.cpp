/*
 * Drives the card window's new, modify, save, cancel and delete commands through a scripted
 * session, then checks the window's state, the sorted list and the stored cards. A message box is
 * queued with its answer before the command that shows it, so the script has to follow the order
 * of the commands. The table tests build a new Session for each row, while the Editing tests use a
 * fixture started on kFile. File order and list order differ: select() takes a place in the sorted
 * list, where place 0 is kFile[1], 1 is kFile[2] and 2 is kFile[0].
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "tests/window/card_window_fixture.h"

namespace vardelo {

// GoogleTest finds this printer by the namespace of its argument, so it has to stand in vardelo
// beside EditStateView and not in the test namespace below. Without it a failed comparison of two
// states would not name the item that differs.
void PrintTo(const EditStateView& s, std::ostream* out) {
  *out << "saving " << s.saving << ", savemod " << s.savemod << ", modify " << s.modify
       << ", newfiche " << s.newfiche << ", undo " << s.undo << ", locked " << s.fieldsLocked
       << ", Timetemp " << s.timetemp << ", countme " << s.countme;
}

}  // namespace vardelo

namespace vardelo::test {
namespace {

// In file order; the name list shows them as أحمد, bernard, Zoé.
const std::vector<Card> kFile = {card("Zoé", "z¶0550¶¶¶¶¶¶¶¶"), card("أحمد", "a¶¶¶¶¶¶¶¶¶"),
                                 card("bernard", "b¶¶¶¶¶¶¶¶¶")};

// Shown when the gate refuses a new card or a modification; a refused deletion has its own
// wording, in the next box.
const ScriptedMessages::Box kWrongPassword{
    ansi("تفضل بإدخال كلمة المرور") + kCrLf + ansi(" Password.ضمن حقل"), MessageButtons::Ok,
    MessageIcon::Critical, ansi("عملية محمية")};
const ScriptedMessages::Box kWrongPasswordToDelete{
    ansi("لا بـد من إدخال كلمة السـر ") + kCrLf + ansi("Password ضمن الـمربع"), MessageButtons::Ok,
    MessageIcon::Critical, ansi("إسـتخدام محمـي")};
// Yes and No are both used as answers in the tables below, and both leave the edit open with
// nothing stored.
const ScriptedMessages::Box kEmptyName{ansi("يرجى إدخال إسم الشخص أو الهيئة"),
                                       MessageButtons::YesNo, MessageIcon::Question,
                                       ansi("إسم المراسل")};

// The name stands alone on the middle line, spelled as it was typed.
ScriptedMessages::Box duplicateName(const std::string& name) {
  return {ansi("توجد في القائمة بطاقة أخرى بهذا الإسم، ولا يمكن حفظ بطاقتين بإسم واحد :") + kCrLf +
              ansi(name) + kCrLf + ansi("يرجى تغيير الإسم ثم الحفظ من جديد"),
          MessageButtons::Ok, MessageIcon::Critical, kCaption};
}

// Takes the field's Arabic label as the user reads it, not its index: field 3 is named as the
// first fixed telephone, field 9 as the address.
ScriptedMessages::Box separatorInField(const std::string& field) {
  return {ansi("لا يمكن أن يحتوي حقل « ") + ansi(field) + ansi(" » على الحرف ¶") + kCrLf +
              ansi("فهذا الحرف يفصل بين حقول البطاقة المحفوظة، يرجى حذفه ثم الحفظ من جديد"),
          MessageButtons::Ok, MessageIcon::Critical, kCaption};
}

// What the window shows of its state: the menu items, whether the ten fields take typing,
// and the intervals of the two timers of an edit.
EditStateView stateOf(const Session& s) {
  const CardWindow& f = *s.form;
  // The view holds a single locked flag, read from Text1, so the other nine fields must agree with
  // it or the flag would speak for fields it does not describe.
  for (int i = 1; i < 10; ++i) EXPECT_EQ(s.field(i).locked(), f.Text1.locked()) << i;
  // The delete item stays enabled during an edit too, where a message refuses the command. The
  // view has no member for it, hence the check here.
  EXPECT_TRUE(f.killer.enabled());
  // The values are matched by position, in the order PrintTo prints them; two swapped flags would
  // still compile.
  return {f.saving.enabled(), f.savemod.enabled(), f.modify.enabled(),    f.newfiche.enabled(),
          f.undo.enabled(),   f.Text1.locked(),    f.Timetemp.interval(), f.countme.interval()};
}

// These are references so that a table row can refer to the very same object; the command table
// below tells a browsing row by its address.
const EditStateView& kBrowsing = viewOf(EditState::Browsing);
const EditStateView& kCreating = viewOf(EditState::Creating);
const EditStateView& kModifying = viewOf(EditState::Modifying);

// Starts each of its tests on the three cards of kFile, browsing, with the password not yet typed.
class Editing : public CardWindowTest {
 protected:
  void SetUp() override { startOn(kFile); }
  std::string cardFile() const { return programFolder() + "amis.hat"; }
};

void newCard(Session& s) { s.form->newfiche.trigger(); }
void modifyCard(Session& s) { s.form->modify.trigger(); }

// Each command against the state it must leave, as the window's table gives it; then
// Shift+F4 and Ctrl+S, which store nothing unless that state opens them.
TEST(EditingCommands, LeaveTheWindowInTheStateOfTheTable) {
  using Step = std::function<void(Session&)>;
  const Step nothing = [](Session&) {};
  // Wraps a command so that its box is queued just before it runs, after the row's preparation has
  // finished.
  const auto answering = [](const ScriptedMessages::Box& box, MessageAnswer answer,
                            std::function<void(Session&)> command) {
    // Captures by copy, because the returned step runs long after the box and the command passed
    // in are gone; captured by reference they would dangle.
    return [=](Session& s) {
      s.h.messages.expect(box, answer);
      command(s);
    };
  };
  const Step save = [](Session& s) { s.form->saving.trigger(); };
  const Step saveChanges = [](Session& s) { s.form->savemod.trigger(); };
  const Step cancel = [](Session& s) { s.form->undo.trigger(); };
  const Step remove = [](Session& s) { s.form->killer.trigger(); };
  // The name is needed: without one the save is met by the empty name question and the card stays
  // in editing.
  const Step newCardNamed = [](Session& s) {
    newCard(s);
    s.type(s.form->Text1, "كريم");
  };
  // A modification opens with the name of the card shown, so the name has to be cleared before the
  // save can ask about it.
  const Step emptyName = [](Session& s) { s.form->Text1.setText(AnsiText()); };
  struct Row {
    const char* what;
    Step before;
    Step command;
    const EditStateView& after;
  };
  // Rows that delete while browsing name أحمد because the first card of the list is the one shown
  // at start, although it is second in the file.
  const Row rows[] = {
      {"new card", nothing, newCard, kCreating},
      {"modify", nothing, modifyCard, kModifying},
      {"save a new card", newCardNamed, save, kBrowsing},
      {"save the changes", modifyCard, saveChanges, kBrowsing},
      {"cancel a new card", newCard, answering(kCancelQuestion, MessageAnswer::Yes, cancel),
       kBrowsing},
      {"cancel a modification", modifyCard, answering(kCancelQuestion, MessageAnswer::Yes, cancel),
       kBrowsing},
      {"delete while browsing", nothing,
       answering(deleteQuestion("أحمد"), MessageAnswer::Yes, remove), kBrowsing},
      // Deleting during an edit is refused; the edit goes on.
      {"delete during a new card", newCard, answering(kBrowsingRefused, MessageAnswer::Ok, remove),
       kCreating},
      {"delete during a modification", modifyCard,
       answering(kBrowsingRefused, MessageAnswer::Ok, remove), kModifying},
      // A failed gate, an empty name or an answer No changes nothing.
      {"new card, wrong password", [](Session& s) { s.enterPassword("kestrel"); },
       answering(kWrongPassword, MessageAnswer::Ok, newCard), kBrowsing},
      {"modify, wrong password", [](Session& s) { s.enterPassword("kestrel"); },
       answering(kWrongPassword, MessageAnswer::Ok, modifyCard), kBrowsing},
      {"delete, wrong password", [](Session& s) { s.enterPassword("kestrel"); },
       answering(kWrongPasswordToDelete, MessageAnswer::Ok, remove), kBrowsing},
      {"save with an empty name", newCard, answering(kEmptyName, MessageAnswer::Yes, save),
       kCreating},
      {"save changes with an empty name",
       [=](Session& s) {
         modifyCard(s);
         emptyName(s);
       },
       answering(kEmptyName, MessageAnswer::No, saveChanges), kModifying},
      {"cancel answered No", modifyCard, answering(kCancelQuestion, MessageAnswer::No, cancel),
       kModifying},
      {"delete answered No", nothing, answering(deleteQuestion("أحمد"), MessageAnswer::No, remove),
       kBrowsing},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Session s;
    s.startOn(kFile);
    // Stops the whole test, not just the row: with a wrong starting state the remaining rows would
    // prove nothing.
    ASSERT_EQ(stateOf(s), kBrowsing);
    // Comes before the row's own preparation, so that the wrong password rows can type over it.
    s.enterPassword();
    row.before(s);
    row.command(s);
    EXPECT_EQ(stateOf(s), row.after);
    // Compares addresses, not values, which works because the rows bind to kBrowsing itself. The
    // rows that end in an edit stop here, since a save is open to them.
    if (&row.after != &kBrowsing) continue;
    // Read after the command, which may itself have saved or deleted a card; only the two saves
    // that follow must leave the bytes alone.
    const std::string bytes = readBytes(s.programFolder() + "amis.hat");
    // The password is wrong from here on and no box is scripted: a closed save item has to do
    // nothing at all, not even complain about the password.
    s.enterPassword("kestrel");
    s.form->saving.trigger();
    s.form->savemod.trigger();
    EXPECT_EQ(readBytes(s.programFolder() + "amis.hat"), bytes);
  }
}

// The gate opens on the password exactly: same characters, letter case and length.
TEST(PasswordGate, OpensOnlyOnTheExactPassword) {
  struct Row {
    const char* what;
    std::optional<std::string> typed;  // none: the box keeps its text at start
    bool escape;
    // Whether the new, modify and delete commands get past the gate with this text in the box.
    bool opens;
  };
  const Row rows[] = {
      {"exact", "kestrin", false, true},
      {"other case", "Kestrin", false, false},
      {"blank before", " kestrin", false, false},
      {"blank after", "kestrin ", false, false},
      {"empty", "", false, false},
      {"as at start", std::nullopt, false, false},
      // Escape no longer types the password in.
      {"Escape", std::nullopt, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Session s;
    s.startOn(kFile);
    if (row.typed) s.enterPassword(*row.typed);
    if (row.escape) s.form->pass.userKeyDown(key::Escape);
    // A row that types nothing must still show the starting text, so Escape is seen to leave the
    // box as it was.
    EXPECT_EQ(toUtf8(s.form->pass.text()), row.typed.value_or("Password"));
    // The three refusals are queued at once, in the order the commands run below: new card,
    // modify, delete.
    if (!row.opens) {
      s.h.messages.expect(kWrongPassword, MessageAnswer::Ok);
      s.h.messages.expect(kWrongPassword, MessageAnswer::Ok);
      s.h.messages.expect(kWrongPasswordToDelete, MessageAnswer::Ok);
    }
    s.form->newfiche.trigger();
    EXPECT_EQ(s.editing(), row.opens);
    // An opened gate leaves an edit running, and it has to be cancelled so that the next command
    // starts from browsing.
    if (row.opens) {
      s.h.messages.expect(kCancelQuestion, MessageAnswer::Yes);
      s.form->undo.trigger();
    }
    s.form->modify.trigger();
    EXPECT_EQ(s.editing(), row.opens);
    if (row.opens) {
      s.h.messages.expect(kCancelQuestion, MessageAnswer::Yes);
      s.form->undo.trigger();
      // Answering No lets the deletion pass the gate without removing the card, so the final check
      // on the stored cards is the same for open and refused rows.
      s.h.messages.expect(deleteQuestion("أحمد"), MessageAnswer::No);
    }
    s.form->killer.trigger();
    EXPECT_EQ(s.storedCards(), kFile);
  }
}

// A setting that is no hash (here a clear password, typed in by hand) opens nothing and
// says where the setting is; the program goes on browsing.
TEST(PasswordGate, UnusableSettingRefusesEveryGatedCommand) {
  Session s;
  // Set before startOn, so the program starts with the unusable setting already in place.
  s.programSettings.editPasswordHash = "kestrin";
  s.programSettings.source = ansi(s.home.settingsFolder() + "/vardelo.conf");
  s.startOn(kFile);
  // Types the same text as the setting holds: a gate that fell back to comparing clear text would
  // open here.
  s.enterPassword();
  const ScriptedMessages::Box unusable{
      ansi("كلمة مرور التحرير في ملف الإعدادات غير صالحة، فلا يمكن إنشاء البطاقات ولا "
           "تعديلها ولا حذفها :") +
          kCrLf + s.programSettings.source + kCrLf +
          ansi("لتعيين كلمة مرور جديدة : vardelo-cards set-password"),
      MessageButtons::Ok, MessageIcon::Critical, kCaption};
  // One box serves all three commands here, unlike a wrong password, for which deletion has its
  // own.
  for (int i = 0; i < 3; ++i) s.h.messages.expect(unusable, MessageAnswer::Ok);
  s.form->newfiche.trigger();
  s.form->modify.trigger();
  s.form->killer.trigger();
  EXPECT_EQ(stateOf(s), kBrowsing);
  EXPECT_EQ(s.storedCards(), kFile);
  s.select(2);
  EXPECT_EQ(toUtf8(s.form->Text1.text()), "Zoé");
}

TEST_F(Editing, NewCardIsSavedAndShownAtItsPlace) {
  select(2);
  enterPassword();
  form->newfiche.trigger();
  // All ten fields are empty, the name included.
  EXPECT_EQ(shownCard(), std::vector<std::string>(10));
  EXPECT_EQ(form->List2.selectedIndex(), 2);  // the card shown before stays highlighted
  type(form->Text1, "كريم");
  type(form->Text2, "سطر 1\r\nسطر 2");
  type(form->Text3, "0661");
  h.clock.advance(100);
  // The address of the count: 5 + 2 + 5 = 12 characters in Text2, its line break counting as two,
  // and 4 in Text3 make 16. The four letters of the name are not in it.
  EXPECT_EQ(toUtf8(form->nbrecaract.caption()), "  16 : حجم البطاقـة");
  form->saving.trigger();

  // The second argument holds the nine fields after the name, from Text2 on, so the note comes
  // first and 0661 second.
  const Card added = card("كريم", "سطر 1\r\nسطر 2¶0661¶¶¶¶¶¶¶¶");
  std::vector<Card> expected = kFile;
  // In the file the new card goes last, whatever its place in the list.
  expected.push_back(added);
  EXPECT_EQ(storedCards(), expected);
  // The Arabic names come first, and bernard precedes Zoé, which a plain byte comparison would
  // reverse because capitals sort before small letters.
  EXPECT_EQ(names(), (std::vector<std::string>{"أحمد", "كريم", "bernard", "Zoé"}));
  EXPECT_EQ(toUtf8(form->List2.selectedText()), "كريم");
  EXPECT_EQ(shownAsCard(), added);
  EXPECT_EQ(counter(), " عددالبطاقات : 4");
  EXPECT_FALSE(form->Text1.userEdited(ansi("x")));  // locked again
}

// A modified card is removed and added again: its new name takes its sorted place and the
// card goes to the end of the file. Modified once more, it replaces itself again.
TEST_F(Editing, ModifiedCardMovesToItsNewNameAndToTheEndOfTheFile) {
  select(2);
  enterPassword();
  form->modify.trigger();
  type(form->Text1, "Amélie");
  type(form->Text4, "021 00");
  form->savemod.trigger();
  // The fields not typed in keep what the card had: z and 0550 come from the old Zoé card.
  const Card amelie = card("Amélie", "z¶0550¶021 00¶¶¶¶¶¶¶");
  EXPECT_EQ(storedCards(), (std::vector<Card>{kFile[1], kFile[2], amelie}));
  EXPECT_EQ(names(), (std::vector<std::string>{"أحمد", "Amélie", "bernard"}));
  EXPECT_EQ(toUtf8(form->List2.selectedText()), "Amélie");
  EXPECT_EQ(shownAsCard(), amelie);

  form->modify.trigger();
  type(form->Text3, "0770");
  form->savemod.trigger();
  const Card changed = card("Amélie", "z¶0770¶021 00¶¶¶¶¶¶¶");
  // Saving under an unchanged name is not taken for a duplicate, though the list holds that name:
  // it is the card being replaced.
  EXPECT_EQ(storedCards(), (std::vector<Card>{kFile[1], kFile[2], changed}));
  EXPECT_EQ(names(), (std::vector<std::string>{"أحمد", "Amélie", "bernard"}));
}

// Cancelling shows the first card read back from the card list: the typed changes are gone,
// the fields take no more typing and the recovery file keeps what the edit last left there.
TEST_F(Editing, CancelledModificationShowsTheFirstCardAndDropsTheChanges) {
  select(1);
  enterPassword();
  form->modify.trigger();
  type(form->Text1, "bernard modifié");
  type(form->Text3, "999");
  // Ten seconds of editing bring one write of the recovery file.
  h.clock.advance(10000);
  const std::string recovery = readBytes(programFolder() + "Saved_tmp.txt");
  // Each of the ten fields is followed by a closing brace, empty ones too: three hold text here,
  // and the last seven add only their braces.
  EXPECT_EQ(recovery, ansi("bernard modifié}b}999}}}}}}}}\r\n").bytes());
  h.messages.expect(kCancelQuestion, MessageAnswer::Yes);
  form->undo.trigger();
  // The edit was on bernard, yet the card shown now is أحمد, the first of the list.
  EXPECT_EQ(shownAsCard(), kFile[1]);
  EXPECT_EQ(form->List2.selectedIndex(), 0);
  EXPECT_EQ(storedCards(), kFile);
  EXPECT_FALSE(form->Text2.userEdited(ansi("ملاحظة")));
  // Long enough for two more ten second writes. The fields now hold another card, so a timer still
  // running would change the bytes.
  h.clock.advance(25000);
  EXPECT_EQ(readBytes(programFolder() + "Saved_tmp.txt"), recovery);
  // Going back to bernard shows the stored card, without the typed name or telephone.
  select(1);
  EXPECT_EQ(shownAsCard(), kFile[2]);
}

TEST_F(Editing, DeletedCardLeavesTheFileAndTheFirstCardIsShown) {
  select(1);
  enterPassword();
  h.messages.expect(deleteQuestion("bernard"), MessageAnswer::Yes);
  form->killer.trigger();
  EXPECT_EQ(storedCards(), (std::vector<Card>{kFile[0], kFile[1]}));
  EXPECT_EQ(names(), (std::vector<std::string>{"أحمد", "Zoé"}));
  // The window goes to the top of the list, not to Zoé, which moved up into the deleted card's
  // place.
  EXPECT_EQ(shownAsCard(), kFile[1]);
  EXPECT_EQ(counter(), " عددالبطاقات : 2");
}

// With its last card the card file goes; the fields still show that card.
TEST(EditingDeletion, LastCardTakesTheCardFileAway) {
  Session s;
  s.startOn({kFile[1]});
  s.enterPassword();
  s.h.messages.expect(deleteQuestion("أحمد"), MessageAnswer::Yes);
  s.form->killer.trigger();
  EXPECT_FALSE(fileExists(s.programFolder() + "amis.hat"));
  EXPECT_EQ(s.form->List2.count(), 0);
  EXPECT_EQ(s.shownAsCard(), kFile[1]);
  EXPECT_EQ(s.counter(), " عددالبطاقات : 0");
}

// A card that would be lost, or come back damaged, is not saved: the edit goes on, and
// nothing is written.
TEST(EditingRefusals, SavingRefusesWhatWouldLoseACard) {
  struct Row {
    const char* what;
    bool modifying;  // the card bernard modified; else a new card
    // Keyed by field index, 0 for the name up to 9 for the address. A field left out keeps what
    // the command put there: empty for a new card, bernard's own text for a modification.
    std::map<int, std::string> typed;
    ScriptedMessages::Box message;
    MessageAnswer answer;
  };
  // The empty name rows use both answers, and a name of blanks alone counts as empty. Renaming
  // bernard to أحمد is refused as a new card with a taken name is.
  const Row rows[] = {
      {"empty name", false, {}, kEmptyName, MessageAnswer::Yes},
      {"blanks for a name", false, {{0, "   "}}, kEmptyName, MessageAnswer::No},
      {"name emptied", true, {{0, ""}}, kEmptyName, MessageAnswer::Yes},
      {"another card's name", false, {{0, "Zoé"}}, duplicateName("Zoé"), MessageAnswer::Ok},
      {"renamed as another card", true, {{0, "أحمد"}}, duplicateName("أحمد"), MessageAnswer::Ok},
      {"separator in a phone",
       false,
       {{0, "نور"}, {3, "021¶22"}},
       separatorInField("الهاتف الثابت 1"),
       MessageAnswer::Ok},
      {"separator in the address",
       true,
       {{9, "حي¶5"}},
       separatorInField("العنوان"),
       MessageAnswer::Ok},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Session s;
    s.startOn(kFile);
    // Place 1 is bernard, the card that the modifying rows change.
    s.select(1);
    s.enterPassword();
    (row.modifying ? s.form->modify : s.form->newfiche).trigger();
    for (const auto& [field, text] : row.typed) s.type(s.field(field), text);
    // Taken after the typing and before the refused save, so the comparison below shows that the
    // user's text survives the refusal, separator included.
    const Card typed = s.shownAsCard();
    const EditStateView before = stateOf(s);
    s.h.messages.expect(row.message, row.answer);
    (row.modifying ? s.form->savemod : s.form->saving).trigger();
    EXPECT_EQ(stateOf(s), before);
    EXPECT_EQ(s.shownAsCard(), typed);
    // A modification is stored by removing the old card and adding the new one, so this also shows
    // that a refusal comes before bernard is removed.
    EXPECT_EQ(s.storedCards(), kFile);
    EXPECT_EQ(s.names(), (std::vector<std::string>{"أحمد", "bernard", "Zoé"}));
  }
}

}  // namespace
}  // namespace vardelo::test
