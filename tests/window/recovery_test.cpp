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

}  // namespace
}  // namespace vardelo::test
