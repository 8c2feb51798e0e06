// The Radicale server the sync's tests run against: what it keeps, whom it lets in, and that
// it is gone when stopped.
#include "tests/support/radicale_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace vardelo::test {
namespace {

// Line ends are CRLF, and in the NOTE the C++ "\\n" and "\\," send a backslash, which the reader
// must turn into a line feed and a plain comma. The two TEL lines differ in how many types they
// carry, and ADR leaves some of its seven parts empty.
const std::string kLayla =
    "BEGIN:VCARD\r\n"
    "VERSION:3.0\r\n"
    "UID:layla-1\r\n"
    "FN:ليلى بن علي\r\n"
    "N:بن علي;ليلى;;;\r\n"
    "TEL;TYPE=CELL:+213 550 12 34 56\r\n"
    "TEL;TYPE=HOME,VOICE:021 00 00 00\r\n"
    "EMAIL;TYPE=INTERNET:layla@example.dz\r\n"
    "URL:https://example.dz/ليلى\r\n"
    "ADR;TYPE=HOME:;;شارع العربي بن مهيدي 12;وهران;;31000;الجزائر\r\n"
    "NOTE:صديقة من الجامعة\\nتحب القهوة\\, والشاي\r\n"
    "END:VCARD\r\n";

// The name goes into FN, which namesOn reads back, and into the second part of N, the first being
// left empty. Nothing is escaped here, so uid and name must hold no comma, semicolon, backslash or
// line end.
std::string vcardOf(const std::string& uid, const std::string& name) {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" + name + "\r\nN:;" + name +
         ";;;\r\nEND:VCARD\r\n";
}

// The errno of a connection to the port of 127.0.0.1, 0 when it is accepted.
int connectionError(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // errno is taken before close, which may set it anew.
  const int error =
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ? 0 : errno;
  close(fd);
  return error;
}

std::vector<std::string> namesOn(RadicaleServer& server) {
  std::vector<std::string> names;
  for (const ServerCard& card : server.readBack()) names.push_back(card.fn);
  return names;
}

TEST(RadicaleServer, KeepsAVCardWithArabicTextAsAnotherReaderReadsIt) {
  RadicaleServer server;
  EXPECT_EQ(server.addressBookUrl(),
            "http://127.0.0.1:" + std::to_string(server.port()) + "/layla/contacts/");
  ASSERT_EQ(server.putVCard("layla-1.vcf", kLayla), 201) << server.log();

  const std::vector<ServerCard> cards = server.readBack();
  ASSERT_EQ(cards.size(), 1u);
  const ServerCard& card = cards.front();
  EXPECT_EQ(card.href, "/layla/contacts/layla-1.vcf");
  EXPECT_EQ(card.version, "3.0");
  EXPECT_EQ(card.uid, "layla-1");
  EXPECT_EQ(card.fn, "ليلى بن علي");
  EXPECT_EQ(card.tel, (std::vector<TypedValue>{{{"CELL"}, "+213 550 12 34 56"},
                                               {{"HOME", "VOICE"}, "021 00 00 00"}}));
  EXPECT_EQ(card.email, (std::vector<TypedValue>{{{"INTERNET"}, "layla@example.dz"}}));
  EXPECT_EQ(card.url, "https://example.dz/ليلى");
  // Empty parts keep their places: splitting at the six semicolons gives seven strings, with
  // "31000" the sixth, so dropping the blanks would shift the postal code.
  EXPECT_EQ(card.adr, (std::vector<std::string>{"", "", "شارع العربي بن مهيدي 12", "وهران", "",
                                                "31000", "الجزائر"}));
  EXPECT_EQ(card.note, "صديقة من الجامعة\nتحب القهوة, والشاي");

  // readBack hands out parsed fields, while getItem gives the item as text, so this checks that
  // the FN line is still there as sent, its CRLF included.
  const std::optional<std::string> item = server.getItem("layla-1.vcf");
  ASSERT_TRUE(item.has_value());
  EXPECT_NE(item->find("FN:ليلى بن علي\r\n"), std::string::npos) << *item;
}

TEST(RadicaleServer, LetsInItsUserWithHisPasswordAlone) {
  RadicaleServer server;
  struct Row {
    const char* what;
    std::string user, password;
    int status;
  };
  // The third row sends what follows the last hyphen of the password. It relies on there being
  // one: without it rfind gives npos, npos + 1 wraps to 0, and the whole password would be sent
  // and let in.
  const Row rows[] = {
      {"the user and his password", server.user(), server.password(), 207},
      {"a wrong password", server.user(), server.password() + "x", 401},
      {"the password without its Arabic", server.user(),
       server.password().substr(server.password().rfind('-') + 1), 401},
      {"another user", "karim", server.password(), 401},
      {"no credentials", "", "", 401},
  };
  for (const Row& row : rows)
    EXPECT_EQ(server.propfindStatus(row.user, row.password), row.status) << row.what;
}

TEST(RadicaleServer, DeletesAnItemAndHasNoneOfThatNameAfterwards) {
  RadicaleServer server;
  ASSERT_EQ(server.putVCard("a.vcf", vcardOf("a", "أحمد")), 201);
  ASSERT_EQ(server.putVCard("b.vcf", vcardOf("b", "بشرى")), 201);
  EXPECT_EQ(namesOn(server), (std::vector<std::string>{"أحمد", "بشرى"}));

  EXPECT_EQ(server.deleteItem("a.vcf"), 200);
  EXPECT_EQ(namesOn(server), (std::vector<std::string>{"بشرى"}));
  EXPECT_EQ(server.getItem("a.vcf"), std::nullopt);
  EXPECT_EQ(server.deleteItem("a.vcf"), 404);
}

TEST(RadicaleServer, ServersSideBySideEachKeepTheirOwnCards) {
  // Both run at the same time, so a shared port or folder would show at once, and a shared store
  // would put both names into each list below.
  RadicaleServer first, second;
  EXPECT_NE(first.port(), second.port());
  EXPECT_NE(first.folder(), second.folder());
  ASSERT_EQ(first.putVCard("a.vcf", vcardOf("a", "أحمد")), 201);
  ASSERT_EQ(second.putVCard("b.vcf", vcardOf("b", "بشرى")), 201);
  EXPECT_EQ(namesOn(first), (std::vector<std::string>{"أحمد"}));
  EXPECT_EQ(namesOn(second), (std::vector<std::string>{"بشرى"}));
}

TEST(RadicaleServer, StoppedFromAnotherThreadItRefusesConnectionsAndLeavesNoFolder) {
  std::string folder;
  {
    RadicaleServer server;
    // Kept outside the block because the folder is looked for once more after the server object is
    // gone.
    folder = server.folder();
    // A connection accepted first shows that the later refusal comes from stop, not from a port
    // that never listened.
    ASSERT_EQ(connectionError(server.port()), 0);
    std::thread stopper([&server] { server.stop(); });
    stopper.join();
    EXPECT_EQ(connectionError(server.port()), ECONNREFUSED);
    EXPECT_EQ(server.putVCard("a.vcf", vcardOf("a", "أحمد")), 0);
    // Stopping again after the other thread has done so must do no harm. The folder outlasts both
    // calls and goes only when the object is destroyed at the end of the block.
    server.stop();
    EXPECT_TRUE(std::filesystem::exists(folder));
  }
  EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
}  // namespace vardelo::test
