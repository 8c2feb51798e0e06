// vardelo-cards sync as a script runs it: what it takes, what it says, how it ends, against a
// real CardDAV server (Radicale on the loopback).
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/cli/cli_fixture.h"
#include "tests/support/radicale_server.h"

namespace vardelo {
namespace {

TEST_F(CliTest, SyncTakesACardFileAndAnAddress) {
  struct Row {
    std::vector<std::string> args;
    std::string input;
    std::string said;
  };
  const Row rows[] = {
      {{"sync", path("a.hat")}, "", "sync takes FILE and URL"},
      {{"sync", path("a.hat"), "ftp://h/c/"}, "", "URL must begin with https://"},
      {{"sync", "-", "https://h/c/"}, "", "writes FILE, which cannot be the standard input"},
      {{"sync", path("a.hat"), "https://h/c/", "--user"}, "", "unknown option or missing value"},
      {{"sync", path("a.hat"), "https://h/c/", "--password-stdin", "--password-stdin"},
       "",
       "--password-stdin is given twice"},
      {{"dump", path("a.hat"), "--user", "layla"}, "", "dump takes no --user"},
      // No secret store and no terminal: a script must say where the password is.
      {{"sync", path("a.hat"), "https://h/c/", "--user", "layla"},
       "sesame\n",
       "give it with --password-stdin"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.back());
    const Outcome outcome = run(row.args, row.input);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find(row.said), std::string::npos) << outcome.err;
    EXPECT_FALSE(test::fileExists(path("a.hat")));
  }
}

class CliSyncTest : public CliTest {
 protected:
  Outcome sync(const std::string& password) {
    return run({"sync", path("a.hat"), server.addressBookUrl(), "--user", server.user(),
                "--password-stdin"},
               password + "\n");
  }
  test::RadicaleServer server;
};

TEST_F(CliSyncTest, SyncReportsWhatWentWhereAndEndsByIt) {
  ASSERT_EQ(run({"build", path("a.hat")},
                R"([{"name":"أحمد","mobile":"0661"},{"name":"Layla","email1":"l@example.org"}])")
                .status,
            0);
  Outcome outcome = sync(server.password());
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "vardelo-cards: sent 2, received 0, merged 0\n");
  EXPECT_EQ(server.readBack().size(), 2u);
  // Nowhere in the settings folder is the password kept.
  for (const auto& entry : std::filesystem::directory_iterator(home_.settingsFolder()))
    EXPECT_EQ(test::readBytes(entry.path()).find(server.password()), std::string::npos);

  // Two vCards of one name on the server: the second is left out, and the status says so.
  const std::string twin =
      "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:t\r\nFN:Layla\r\nN:;Layla;;;\r\nTEL:1\r\nEND:VCARD\r\n";
  ASSERT_EQ(server.putVCard("twin.vcf", twin), 201);
  outcome = sync(server.password());
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(
      outcome.err.find("card \"Layla\" is left out: another card of the server has that name"),
      std::string::npos)
      << outcome.err;
}

TEST_F(CliSyncTest, AFailureLeavesTheCardFileAsItWas) {
  ASSERT_EQ(run({"build", path("a.hat")}, R"([{"name":"Layla"}])").status, 0);
  const std::string before = test::readBytes(path("a.hat"));
  Outcome outcome = sync("not-the-password");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("the server refused the user name or password; " + path("a.hat") +
                             " is left as it was"),
            std::string::npos)
      << outcome.err;
  EXPECT_EQ(outcome.err.find("not-the-password"), std::string::npos);
  server.stop();
  outcome = sync(server.password());
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("cannot sync"), std::string::npos) << outcome.err;
  EXPECT_EQ(test::readBytes(path("a.hat")), before);
}

}  // namespace
}  // namespace vardelo
