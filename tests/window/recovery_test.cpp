#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/window/card_window_fixture.h"

namespace vardelo::test {
namespace {

const std::vector<std::string> kTyped = {"", "سطر 1\r\nسطر 2", "0661", "", "",
                                         "", "a@b.dz",         "",     "", "حي 5\r\nوهران"};

class RecoveryFile : public CardWindowTest {
 protected:
  void SetUp() override { startOn({card("أحمد", "a¶¶¶¶¶¶¶¶¶")}); }
  std::string recoveryPath() const { return programFolder() + "Saved_tmp.txt"; }
  // Ctrl+N after the password.
  void beginEdit() {
    enterPassword();
    form->newfiche.trigger();
  }
  std::set<std::string> filesInProgramFolder() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(home.programFolder()))
      names.insert(entry.path().filename().string());
    return names;
  }
};

TEST_F(RecoveryFile, WrittenEveryTenSecondsWhileEditingAndReadBack) {
  beginEdit();
  typeCard(kTyped);
  h.clock.advance(9999);
  EXPECT_FALSE(fileExists(recoveryPath()));
  h.clock.advance(1);
  EXPECT_EQ(readBytes(recoveryPath()),
            ansi("بدون عـنوان}سطر 1\r\nسطر 2}0661}}}}a@b.dz}}}حي 5\r\nوهران}\r\n").bytes());
  EXPECT_EQ(filesInProgramFolder(), (std::set<std::string>{"amis.hat", "Saved_tmp.txt"}));

  form->Text3.setText(ansi("0770"));
  h.clock.advance(10000);
  const std::string lastRecord =
      ansi("بدون عـنوان}سطر 1\r\nسطر 2}0770}}}}a@b.dz}}}حي 5\r\nوهران}\r\n").bytes();
  EXPECT_EQ(readBytes(recoveryPath()), lastRecord);

  for (int i = 0; i < 10; ++i) type(field(i), "");
  form->openbac.trigger();
  std::vector<std::string> expected = kTyped;
  expected[0] = "بدون عـنوان";
  expected[2] = "0770";
  EXPECT_EQ(shownCard(), expected);
  EXPECT_FALSE(form->Timetemp.running());
  EXPECT_TRUE(editing());

  form->Text3.setText(ansi("0550"));
  h.clock.advance(30000);
  EXPECT_EQ(readBytes(recoveryPath()), lastRecord);
}

// A "}" typed into a field is written as it is and cuts that field in two when read back:
// the later fields move on by one and the last one is lost.
TEST_F(RecoveryFile, SeparatorTypedInAFieldShiftsTheLaterFields) {
  beginEdit();
  typeCard({"سمير", "info", "06}12", "p4", "p5", "fax", "e1", "e2", "web", "adresse"});
  h.clock.advance(10000);
  EXPECT_EQ(readBytes(recoveryPath()),
            ansi("سمير}info}06}12}p4}p5}fax}e1}e2}web}adresse}\r\n").bytes());
  form->openbac.trigger();
  EXPECT_EQ(shownCard(), (std::vector<std::string>{"سمير", "info", "06", "12", "p4", "p5", "fax",
                                                   "e1", "e2", "web"}));
}

// With no mark of the edit it came from, the name read back says which card it modifies.
TEST(RecoveryFileRead, CtrlF1WhileBrowsingResumesTheEditOfTheNameItHolds) {
  struct Row {
    const char* name;
    bool modifies;
  };
  for (const Row& row : {Row{"أحمد", true}, Row{"كريم", false}}) {
    SCOPED_TRACE(row.name);
    Session s;
    s.startOn({card("أحمد", "a¶¶¶¶¶¶¶¶¶")});
    writeBytes(s.programFolder() + "Saved_tmp.txt",
               ansi(std::string(row.name) + "}معلومات}0661}}}}}}}}\r\n").bytes());
    s.enterPassword();
    s.form->openbac.trigger();
    ASSERT_TRUE(s.editing());
    EXPECT_EQ(s.form->savemod.enabled(), row.modifies);
    EXPECT_EQ(s.shownCard(),
              (std::vector<std::string>{row.name, "معلومات", "0661", "", "", "", "", "", "", ""}));
    (row.modifies ? s.form->savemod : s.form->saving).trigger();
    EXPECT_FALSE(s.editing());
    EXPECT_EQ(s.storedCards().size(), row.modifies ? 1u : 2u);
    EXPECT_EQ(s.storedCards().back().texts[2], ansi("0661"));
  }
}

TEST_F(RecoveryFile, NothingToReadLeavesTheFieldsAndSaysSo) {
  struct Row {
    const char* what;
    bool folderInTheWay;
  };
  beginEdit();
  for (const Row& row : {Row{"missing", false}, Row{"a folder", true}}) {
    SCOPED_TRACE(row.what);
    if (row.folderInTheWay) std::filesystem::create_directory(recoveryPath());
    typeCard(kTyped);
    h.messages.expect({ansi("لا يوجد ملف استرجاع يمكن قراءته، وبقيت البطاقة كما هي :") + kCrLf +
                           ansi(recoveryPath()),
                       MessageButtons::Ok, MessageIcon::Information, form->caption()},
                      MessageAnswer::Ok);
    form->openbac.trigger();
    EXPECT_EQ(shownCard(), kTyped);
  }
}

// A crash during an edit, and the next start: the offer, and what each answer leaves.
struct CrashedEdit : Session {
  CrashedEdit() { startOn({card("أحمد", "a¶¶¶¶¶¶¶¶¶"), card("سمير", "s¶06¶¶¶¶¶¶¶¶")}); }
  std::string recoveryPath() const { return programFolder() + "Saved_tmp.txt"; }
  // The question of the next start, for the work of a card of this name.
  ScriptedMessages::Box offer(bool modified, const std::string& name) const {
    return {ansi(modified ? "لم تنتهِ عملية تعديل هذه البطاقة حين توقف البرنامج آخر مرة :"
                          : "لم تنتهِ عملية إنشاء هذه البطاقة حين توقف البرنامج آخر مرة :") +
                kCrLf + ansi(name) + kCrLf + ansi("في ملف البطاقات :") + kCrLf +
                ansi(programFolder() + "amis.hat") + kCrLf +
                ansi("هل تريد استرجاع ما كُتب فيها ومتابعة العملية؟"),
            MessageButtons::YesNo, MessageIcon::Question, kCaption};
  }
  // Modifies سمير's mobile, or types a new card, and lets one record be written.
  void editAndRecord(bool modify) {
    enterPassword();
    if (modify) {
      select(indexOf(*this, "سمير"));
      form->modify.trigger();
      type(form->Text3, "0770 11 22 33");
    } else {
      form->newfiche.trigger();
      typeCard({"ليلى", "جديدة", "0550", "", "", "", "", "", "", ""});
    }
    h.clock.advance(10000);
  }
  std::vector<std::string> storedNames() const {
    std::vector<std::string> stored;
    for (const Card& c : storedCards()) stored.push_back(toUtf8(c.name()));
    return stored;
  }
};

TEST(UnendedEdit, NextStartOffersTheWorkAndResumesItsEdit) {
  struct Row {
    const char* what;
    bool modify;
    MessageAnswer answer;
  };
  for (const Row& row : {Row{"modified card, yes", true, MessageAnswer::Yes},
                         Row{"new card, yes", false, MessageAnswer::Yes},
                         Row{"modified card, no", true, MessageAnswer::No}}) {
    SCOPED_TRACE(row.what);
    CrashedEdit s;
    s.editAndRecord(row.modify);
    const std::vector<std::string> work = s.shownCard();
    const std::string recorded = readBytes(s.recoveryPath());
    s.h.messages.expect(s.offer(row.modify, work[0]), row.answer);
    if (row.answer == MessageAnswer::Yes) s.h.input.expectSecret(ansi(kEditPassword));
    s.crashAndStartAgain();
    if (row.answer == MessageAnswer::No) {
      // Browsing as after any start; the work stays in its file for Ctrl+F1.
      EXPECT_FALSE(s.editing());
      EXPECT_EQ(toUtf8(s.form->Text1.text()), "أحمد");
      EXPECT_EQ(readBytes(s.recoveryPath()), recorded);
    } else {
      ASSERT_TRUE(s.editing());
      EXPECT_EQ(s.shownCard(), work);
      EXPECT_EQ(s.form->savemod.enabled(), row.modify);
      EXPECT_EQ(s.form->saving.enabled(), !row.modify);
      (row.modify ? s.form->savemod : s.form->saving).trigger();
      EXPECT_FALSE(s.editing());
      // Only the card of the edit changed.
      const std::vector<std::string> names = row.modify
                                                 ? std::vector<std::string>{"أحمد", "سمير"}
                                                 : std::vector<std::string>{"أحمد", "سمير", "ليلى"};
      EXPECT_EQ(s.storedNames(), names);
      EXPECT_EQ(s.storedCards().front(), card("أحمد", "a¶¶¶¶¶¶¶¶¶"));
      EXPECT_EQ(s.storedCards().back().texts[2], ansi(work[2]));
      EXPECT_FALSE(fileExists(s.home.settingsFolder() + "/unended-edit"));
    }
    // Offered once: whatever the answer, the next start asks nothing.
    s.crashAndStartAgain();
    EXPECT_FALSE(s.editing());
  }
}

// An edit that a save or a cancel ended is not offered, though its record stays.
TEST(UnendedEdit, AnEndedEditIsNotOffered) {
  for (const bool save : {true, false}) {
    SCOPED_TRACE(save ? "saved" : "cancelled");
    CrashedEdit s;
    s.editAndRecord(true);
    if (save) {
      s.form->savemod.trigger();
    } else {
      s.h.messages.expect(kCancelQuestion, MessageAnswer::Yes);
      s.form->undo.trigger();
    }
    s.crashAndStartAgain();  // any box would fail the test
    EXPECT_FALSE(s.editing());
    EXPECT_TRUE(fileExists(s.recoveryPath()));
  }
}

TEST(UnendedEdit, AWrongPasswordKeepsTheWorkForCtrlF1) {
  CrashedEdit s;
  s.editAndRecord(true);
  const std::vector<std::string> work = s.shownCard();
  s.h.messages.expect(s.offer(true, "سمير"), MessageAnswer::Yes);
  s.h.input.expectSecret(ansi("خطأ"));
  s.h.messages.expect(
      {ansi("كلمة المرور غير صحيحة.") + kCrLf +
           ansi("يبقى العمل المحفوظ متاحاً : أدخل كلمة المرور ضمن حقل Password ثم اختر أمر "
                "الاسترجاع (Ctrl+F1)"),
       MessageButtons::Ok, MessageIcon::Critical, ansi("عملية محمية")},
      MessageAnswer::Ok);
  s.crashAndStartAgain();
  EXPECT_FALSE(s.editing());

  // Ctrl+F1 while browsing goes past the password box, as Ctrl+N does.
  s.h.messages.expectAny(MessageIcon::Critical, MessageButtons::Ok, ansi("عملية محمية"),
                         MessageAnswer::Ok);
  s.form->openbac.trigger();
  EXPECT_FALSE(s.editing());
  s.enterPassword();
  s.form->openbac.trigger();
  ASSERT_TRUE(s.editing());
  EXPECT_TRUE(s.form->savemod.enabled());
  EXPECT_EQ(s.shownCard(), work);
  s.form->savemod.trigger();
  EXPECT_EQ(s.storedNames(), (std::vector<std::string>{"أحمد", "سمير"}));
  EXPECT_EQ(s.storedCards().back().texts[2], ansi("0770 11 22 33"));
}

// Work that was never offered (the start after the crash stopped before it could ask) is
// moved aside by the next edit's first record rather than written over.
TEST(UnendedEdit, WorkNeverOfferedIsMovedAsideByTheNextEdit) {
  CrashedEdit s;
  s.editAndRecord(true);
  const std::string crashed = readBytes(s.recoveryPath());
  const std::string mark = readBytes(s.home.settingsFolder() + "/unended-edit");
  s.h.messages.expect(s.offer(true, "سمير"), MessageAnswer::No);
  s.crashAndStartAgain();
  writeBytes(s.home.settingsFolder() + "/unended-edit", mark);

  s.editAndRecord(false);
  EXPECT_EQ(readBytes(s.recoveryPath() + ".1"), crashed);
  EXPECT_EQ(readBytes(s.recoveryPath()), ansi("ليلى}جديدة}0550}}}}}}}}\r\n").bytes());

  // Once offered, the work is the next edit's to replace.
  s.form->saving.trigger();
  std::filesystem::remove(s.recoveryPath() + ".1");
  s.editAndRecord(true);
  EXPECT_FALSE(fileExists(s.recoveryPath() + ".1"));
}

}  // namespace
}  // namespace vardelo::test
