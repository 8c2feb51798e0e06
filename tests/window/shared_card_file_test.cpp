#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/window/card_window_fixture.h"

namespace vardelo::test {
namespace {

// A card file written by someone else between the window's load and its save: another
// window, the command-line tool, or a file that was not there at the start. Each save is
// applied to the file as it then is: every card stays.

// In file order; the name list shows them as أحمد, bernard, Zoé.
const std::vector<Card> kFile = {card("Zoé", "z¶¶¶¶¶¶¶¶¶"), card("أحمد", "a¶¶¶¶¶¶¶¶¶"),
                                 card("bernard", "b¶¶¶¶¶¶¶¶¶")};

// A second run of the program, on the card file of a running one. Made once the first has
// started, since each run takes its folders from the environment as it starts.
std::unique_ptr<Session> secondWindowOn(const Session& running) {
  auto s = std::make_unique<Session>();
  s->start(running.programFolder() + "\r\namis.hat\r\n");
  s->h.clock.advance(500);
  return s;
}

// Two windows on one card file, each a run of the program of its own.
class SharedCardFile : public ::testing::Test {
 protected:
  void SetUp() override {
    first.startOn(kFile);
    secondRun = secondWindowOn(first);
  }
  std::string file() const { return first.programFolder() + "amis.hat"; }

  static void addCard(Session& s, const std::string& name, const std::string& mobile) {
    s.enterPassword();
    s.form->newfiche.trigger();
    s.type(s.form->Text1, name);
    s.type(s.form->Text3, mobile);
    s.form->saving.trigger();
  }
  // Opens the card of this name for changes and gives it this mobile number.
  static void changeMobile(Session& s, const std::string& name, const std::string& mobile) {
    s.select(indexOf(s, name));
    s.enterPassword();
    s.form->modify.trigger();
    s.type(s.form->Text3, mobile);
  }
  static void removeCard(Session& s, const std::string& name) {
    s.select(indexOf(s, name));
    s.enterPassword();
    s.h.messages.expect(deleteQuestion(name), MessageAnswer::Yes);
    s.form->killer.trigger();
  }

  Session first;
  std::unique_ptr<Session> secondRun;
  Session& second() { return *secondRun; }
};

TEST_F(SharedCardFile, EachWindowKeepsTheCardsTheOtherAdded) {
  addCard(first, "كريم", "1");
  addCard(second(), "سلمى", "2");
  const std::vector<Card> both = {kFile[0], kFile[1], kFile[2], card("كريم", "¶1¶¶¶¶¶¶¶¶"),
                                  card("سلمى", "¶2¶¶¶¶¶¶¶¶")};
  EXPECT_EQ(readBytes(file()), cardFileBytes(both));
  // The window that read the file again shows it as it now is, its own card highlighted.
  EXPECT_EQ(second().names(), (std::vector<std::string>{"أحمد", "سلمى", "كريم", "bernard", "Zoé"}));
  EXPECT_EQ(toUtf8(second().form->List2.selectedText()), "سلمى");
  EXPECT_EQ(second().counter(), " عددالبطاقات : 5");

  removeCard(first, "bernard");
  EXPECT_EQ(readBytes(file()), cardFileBytes({kFile[0], kFile[1], both[3], both[4]}));
  EXPECT_EQ(first.names(), (std::vector<std::string>{"أحمد", "سلمى", "كريم", "Zoé"}));
}

// A card modified here that another window changed or deleted meanwhile: the person is told,
// and the version they see is the one kept, once.
TEST_F(SharedCardFile, AModifiedCardChangedOrGoneOnDiskIsSavedAsThePersonSeesIt) {
  struct Row {
    const char* what;
    std::function<void(Session&)> meanwhile;
    const char* told;
  };
  const Row rows[] = {
      {"changed", [](Session& s) { changeMobile(s, "bernard", "9"), s.form->savemod.trigger(); },
       "عُدلت هذه البطاقة في الملف من مكان آخر بعد أن فُتحت هنا،"},
      {"gone", [](Session& s) { removeCard(s, "bernard"); },
       "حُذفت هذه البطاقة من الملف من مكان آخر بعد أن فُتحت هنا،"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Session here;
    here.startOn(kFile);
    const std::unique_ptr<Session> elsewhere = secondWindowOn(here);
    Session& there = *elsewhere;

    changeMobile(here, "bernard", "0661");
    row.meanwhile(there);
    here.h.messages.expect({ansi(row.told) + kCrLf + ansi("وقد حُفظت نسختك منها كما تراها الآن"),
                            MessageButtons::Ok, MessageIcon::Information, kCaption},
                           MessageAnswer::Ok);
    here.form->savemod.trigger();
    EXPECT_EQ(here.storedCards(),
              (std::vector<Card>{kFile[0], kFile[1], card("bernard", "b¶0661¶¶¶¶¶¶¶¶")}));
    EXPECT_EQ(here.names(), (std::vector<std::string>{"أحمد", "bernard", "Zoé"}));
    EXPECT_FALSE(here.editing());
  }
}

// Cards written by another program after the load (as the command-line tool's import adds
// them), and a card file that appears after the start, are kept by the next save.
TEST(CardFileWrittenElsewhere, ItsCardsAreKeptByTheNextSave) {
  struct Row {
    const char* what;
    std::optional<std::vector<Card>> atStart;  // none: no file
    std::vector<Card> written;
  };
  const Row rows[] = {
      {"cards added after the load", kFile, {kFile[0], kFile[1], kFile[2], card("يوسف", "y¶")}},
      {"a file that appears late", std::nullopt, {kFile[0], kFile[1]}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Session s;
    const std::string file = s.programFolder() + "amis.hat";
    if (row.atStart) writeBytes(file, cardFileBytes(*row.atStart));
    s.start(s.programFolder() + "\r\namis.hat\r\n");
    s.h.clock.advance(500);
    writeBytes(file, cardFileBytes(row.written));

    s.enterPassword();
    s.form->newfiche.trigger();
    s.type(s.form->Text1, "كريم");
    s.form->saving.trigger();
    std::vector<Card> kept = row.written;
    kept.push_back(card("كريم", "¶¶¶¶¶¶¶¶¶"));
    EXPECT_EQ(readBytes(file), cardFileBytes(kept));
    EXPECT_EQ(s.form->List2.count(), static_cast<int>(kept.size()));
  }
}

// A card saved elsewhere under the name just typed here: the save is refused as for any
// name taken, and the edit goes on.
TEST_F(SharedCardFile, ANameTakenMeanwhileIsRefused) {
  addCard(second(), "كريم", "2");
  first.enterPassword();
  first.form->newfiche.trigger();
  first.type(first.form->Text1, "كريم");
  first.h.messages.expect(
      {ansi("توجد في القائمة بطاقة أخرى بهذا الإسم، ولا يمكن حفظ بطاقتين بإسم واحد :") + kCrLf +
           ansi("كريم") + kCrLf + ansi("يرجى تغيير الإسم ثم الحفظ من جديد"),
       MessageButtons::Ok, MessageIcon::Critical, kCaption},
      MessageAnswer::Ok);
  first.form->saving.trigger();
  EXPECT_TRUE(first.editing());
  EXPECT_EQ(first.storedCards(),
            (std::vector<Card>{kFile[0], kFile[1], kFile[2], card("كريم", "¶2¶¶¶¶¶¶¶¶")}));
  EXPECT_EQ(first.names(), (std::vector<std::string>{"أحمد", "كريم", "bernard", "Zoé"}));
}

}  // namespace
}  // namespace vardelo::test
