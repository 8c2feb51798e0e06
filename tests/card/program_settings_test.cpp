/*
 * Checks how the settings file is loaded, changed and saved: a test writes its bytes, lets
 * ProgramSettings::load() read them, and compares the values and the bytes on disk afterwards.
 * load() takes no path but finds the file through the home that a TemporaryHome sets up, so that
 * object must exist before the call. A missing file is created with the delivered values, while
 * one that cannot be read gives no values and is left alone.
 */
#include "card/program_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/headless.h"
#include "tests/support/status.h"

namespace vardelo {
namespace {

using test::readBytes;
using test::writeBytes;

// Compared as text: no password is hashed in these tests, so a new salt or cost gives a different
// string and fails them, even for the same password.
const std::string kDeliveredHash =
    "$argon2id$v=19$m=65536,t=2,p=1$gG2djEzcjjR6uKmM8UjE5A$"
    "bRG8JqUoZ2c9DkFhezXIPO1/oBlI8lS34bD70JrdWTI";
// The file is UTF-8, while codecKey() gives AnsiText, hence the ansi() around the expected keys.
const std::string kNewFile = "codec-key=§5\nedit-password=" + kDeliveredHash + "\n";

class ProgramSettingsTest : public ::testing::Test {
 protected:
  std::string confPath() const { return home_.settingsFolder() + "/vardelo.conf"; }
  test::TemporaryHome home_;
};

// Also in a new home, where the settings folder is not there yet.
TEST(ProgramSettingsFile, MissingFileGivesTheDeliveredKeyAndIsWrittenWithIt) {
  for (const bool newHome : {false, true}) {
    SCOPED_TRACE(newHome ? "new home" : "settings folder there");
    test::TemporaryHome home;
    if (newHome) std::filesystem::remove_all(home.root() + "/config");
    const std::string confPath = home.settingsFolder() + "/vardelo.conf";
    const ProgramSettings settings = ProgramSettings::load();
    EXPECT_EQ(toUtf8(settings.path()), confPath);
    EXPECT_TRUE(test::succeeded(settings.status()));
    EXPECT_EQ(settings.codecKey(), ansi("§5"));
    EXPECT_EQ(settings.editPasswordHash(), kDeliveredHash);
    EXPECT_EQ(readBytes(confPath), kNewFile);  // the password's hash, never the password
  }
}

TEST_F(ProgramSettingsTest, SavingKeepsUnknownLinesAndChangesOnlyTheValueSet) {
  // The blanks around codec-key and its value must not hide the setting, and the line without an
  // equals sign must survive the save.
  writeBytes(confPath(),
             "# Vardelo\r\n"
             "password-hash=$argon2id$v=19$x\r\n"
             " codec-key = old key \r\n"
             "\r\n"
             "no equals sign\r\n");
  ProgramSettings settings = ProgramSettings::load();
  EXPECT_EQ(settings.codecKey(), ansi("old key"));
  EXPECT_EQ(settings.value("password-hash"), "$argon2id$v=19$x");
  // The file sets no edit-password, so the delivered hash is given; the save below adds no line
  // for it.
  EXPECT_EQ(settings.editPasswordHash(), kDeliveredHash);
  EXPECT_TRUE(settings.setValue("codec-key", "مفتاح"));
  EXPECT_TRUE(settings.setValue("new-setting", "1"));
  EXPECT_TRUE(test::succeeded(settings.save()));
  // Line ends have become LF, codec-key keeps its place but loses its blanks, and the new key
  // comes last.
  EXPECT_EQ(readBytes(confPath()),
            "# Vardelo\n"
            "password-hash=$argon2id$v=19$x\n"
            "codec-key=مفتاح\n"
            "\n"
            "no equals sign\n"
            "new-setting=1\n");
  EXPECT_EQ(ProgramSettings::load().codecKey(), ansi("مفتاح"));
}

TEST_F(ProgramSettingsTest, CodecKeyIsRefusedWhenTheCodecCannotTakeIt) {
  // nullopt means refused, with no fallback to the delivered key. Of two codec-key lines the later
  // counts, and a key of 255 characters is taken where 256 are refused.
  const std::pair<std::string, std::optional<AnsiText>> cases[] = {
      {"", ansi("§5")},  // no codec-key line: the delivered key
      {"codec-key=K\ncodec-key=later\n", ansi("later")},
      {"codec-key=\n", std::nullopt},
      {"codec-key=鍵\n", std::nullopt},
      {"codec-key=" + std::string(256, 'k') + "\n", std::nullopt},
      {"codec-key=" + std::string(255, 'k') + "\n", AnsiText(255, 'k')},
  };
  for (const auto& [bytes, key] : cases) {
    SCOPED_TRACE(bytes);
    writeBytes(confPath(), bytes);
    EXPECT_EQ(ProgramSettings::load().codecKey(), key);
    // Loading a file that is there does not rewrite it, even when its key is refused.
    EXPECT_EQ(readBytes(confPath()), bytes);
  }
}

// Neither the delivered key nor the delivered password stands in for what the file may set.
TEST(ProgramSettingsFile, FileThatCannotBeReadGivesNoValueAndIsLeftAlone) {
  struct Row {
    const char* what;
    void (*make)(const std::string& path);
  };
  for (const Row& row :
       {Row{"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
        Row{"a link to nothing",
            [](const std::string& p) { std::filesystem::create_symlink(p + ".gone", p); }}}) {
    SCOPED_TRACE(row.what);
    test::TemporaryHome home;
    const std::string confPath = home.settingsFolder() + "/vardelo.conf";
    row.make(confPath);
    const ProgramSettings settings = ProgramSettings::load();
    EXPECT_FALSE(settings.status().reason().empty());
    EXPECT_EQ(settings.codecKey(), std::nullopt);
    EXPECT_EQ(settings.editPasswordHash(), "");
    // is_regular_file() follows links, so this would also notice a file created at the target of
    // the dangling link.
    EXPECT_FALSE(std::filesystem::is_regular_file(confPath));
  }
}

TEST_F(ProgramSettingsTest, ValuesThatWouldNotReadBackAreRefused) {
  ProgramSettings settings = ProgramSettings::load();
  // For example, "a=b" with "v" would make the line a=b=v, which splits at its first equals sign
  // into a and b=v.
  const std::pair<std::string, std::string> refused[] = {
      {"", "v"},     {"#key", "v"},  {"a=b", "v"},          {" key", "v"},
      {"key", " v"}, {"key", "v\t"}, {"key", "two\nlines"}, {"key\r", "v"},
  };
  for (const auto& [key, value] : refused) {
    SCOPED_TRACE(key + "=" + value);
    EXPECT_FALSE(settings.setValue(key, value));
  }
  EXPECT_TRUE(test::succeeded(settings.save()));
  EXPECT_EQ(readBytes(confPath()), kNewFile);
}

// What a file holds reads back the same after a save, whatever its line ends.
TEST_F(ProgramSettingsTest, SavedValuesReadBackAsTheyWereRead) {
  struct Row {
    const char* what;
    std::string bytes;
    std::string codecKey;
  };
  // One CR before the LF belongs to the line end, any other to the value. So "a\r" cannot be saved
  // with a bare LF after it: the line would then end in CR LF and read back as "a".
  const Row rows[] = {
      {"LF", "codec-key=a\n", "a"},
      {"CR LF", "codec-key=a\r\n", "a"},
      {"a CR of its own before CR LF", "codec-key=a\r\r\n", "a\r"},
      {"last line ending in a lone CR", "# x\ncodec-key=a\r", "a\r"},
      {"blanks around, a CR inside", " codec-key = a\rb \n", "a\rb"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    writeBytes(confPath(), row.bytes);
    ProgramSettings first = ProgramSettings::load();
    EXPECT_EQ(first.value("codec-key"), row.codecKey);
    ASSERT_TRUE(test::succeeded(first.save()));
    EXPECT_EQ(ProgramSettings::load().value("codec-key"), row.codecKey);
  }
}

}  // namespace
}  // namespace vardelo
