// In a card folder others can write to, another user puts a link where one of the program's
// files goes, pointing at a file of the user's own. Each writer refuses the link, says so in a
// message that names the path, and the file the link points at keeps every byte.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/window/card_window_fixture.h"

namespace vardelo::test {
namespace {

const std::vector<Card> kCards = {card("أحمد", "a¶¶¶¶¶¶¶¶¶"), card("bernard", "b¶¶¶¶¶¶¶¶¶")};
const std::string kOwnBytes = "the user's own file\r\n";

// A team's folder: anyone may put files in it, and take away only their own.
std::string sharedFolder(const Session& s) { return s.home.root() + "/partage/"; }
// The file of the user's own that the planted link points at.
std::string ownFile(const Session& s) { return s.home.root() + "/own.hat"; }

struct Writer {
  const char* what;
  std::string (*file)(const Session&);  // where the link is planted
  // Scripts the boxes the refused write shows, then gives the command that writes.
  void (*write)(Session&);
};

const Writer kWriters[] = {
    {"card file, saved with Ctrl+S", [](const Session& s) { return sharedFolder(s) + "amis.hat"; },
     [](Session& s) {
       s.enterPassword();
       s.form->newfiche.trigger();
       s.type(s.form->Text1, "كريم");
       s.h.messages.expect(saveFailure(kOldFileKept, sharedFolder(s) + "amis.hat", kForeignLink),
                           MessageAnswer::Ok);
       s.form->saving.trigger();
       EXPECT_TRUE(s.editing());
     }},
    {"recovery file, written ten seconds into an edit",
     [](const Session& s) { return sharedFolder(s) + "Saved_tmp.txt"; },
     [](Session& s) {
       s.enterPassword();
       s.form->newfiche.trigger();
       s.type(s.form->Text1, "Visitor}}}}}}}}}}");
       s.h.messages.expect(
           {ansi("لا يُحفظ ما تكتبه في ملف الاسترجاع، فلن يُسترجع إن توقف البرنامج :") + kCrLf +
                ansi(sharedFolder(s) + "Saved_tmp.txt") + kCrLf + ansi(kForeignLink),
            MessageButtons::Ok, MessageIcon::Critical, kCaption},
           MessageAnswer::Ok);
       s.h.clock.advance(10000);
       s.h.clock.advance(20000);  // said once an edit
     }},
    {"help page, written with F1", [](const Session& s) { return sharedFolder(s) + "aide.html"; },
     [](Session& s) {
       s.h.messages.expect(helpPageNotice(true), MessageAnswer::Ok);
       s.h.messages.expect({ansi("تعذر كتابة ملف المساعد :") + kCrLf +
                                ansi(sharedFolder(s) + "aide.html") + kCrLf + ansi(kForeignLink),
                            MessageButtons::Ok, MessageIcon::Critical, kCaption},
                           MessageAnswer::Ok);
       s.form->ayuda.trigger();
       EXPECT_TRUE(s.h.desktop.opened.empty());
     }},
    {"backup, made with Ctrl+F9", [](const Session& s) { return sharedFolder(s) + "amis.hat.bak"; },
     [](Session& s) {
       s.h.messages.expect({ansi("إنشاء نسخة احتياطية للملف النشط"), MessageButtons::YesNo,
                            MessageIcon::Question, kCaption},
                           MessageAnswer::Yes);
       s.h.messages.expect({ansi("تعذر إنشاء النسخة الاحتياطية :") + kCrLf +
                                ansi(sharedFolder(s) + "amis.hat.bak") + kCrLf + ansi(kForeignLink),
                            MessageButtons::Ok, MessageIcon::Critical, kCaption},
                           MessageAnswer::Ok);
       s.form->archiver.trigger();
     }},
    {"settings file, written at closing", [](const Session& s) { return s.settingsPath(); },
     [](Session& s) {
       s.h.messages.expect(settingsFailure(s, kForeignLink), MessageAnswer::Ok);
       s.form->close();
       EXPECT_TRUE(s.h.app.ended());
     }},
};

TEST(PlantedLink, EveryWriterRefusesALinkAnotherUserMadeAndSaysSo) {
  for (const Writer& writer : kWriters) {
    SCOPED_TRACE(writer.what);
    Session s;
    std::filesystem::create_directories(sharedFolder(s));
    ::chmod(sharedFolder(s).c_str(), 01777);
    s.startOn(kCards, sharedFolder(s));
    writeBytes(ownFile(s), kOwnBytes);
    const std::string file = writer.file(s);
    std::filesystem::remove(file);
    if (!plantForeignLink(ownFile(s), file))
      GTEST_SKIP() << "only the superuser can make a link another user owns";

    writer.write(s);
    EXPECT_EQ(readBytes(ownFile(s)), kOwnBytes);
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(std::filesystem::read_symlink(file), ownFile(s));
  }
}

}  // namespace
}  // namespace vardelo::test
