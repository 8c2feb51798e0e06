#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "card/card.h"
#include "card/card_file.h"
#include "system/file_lock.h"
#include "tests/cli/cli_fixture.h"
#include "tests/support/headless.h"
#include "tests/support/status.h"
#include "text/ansi_text.h"

namespace vardelo {
namespace {

using test::readBytes;
using test::writeBytes;

const std::string kSample = SOURCE_DIR "/resources/sample/contacts.hat";

// Cards whose texts need escaping, folding and quoting: every character that a format takes
// apart, lines that end in the middle of a two- and a three-octet character, empty fields, a
// second phone and e-mail whose first ones are empty.
const char* const kHardCards =
    R"([{"name": "Semi; colon, and \\ back", "info": "one\r\ntwo\r\n\r\nfour, \"q\" ; \\",)"
    R"( "mobile": "+213 (0) 550", "phone1": "021", "phone2": "second", "fax": "f",)"
    R"( "email1": "a@b.dz", "email2": "c@d.dz", "web": "http://x.dz/a,b;c\\d",)"
    R"( "address": "rue 1, bloc B; \"2\"\r\nOran ^ caret"},)"
    R"( {"name": "طويل جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا",)"
    R"( "info": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaé€",)"
    R"( "address": "€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€"},)"
    R"( {"name": "Second ones", "info": "C:\\new\\dir", "phone2": "0661", "email2": "e@f.dz",)"
    R"( "web": "https://example.dz/list;page=2?a=1,2", "address": "C:\\new\\dir\r\nsecond"},)"
    R"( {"name": "Only a name"}])";

// The hard cards with their backslashes made slashes, for vCard 2.1, which has no escape for a
// backslash: some readers (ez-vcard, vobject) take one as an escape all the same.
std::string withoutBackslashes(std::string json) {
  for (size_t at = 0; (at = json.find("\\\\", at)) != std::string::npos;) json.replace(at, 2, "/");
  return json;
}

const std::vector<std::string> kVCardFormats = {"vcard", "vcard3", "vcard21"};

QJsonArray jsonArray(const std::string& text) {
  return QJsonDocument::fromJson(QByteArray::fromStdString(text)).array();
}

std::string compact(const QJsonArray& array) {
  return QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString();
}

// What CSV export begins with: a byte order mark and the columns named as a person reads them.
const std::string kCsvHead =
    "\xEF\xBB\xBF"
    "الاسم,معلومات عامة,الجوال,الهاتف 1,الهاتف 2,الفاكس,البريد 1,البريد 2,الموقع,العنوان\r\n";

class InterchangeTest : public CliTest {
 protected:
  // A card file of these cards.
  std::string cardFile(const std::string& name, const std::string& json) {
    const Outcome build = run({"build", path(name)}, json);
    EXPECT_EQ(build.status, 0) << build.err;
    return path(name);
  }
  std::string hardCards() { return cardFile("hard.hat", kHardCards); }

  std::string dumpOf(const std::string& file) {
    const Outcome dump = run({"dump", file});
    EXPECT_EQ(dump.status, 0) << dump.err;
    return dump.out;
  }

  // The cards of exported files as another program's reader gives them, one array a file:
  // Python's (vobject, or the csv module for "csv"), or ez-vcard's for "ez-vcard".
  std::vector<QJsonArray> readBack(const std::string& reader,
                                   const std::vector<std::string>& files) {
    std::vector<std::string> args = files;
    std::string program = "/usr/bin/python3";
    if (reader == "ez-vcard") {
      program = "/usr/bin/java";
      args.insert(args.begin(), {"-cp", "/usr/share/java/ez-vcard.jar:/usr/share/java/vinnie.jar",
                                 SOURCE_DIR "/tests/cli/interchange_fields.java"});
    } else {
      args.insert(args.begin(), {SOURCE_DIR "/tests/cli/interchange_fields.py", reader});
    }
    const Outcome read = runProgram(program, args);
    EXPECT_EQ(read.status, 0) << read.err;
    std::vector<QJsonArray> arrays;
    for (size_t at = 0, end; (end = read.out.find('\n', at)) != std::string::npos; at = end + 1)
      arrays.push_back(jsonArray(read.out.substr(at, end - at)));
    EXPECT_EQ(arrays.size(), files.size()) << read.out;
    arrays.resize(files.size());
    return arrays;
  }

  // Exports a card file in a format, checked to be the same as to standard output.
  std::string exported(const std::string& file, const std::string& format, const std::string& out) {
    const Outcome exported = run({"export", file, "--format", format, "-o", out});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out, "");
    const std::string bytes = readBytes(out);
    EXPECT_EQ(run({"export", file, "--format", format}).out, bytes);
    return bytes;
  }
};

// Every line ends in CR LF; a vCard's lines hold most octets at most and are each UTF-8, so
// that no fold cuts a character.
void expectLines(const std::string& bytes, size_t most) {
  ASSERT_TRUE(bytes.ends_with("\r\n"));
  for (size_t at = 0, end; at < bytes.size(); at = end + 2) {
    end = bytes.find("\r\n", at);
    const std::string_view line = std::string_view(bytes).substr(at, end - at);
    EXPECT_EQ(line.find_first_of(most ? "\r\n" : "\n"), std::string_view::npos) << line;
    if (!most) continue;
    EXPECT_LE(line.size(), most) << line;
    EXPECT_EQ(validUtf8Length(line), line.size()) << line;
  }
}

// The readers of two programs, vobject and ez-vcard, for the vCards (vobject reads 2.1 by the
// rules of 3.0, cutting a text at a comma, and is left out there), and Python's for CSV.
TEST_F(InterchangeTest, OtherProgramsReadBackEveryFieldOfAnExportAsDumpShowsIt) {
  const std::string hard = hardCards();
  const std::string plain = cardFile("plain.hat", withoutBackslashes(kHardCards));
  struct Export {
    std::string file, format;
    std::vector<std::string> readers;
  };
  const Export exports[] = {
      {kSample, "vcard", {"vcard", "ez-vcard"}}, {kSample, "vcard3", {"vcard", "ez-vcard"}},
      {kSample, "vcard21", {"ez-vcard"}},        {kSample, "csv", {"csv"}},
      {hard, "vcard", {"vcard", "ez-vcard"}},    {hard, "vcard3", {"vcard", "ez-vcard"}},
      {plain, "vcard21", {"ez-vcard"}},          {hard, "csv", {"csv"}},
  };
  std::map<std::string, std::vector<std::string>> filesOf;  // by reader
  std::vector<std::string> outs;
  for (size_t i = 0; i < std::size(exports); ++i) {
    const Export& e = exports[i];
    SCOPED_TRACE(e.file + " as " + e.format);
    outs.push_back(path("out" + std::to_string(i)));
    const std::string bytes = exported(e.file, e.format, outs.back());
    expectLines(bytes, e.format == "csv" ? 0 : e.format == "vcard21" ? 76 : 75);
    for (const std::string& reader : e.readers) filesOf[reader].push_back(outs.back());
  }
  std::map<std::string, QJsonArray> read;  // by reader and output
  for (const auto& [reader, files] : filesOf) {
    const std::vector<QJsonArray> arrays = readBack(reader, files);
    for (size_t f = 0; f < files.size(); ++f) read[reader + files[f]] = arrays[f];
  }
  for (size_t i = 0; i < std::size(exports); ++i) {
    const Export& e = exports[i];
    const QJsonArray dumped = jsonArray(dumpOf(e.file));
    ASSERT_FALSE(dumped.isEmpty());
    for (const std::string& reader : e.readers) {
      SCOPED_TRACE(e.file + " as " + e.format + " read by " + reader);
      QJsonArray cards = read[reader + outs[i]];
      for (QJsonValueRef value : cards) {
        if (e.format == "csv") continue;
        // N holds the whole name as the given name; 3.0's LABEL is the address, and 4.0 has
        // none.
        QJsonObject card = value.toObject();
        EXPECT_EQ(card.take("given"), card.value("name"));
        EXPECT_EQ(card.take("family"), QJsonValue(""));
        const bool labelled = e.format == "vcard3" && card.value("address") != QJsonValue("");
        EXPECT_EQ(card.take("label"),
                  labelled ? card.value("address") : QJsonValue(QJsonValue::Undefined));
        value = card;
      }
      EXPECT_EQ(compact(cards), compact(dumped));
    }
  }
}

// Each property as it stands, and none for an empty field. 3.0 and 4.0 escape what a text
// and a component must, 2.1 only ";" in a component, and puts a line break, a character
// outside ASCII or a long line in quoted-printable, with no bare blank at a line's end or
// start; a URL is written as it is.
TEST_F(InterchangeTest, ExportWritesEachFieldAsItsProperty) {
  ASSERT_EQ(
      run({"build", path("cards.hat")},
          R"([{"name": "Ali, B; C", "info": "l1\r\nl2 \\n", "mobile": "1", "phone1": "2",)"
          R"( "phone2": "3", "fax": "4", "email1": "a@b", "email2": "c@d",)"
          R"( "web": "w.dz/a,b;c", "address": "s; \"1\", 2"}, {"name": "X"},)"
          R"( {"name": "مريم", "phone2": "0550", "address": "شارع 1\r\nوهران ",)"
          R"( "info": "abcdefghijklmnopqrstuvwxyzabcd efghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"}])")
          .status,
      0);
  const std::string names = "FN:Ali\\, B; C\r\nN:;Ali\\, B\\; C;;;\r\n";
  const std::string web = "URL:w.dz/a,b;c\r\n";
  const std::string nameOnly = "FN:X\r\nN:;X;;;\r\nEND:VCARD\r\n";
  const std::pair<std::string, std::string> expected[] = {
      {"vcard",
       "BEGIN:VCARD\r\nVERSION:4.0\r\n" + names +
           "TEL;TYPE=cell;X-VARDELO-SLOT=mobile:1\r\nTEL;TYPE=voice;X-VARDELO-SLOT=phone1:2\r\n"
           "TEL;TYPE=voice;X-VARDELO-SLOT=phone2:3\r\nTEL;TYPE=fax;X-VARDELO-SLOT=fax:4\r\n"
           "EMAIL;X-VARDELO-SLOT=email1:a@b\r\nEMAIL;X-VARDELO-SLOT=email2:c@d\r\n" +
           web + "ADR:;;s\\; \"1\"\\, 2;;;;\r\nNOTE:l1\\nl2 \\\\n\r\nEND:VCARD\r\n" +
           "BEGIN:VCARD\r\nVERSION:4.0\r\n" + nameOnly +
           "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:مريم\r\nN:;مريم;;;\r\n"
           "TEL;TYPE=voice;X-VARDELO-SLOT=phone2:0550\r\nADR:;;شارع 1\\nوهران ;;;;\r\n"
           "NOTE:abcdefghijklmnopqrstuvwxyzabcd efghijklmnopqrstuvwxyzabcdefghijklmnopq\r\n"
           " rstuvwxyz\r\nEND:VCARD\r\n"},
      {"vcard3",
       "BEGIN:VCARD\r\nVERSION:3.0\r\n" + names +
           "TEL;TYPE=CELL;X-VARDELO-SLOT=mobile:1\r\nTEL;TYPE=VOICE;X-VARDELO-SLOT=phone1:2\r\n"
           "TEL;TYPE=VOICE;X-VARDELO-SLOT=phone2:3\r\nTEL;TYPE=FAX;X-VARDELO-SLOT=fax:4\r\n"
           "EMAIL;X-VARDELO-SLOT=email1:a@b\r\nEMAIL;X-VARDELO-SLOT=email2:c@d\r\n" +
           web +
           "ADR:;;s\\; \"1\"\\, 2;;;;\r\nLABEL:s; \"1\"\\, 2\r\nNOTE:l1\\nl2 \\\\n\r\n"
           "END:VCARD\r\n" +
           "BEGIN:VCARD\r\nVERSION:3.0\r\n" + nameOnly +
           "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:مريم\r\nN:;مريم;;;\r\n"
           "TEL;TYPE=VOICE;X-VARDELO-SLOT=phone2:0550\r\nADR:;;شارع 1\\nوهران ;;;;\r\n"
           "LABEL:شارع 1\\nوهران \r\n"
           "NOTE:abcdefghijklmnopqrstuvwxyzabcd efghijklmnopqrstuvwxyzabcdefghijklmnopq\r\n"
           " rstuvwxyz\r\nEND:VCARD\r\n"},
      {"vcard21",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Ali, B; C\r\nN:;Ali, B\\; C;;;\r\n"
       "TEL;CELL;X-VARDELO-SLOT=mobile:1\r\nTEL;VOICE;X-VARDELO-SLOT=phone1:2\r\n"
       "TEL;VOICE;X-VARDELO-SLOT=phone2:3\r\nTEL;FAX;X-VARDELO-SLOT=fax:4\r\n"
       "EMAIL;X-VARDELO-SLOT=email1:a@b\r\nEMAIL;X-VARDELO-SLOT=email2:c@d\r\n" +
           web +
           "ADR:;;s\\; \"1\", 2;;;;\r\n"
           "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:l1=0D=0Al2 \\n\r\nEND:VCARD\r\n"
           "BEGIN:VCARD\r\nVERSION:2.1\r\n" +
           nameOnly +
           "BEGIN:VCARD\r\nVERSION:2.1\r\n"
           "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=D9=85=D8=B1=D9=8A=D9=85\r\n"
           "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;=D9=85=D8=B1=D9=8A=D9=85;;;\r\n"
           "TEL;VOICE;X-VARDELO-SLOT=phone2:0550\r\n"
           "ADR;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;=D8=B4=D8=A7=D8=B1=D8=B9 1=\r\n"
           "=0D=0A=D9=88=D9=87=D8=B1=D8=A7=D9=86=20;;;;\r\n"
           "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:abcdefghijklmnopqrstuvwxyzabcd=\r\n"
           "=20efghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz\r\nEND:VCARD\r\n"},
  };
  for (const auto& [format, bytes] : expected) {
    SCOPED_TRACE(format);
    const Outcome exported = run({"export", path("cards.hat"), "--format", format});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out, bytes);
  }
  const Outcome csv = run({"export", path("cards.hat"), "--format", "csv"});
  EXPECT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(
      csv.out,
      kCsvHead +
          "\"Ali, B; C\",\"l1\r\nl2 \\n\",1,2,3,4,a@b,c@d,\"w.dz/a,b;c\",\"s; \"\"1\"\", 2\"\r\n"
          "X,,,,,,,,,\r\n"
          "مريم,abcdefghijklmnopqrstuvwxyzabcd "
          "efghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz,,,0550,,,,,"
          "\"شارع 1\r\nوهران \"\r\n");
  writeBytes(path("empty.hat"), "");
  EXPECT_EQ(run({"export", path("empty.hat"), "--format", "csv"}).out, kCsvHead);
  EXPECT_EQ(run({"export", path("empty.hat"), "--format", "vcard"}).out, "");
}
// A CSV field goes in quotes when it holds a comma, a quote or either half of a line break,
// which a reader would otherwise take as the end of the field or the record.
TEST_F(InterchangeTest, CsvExportQuotesTheFieldsThatNeedIt) {
  struct Row {
    const char* json;  // the info text, as build takes it
    const char* csv;   // the field, as export writes it
  };
  const Row rows[] = {
      {"plain", "plain"},
      {"semi; colon and space", "semi; colon and space"},
      {"a, b", "\"a, b\""},
      {"say \\\"hi\\\"", "\"say \"\"hi\"\"\""},
      {"cr\\ralone", "\"cr\ralone\""},
      {"lf\\nalone", "\"lf\nalone\""},
      {"cr\\r\\nlf", "\"cr\r\nlf\""},
  };
  std::string cards = "[";
  std::string expected = kCsvHead;
  for (size_t i = 0; i < std::size(rows); ++i) {
    const std::string name = "n" + std::to_string(i);
    cards += (i ? ", " : "") + std::string("{\"name\": \"") + name + "\", \"info\": \"" +
             rows[i].json + "\"}";
    expected += name + "," + rows[i].csv + ",,,,,,,,\r\n";
  }
  ASSERT_EQ(run({"build", path("cards.hat")}, cards + "]").status, 0);
  const Outcome exported = run({"export", path("cards.hat"), "--format", "csv"});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out, expected);
}

// An export that cannot be done leaves OUT as it was, the card file above all, and no file
// of its own behind.
TEST_F(InterchangeTest, ExportThatFailsLeavesItsOutputAsItWas) {
  const std::string file = hardCards();
  const std::string cards = readBytes(file);
  writeBytes(path("out"), "before");
  writeBytes(path("locked"), "before");
  std::filesystem::permissions(path("locked"), std::filesystem::perms::owner_read);
  std::filesystem::create_directory(path("folder"));
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"export", path("missing.hat"), "--format", "csv", "-o", path("out")},
       1,
       "cannot read " + path("missing.hat") + ": No such file or directory"},
      {{"export", file, "--format", "vcard", "-o", file},
       1,
       file + " is the card file " + file + " itself, which is left as it was"},
      {{"export", file, "--format", "vcard21", "-o", path("locked")},
       1,
       "cannot write " + path("locked") + ": Permission denied"},
      {{"export", file, "--format", "vcard3", "-o", path("folder")},
       1,
       "cannot write " + path("folder") + ": Is a directory"},
      {{"export", file, "--format", "vcard", "-o", path("missing/out")},
       1,
       "cannot write " + path("missing/out") + ": No such file or directory"},
      {{"export", file, "--format", "vcard", "--header", "google", "-o", path("out")},
       2,
       "--header is for --format csv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[4]);
    const Outcome failed = run(c.args);
    EXPECT_EQ(failed.status, c.status);
    EXPECT_TRUE(failed.err.starts_with("vardelo-cards: " + c.err + "\n")) << failed.err;
  }
  EXPECT_EQ(readBytes(file), cards);
  EXPECT_EQ(readBytes(path("out")), "before");
  EXPECT_EQ(readBytes(path("locked")), "before");
  for (const auto& entry : std::filesystem::directory_iterator(home_.root()))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".vardelo-")) << entry.path();
}

// --header names the header row of a CSV export, and of nothing else.
TEST_F(InterchangeTest, HeaderIsAnOptionOfACsvExport) {
  const std::string file = hardCards();
  const std::pair<std::string, std::string> heads[] = {
      {"arabic", kCsvHead}, {"google", "\xEF\xBB\xBFName,Given Name,Notes,E-mail 1 - Type,"}};
  for (const auto& [header, head] : heads) {
    const Outcome exported = run({"export", file, "--format", "csv", "--header", header});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_TRUE(exported.out.starts_with(head)) << exported.out;
  }
  EXPECT_EQ(run({"export", file, "--format", "csv", "--header", "arabic"}).out,
            run({"export", file, "--format", "csv"}).out);
  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{"export", file, "--format", "csv", "--header", "outlook"}, "--header is arabic or google"},
      {{"import", file, "--format", "csv", "--header", "google"}, "import takes no --header"},
      {{"dump", file, "--header", "arabic"}, "dump takes no --header"},
  };
  for (const auto& [args, err] : refused) {
    const Outcome wrong = run(args);
    EXPECT_EQ(wrong.status, 2);
    EXPECT_TRUE(wrong.err.starts_with("vardelo-cards: " + err + "\n")) << wrong.err;
  }
}

// Every card comes back as it was, its second phone and e-mail in their own fields, the lines
// of its address and a note's backslashes (C:\new) included, 2.1 too, which writes them as
// they are. "google" is CSV with Google Contacts' header.
TEST_F(InterchangeTest, ExportThenImportGivesTheSameCards) {
  const std::string hard = hardCards();
  const std::pair<std::string, std::vector<std::string>> exports[] = {
      {kSample, {"csv", "google", "vcard", "vcard3", "vcard21"}},
      {hard, {"csv", "google", "vcard", "vcard3", "vcard21"}},
  };
  for (const auto& [file, formats] : exports) {
    for (const std::string& format : formats) {
      SCOPED_TRACE(file + " through " + format);
      const bool google = format == "google";
      std::vector<std::string> args = {"export", file,       "--format", google ? "csv" : format,
                                       "-o",     path("out")};
      if (google) args.insert(args.end(), {"--header", "google"});
      ASSERT_EQ(run(args).status, 0);
      std::filesystem::remove(path("new.hat"));
      const std::string read = format == "csv" || google ? "csv" : "vcard";
      const Outcome imported = run({"import", path("new.hat"), "--format", read, path("out")});
      EXPECT_EQ(imported.status, 0) << imported.err;
      EXPECT_EQ(dumpOf(path("new.hat")), dumpOf(file));
    }
  }
}

// The dump of the cards with these JSON objects.
std::string dumpText(const std::vector<std::string>& objects) {
  std::string text = "[";
  for (const std::string& object : objects) text += (text.size() > 1 ? ",\n  " : "\n  ") + object;
  return text + "\n]\n";
}

// The JSON object of dump for a card of these texts, in the order of kCardKeys.
std::string dumpObjectOf(const std::array<std::string, kCardTextCount>& texts) {
  std::string object = "{";
  for (size_t i = 0; i < kCardTextCount; ++i)
    object += std::string(i == 0 ? "" : ", ") + "\"" + std::string(kCardKeys[i]) + "\": \"" +
              texts[i] + "\"";
  return object + "}";
}

std::string dumpObject(const std::string& name, const std::string& info = "",
                       const std::string& mobile = "") {
  return dumpObjectOf({name, info, mobile});
}

// Each contact of a CSV file becomes a card but those that cannot, each named with the
// reason, and those changed on the way; the columns are found by their names, and one of
// no field is kept in the info and said so.
TEST_F(InterchangeTest, ImportAddsEachContactThatCanBeACardAndNamesTheOthers) {
  ASSERT_EQ(run({"build", path("cards.hat")}, R"([{"name": "موجود"}])").status, 0);
  const std::string csv =
      "Mobile,colour, NAME ,info\r\n"
      "0550,x,\"Ali, \"\"the\"\" first\",\"line 1\r\nline 2\"\r\n"
      ",,lone feed,\"a\nb\"\n"
      "0660,,\"Ali, \"\"the\"\" first\",again\r\n"
      ",,漢字,\r\n"
      "1¶2,,Sep,\r\n"
      ",,  ,no name\r\n"
      ",,Wide,,extra\r\n"
      ",,موجود,\r\n"
      "\r\n"
      ",,مريم,\"زميلة\"\r\n";
  writeBytes(path("in.csv"), csv);
  const Outcome imported = run({"import", path("cards.hat"), "--format", "csv", path("in.csv")});
  EXPECT_EQ(imported.status, 1);
  EXPECT_EQ(imported.err,
            "vardelo-cards: " + path("in.csv") +
                ": the column \"colour\" is no field of a card, its values are kept in the "
                "info\n"
                "vardelo-cards: contact 3 \"Ali, \"the\" first\" is left out: another card has "
                "that name\n"
                "vardelo-cards: contact 4 \"漢字\": its name had \"漢字\" replaced\n"
                "vardelo-cards: contact 5 \"Sep\": its mobile had \"¶\" replaced\n"
                "vardelo-cards: contact 7 \"Wide\" is left out: line 10 has 5 fields, the header "
                "row 4\n"
                "vardelo-cards: contact 8 \"موجود\" is left out: another card has that name\n"
                "vardelo-cards: added 6 cards (2 changed) to " +
                path("cards.hat") +
                ", left out 3 contacts (1 with a problem, 2 with a name another card has)\n");
  EXPECT_EQ(dumpOf(path("cards.hat")),
            dumpText({dumpObject("موجود"),
                      dumpObject("Ali, \\\"the\\\" first",
                                 "line 1\\u000d\\u000aline 2\\u000d\\u000acolour: x", "0550"),
                      dumpObject("lone feed", "a\\u000d\\u000ab"), dumpObject("??"),
                      dumpObject("Sep", "", "1 2"), dumpObject("no name", "no name"),
                      dumpObject("مريم", "زميلة")}));
}

// A window saving into the card file holds its lock: the import waits for it to let go,
// then adds its contacts to the file as that save left it.
TEST_F(InterchangeTest, ImportWaitsForAWriterAndKeepsWhatItWrote) {
  ASSERT_EQ(run({"build", path("cards.hat")}, R"([{"name": "موجود"}])").status, 0);
  ASSERT_EQ(run({"build", path("saved.hat")}, R"([{"name": "موجود"}, {"name": "جديد"}])").status,
            0);
  writeBytes(path("in.csv"), "name\r\nمريم\r\n");
  FileLock window;
  ASSERT_TRUE(test::succeeded(window.take(ansi(path("cards.hat")))));
  std::thread save([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::filesystem::rename(path("saved.hat"), path("cards.hat"));
    window.release();
  });
  const Outcome imported = run({"import", path("cards.hat"), "--format", "csv", path("in.csv")});
  save.join();
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(dumpOf(path("cards.hat")),
            dumpText({dumpObject("موجود"), dumpObject("جديد"), dumpObject("مريم")}));
}

// Contacts as phones and mail programs write them: Android's 2.1 in quoted-printable with a
// soft line break, a mail program's 3.0 folded (once inside a character), 4.0 with more numbers
// and addresses of one kind than a card has room for; a name already taken is left out, one
// outside the code page comes in its nearest form.
TEST_F(InterchangeTest, ImportReadsTheVCardsOfPhonesAndMailPrograms) {
  const std::string vcards =
      "BEGIN:VCARD\r\n"
      "VERSION:2.1\r\n"
      "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=D8=A7=D9=84=D8=B3=D8=B9=D8=AF=D9=8A;=D9=85=D8="
      "B1=D9=8A=D9=85;;;\r\n"
      "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=D9=85=D8=B1=D9=8A=D9=85 =D8=A7=D9=84=D8=B3=\r\n"
      "=D8=B9=D8=AF=D9=8A\r\n"
      "TEL;CELL:0550 11 22 33\r\n"
      "TEL;CELL:0661 44 55 66\r\n"
      "TEL;HOME:021 00 11 22\r\n"
      "EMAIL;HOME:mariam@example.org\r\n"
      "END:VCARD\r\n"
      "BEGIN:VCARD\r\n"
      "VERSION:3.0\r\n"
      "N:Lef\xC3\xA8vre;Fran\xC3\xA7ois;;;\r\n"
      "FN:Fran\xC3\xA7ois Lef\xC3\xA8vre\r\n"
      "ORG:Librairie du Port\r\n"
      "TEL;TYPE=CELL:+33 6 11 22 33 44\r\n"
      "TEL;TYPE=WORK,VOICE:+33 4 91 00 00 00\r\n"
      "TEL;TYPE=WORK,FAX:+33 4 91 00 00 01\r\n"
      "EMAIL;TYPE=INTERNET,WORK:francois@example.fr\r\n"
      "item1.URL:https://example.fr/librairie\r\n"
      "ADR;TYPE=WORK:;;12 quai du Port;Marseille;;13002;France\r\n"
      "NOTE:Rencontr\xC3\xA9 au salon du livre\\, Alger 2019.\\nAime la po\xC3\r\n"
      " \xA9sie.\r\n"
      "END:VCARD\r\n"
      "BEGIN:VCARD\r\n"
      "VERSION:4.0\r\n"
      "FN:عمر القاسمي\r\n"
      "TEL;VALUE=uri;TYPE=\"voice,home\":tel:+213-21-00-00-01\r\n"
      "TEL;TYPE=voice:+213 21 00 00 02\r\n"
      "TEL;TYPE=voice:+213 21 00 00 03\r\n"
      "EMAIL:omar@example.dz\r\n"
      "EMAIL;TYPE=work:o.kacimi@example.dz\r\n"
      "EMAIL:omar.k@example.com\r\n"
      "END:VCARD\r\n"
      "BEGIN:VCARD\r\n"
      "VERSION:3.0\r\n"
      "FN:مريم السعدي\r\n"
      "TEL;TYPE=CELL:0770 00 00 00\r\n"
      "END:VCARD\r\n"
      "BEGIN:VCARD\r\n"
      "VERSION:4.0\r\n"
      "FN:\xC5\x81ukasz Nowak\r\n"
      "END:VCARD\r\n";
  writeBytes(path("phone.vcf"), vcards);
  const Outcome imported =
      run({"import", path("cards.hat"), "--format", "vcard", path("phone.vcf")});
  EXPECT_EQ(imported.status, 1);
  EXPECT_EQ(imported.err,
            "vardelo-cards: contact 4 \"مريم السعدي\" is left out: another card has that name\n"
            "vardelo-cards: contact 5 \"\xC5\x81ukasz Nowak\": its name had \"\xC5\x81\" "
            "replaced\n"
            "vardelo-cards: added 4 cards (1 changed) to " +
                path("cards.hat") + ", left out 1 contact (1 with a name another card has)\n");
  EXPECT_EQ(
      dumpOf(path("cards.hat")),
      dumpText({dumpObjectOf({"مريم السعدي", "جوال: 0661 44 55 66", "0550 11 22 33", "021 00 11 22",
                              "", "", "mariam@example.org"}),
                dumpObjectOf({"Fran\xC3\xA7ois Lef\xC3\xA8vre",
                              "Rencontr\xC3\xA9 au salon du livre, Alger 2019.\\u000d\\u000a"
                              "Aime la po\xC3\xA9sie.\\u000d\\u000aمؤسسة: Librairie du Port",
                              "+33 6 11 22 33 44", "+33 4 91 00 00 00", "", "+33 4 91 00 00 01",
                              "francois@example.fr", "", "https://example.fr/librairie",
                              "12 quai du Port, Marseille, 13002, France"}),
                dumpObjectOf({"عمر القاسمي",
                              "هاتف: +213 21 00 00 03\\u000d\\u000aبريد: omar.k@example.com", "",
                              "+213-21-00-00-01", "+213 21 00 00 02", "", "omar@example.dz",
                              "o.kacimi@example.dz"}),
                dumpObject("Lukasz Nowak")}));
}

// Replaces each FILE and IN of a text by the paths of the card file and the input.
std::string withPaths(std::string text, const std::string& file, const std::string& in) {
  for (const auto& [word, path] : {std::pair{"FILE", file}, std::pair{"IN", in}})
    for (size_t at; (at = text.find(word)) != std::string::npos;)
      text.replace(at, std::string(word).size(), path);
  return text;
}

// A vCard 3.0 of these lines.
std::string vcard(const std::string& lines) {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + lines + "END:VCARD\r\n";
}

// Each contact comes in, whatever its file does that a card cannot: the card made of it, and
// each change named on standard error; an input with nothing to take fails.
TEST_F(InterchangeTest, ImportTakesEveryContactAndNamesWhatItChanged) {
  const std::u16string utf16 = u"\uFEFFBEGIN:VCARD\r\nVERSION:3.0\r\nFN:سعيد\r\nEND:VCARD\r\n";
  const struct {
    const char* what;
    const char* format;
    std::string input;
    int status;
    std::string err;  // each line after "vardelo-cards: "
    std::vector<std::string> cards;
  } cases[] = {
      {"lines ending in CR CR LF",
       "vcard",
       "BEGIN:VCARD\r\r\nVERSION:3.0\r\r\nFN:Ali\r\r\nTEL;TYPE=CELL:0550\r\r\nEND:VCARD\r\r\n",
       0,
       "added 1 card to FILE\n",
       {dumpObject("Ali", "", "0550")}},
      {"UTF-16",
       "vcard",
       std::string(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2),
       0,
       "added 1 card to FILE\n",
       {dumpObject("سعيد")}},
      {"Arabic-Indic digits in a number",
       "vcard",
       vcard("FN:Ali\r\nTEL;TYPE=CELL:٠٥٥٠ ١٢\r\n"),
       0,
       "contact 1 \"Ali\": its mobile had \"٠٥١٢\" replaced\n"
       "added 1 card (1 changed) to FILE\n",
       {dumpObject("Ali", "", "0550 12")}},
      {"a Persian yeh in the name",
       "vcard",
       vcard("FN:علی\r\n"),
       0,
       "contact 1 \"علی\": its name had \"ی\" replaced\n"
       "added 1 card (1 changed) to FILE\n",
       {dumpObject("علي")}},
      {"an emoji in the note",
       "vcard",
       vcard("FN:Ali\r\nNOTE:Hi 😀\r\n"),
       0,
       "contact 1 \"Ali\": its info had \"😀\" replaced\n"
       "added 1 card (1 changed) to FILE\n",
       {dumpObject("Ali", "Hi ?")}},
      {"a company, with no name but its own",
       "vcard",
       vcard("ORG:Librairie du Port\r\nTEL;TYPE=CELL:021\r\n"),
       0,
       "added 1 card to FILE\n",
       {dumpObject("Librairie du Port", "مؤسسة: Librairie du Port", "021")}},
      {"an e-mail address alone",
       "vcard",
       vcard("EMAIL:a@b.dz\r\n"),
       0,
       "added 1 card to FILE\n",
       {dumpObjectOf({"a@b.dz", "", "", "", "", "", "a@b.dz"})}},
      {"an empty vCard among others",
       "vcard",
       vcard("") + vcard("FN:Ali\r\n"),
       1,
       "contact 1 is left out: it is empty\n"
       "added 1 card to FILE, left out 1 contact (1 empty)\n",
       {dumpObject("Ali")}},
      {"a line feed in a name among others",
       "csv",
       "name,mobile\r\n\"Ali\nBaba\",1\r\nOmar,2\r\n",
       0,
       "contact 1 \"Ali?Baba\": its name had a line break, made a blank\n"
       "added 2 cards (1 changed) to FILE\n",
       {dumpObject("Ali Baba", "", "1"), dumpObject("Omar", "", "2")}},
      {"8-bit text of no character set",
       "vcard",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:M\xFCller\r\nEND:VCARD\r\n",
       0,
       "IN: no character set named: read as ISO-8859-1, a guess\n"
       "added 1 card to FILE\n",
       {dumpObject("Müller")}},
      {"a byte of no character in a note",
       "vcard",
       vcard("FN:Ali\r\nNOTE;CHARSET=UTF-8:a \xFF b\r\n"),
       0,
       "contact 1 \"Ali\": its note could not be decoded and was read with replacement "
       "characters\n"
       "added 1 card (1 changed) to FILE\n",
       {dumpObject("Ali", "a ? b")}},
      {"a name too long, and a note longer than the info holds",
       "vcard",
       vcard("FN:" + std::string(60, 'x') + "\r\nNOTE:" + std::string(520, 'n') + "\r\n"),
       0,
       "contact 1 \"" + std::string(60, 'x') +
           "\": its name was too long for its field, kept whole in the info; the info could "
           "not hold \"" +
           std::string(20, 'n') + "??الاسم: " + std::string(11, 'x') +
           "…\", cut\n"
           "added 1 card (1 changed) to FILE\n",
       {dumpObject(std::string(50, 'x'), std::string(500, 'n'))}},
      {"a column named twice",
       "csv",
       "name,mobile,Mobile\r\nAli,1,2\r\n",
       0,
       "IN: the column \"Mobile\" comes again, its values there are kept in the info\n"
       "added 1 card to FILE\n",
       {dumpObject("Ali", "Mobile: 2", "1")}},
      {"no vCard", "vcard", "name,mobile\r\nAli,0550\r\n", 1, "IN: it holds no vCard\n", {}},
      {"an empty file", "vcard", "", 1, "IN: it holds no vCard\n", {}},
      {"a CSV header alone",
       "csv",
       "name,mobile\r\n",
       1,
       "IN: no contact follows the header row\n",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path("cards.hat"));
    writeBytes(path("in"), c.input);
    const Outcome imported = run({"import", path("cards.hat"), "--format", c.format, path("in")});
    EXPECT_EQ(imported.status, c.status);
    std::string err;
    for (size_t at = 0, end; (end = c.err.find('\n', at)) != std::string::npos; at = end + 1)
      err += "vardelo-cards: " + c.err.substr(at, end + 1 - at);
    EXPECT_EQ(imported.err, withPaths(err, path("cards.hat"), path("in")));
    if (c.cards.empty())
      EXPECT_FALSE(std::filesystem::exists(path("cards.hat")));
    else
      EXPECT_EQ(dumpOf(path("cards.hat")), dumpText(c.cards));
  }
}

// Standard input is taken alike from a file and from a pipe.
TEST_F(InterchangeTest, ImportTakesStandardInputFromAFileOrAPipe) {
  const std::string csv = "name,mobile\r\nAli,0550\r\nOmar,0660\r\n";
  const Outcome fromFile = run({"import", path("file.hat"), "--format", "csv"}, csv);
  EXPECT_EQ(fromFile.status, 0) << fromFile.err;
  writeBytes(path("in.csv"), csv);
  const Outcome fromPipe =
      runProgram("/bin/sh", {"-c", "cat \"$1\" | \"$2\" import \"$3\" --format csv", "sh",
                             path("in.csv"), VARDELO_CARDS, path("pipe.hat")});
  EXPECT_EQ(fromPipe.status, 0) << fromPipe.err;
  EXPECT_EQ(dumpOf(path("file.hat")),
            dumpText({dumpObject("Ali", "", "0550"), dumpObject("Omar", "", "0660")}));
  EXPECT_EQ(dumpOf(path("pipe.hat")), dumpOf(path("file.hat")));
}

// A large input is read in pieces side by side: its cards still come in the order of the
// file, and those named are named with their place in it.
TEST_F(InterchangeTest, ImportOfALargeFileKeepsTheOrderOfItsContacts) {
  constexpr int kContacts = 9000;
  const auto nameOf = [](int i) {
    return i == 4500 ? "عضو 7" : i == 5200 ? "\xC5\x81ukasz" : "عضو " + std::to_string(i);
  };
  std::string vcards, csv = "name,info\r\n";
  const std::string note(300, 'n');
  for (int i = 0; i < kContacts; ++i) {
    vcards +=
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + nameOf(i) + "\r\nNOTE:" + note + "\r\nEND:VCARD\r\n";
    csv += nameOf(i) + "," + note + "\r\n";
  }
  std::vector<std::string> kept;
  for (int i = 0; i < kContacts; ++i)
    if (i != 4500) kept.push_back(i == 5200 ? "Lukasz" : nameOf(i));
  for (const auto& [format, input] : {std::pair{"vcard", vcards}, std::pair{"csv", csv}}) {
    SCOPED_TRACE(format);
    std::filesystem::remove(path("cards.hat"));
    writeBytes(path("in"), input);
    const Outcome imported = run({"import", path("cards.hat"), "--format", format, path("in")});
    EXPECT_EQ(imported.status, 1);
    EXPECT_EQ(imported.err,
              "vardelo-cards: contact 4501 \"عضو 7\" is left out: another card has that name\n"
              "vardelo-cards: contact 5201 \"\xC5\x81ukasz\": its name had \"\xC5\x81\" replaced\n"
              "vardelo-cards: added 8999 cards (1 changed) to " +
                  path("cards.hat") + ", left out 1 contact (1 with a name another card has)\n");
    const QJsonArray cards = jsonArray(dumpOf(path("cards.hat")));
    ASSERT_EQ(cards.size(), static_cast<qsizetype>(kept.size()));
    for (size_t i = 0; i < kept.size(); ++i) {
      const QJsonObject card = cards[static_cast<qsizetype>(i)].toObject();
      ASSERT_EQ(card["name"].toString().toStdString(), kept[i]) << i;
      ASSERT_EQ(card["info"].toString().toStdString(), note) << i;
    }
  }
}

// When nothing is added, the card file is neither written nor made.
TEST_F(InterchangeTest, ImportThatAddsNothingLeavesTheCardFileAsItWas) {
  ASSERT_EQ(run({"build", path("cards.hat")}, R"([{"name": "Ali"}])").status, 0);
  const std::string before = readBytes(path("cards.hat"));
  const struct {
    std::string file, csv;
    int status;
    std::string err;
  } cases[] = {
      {"cards.hat", "name\r\nAli\r\n", 1,
       "vardelo-cards: contact 1 \"Ali\" is left out: another card has that name\n"
       "vardelo-cards: added 0 cards, left out 1 contact (1 with a name another card has); " +
           path("cards.hat") + " is left as it was\n"},
      {"new.hat", "name,web\r\n", 1,
       "vardelo-cards: the standard input: no contact follows the header row\n"},
      {"new.hat", "Vorname\r\nx\r\n", 1,
       "vardelo-cards: the standard input: the header row names no column of a contact that "
       "this program knows\n"},
      {"new.hat", "name\r\n\"Ali\r\n", 1,
       "vardelo-cards: the standard input: the quoted field that begins on line 2 has no "
       "closing quote\n"},
      {"new.hat", "name\r\n\"A\"x\r\n", 1,
       "vardelo-cards: the standard input: line 2: a quoted field is followed by \"x\" instead "
       "of a separator or the end of the line\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.csv);
    const Outcome imported = run({"import", path(c.file), "--format", "csv"}, c.csv);
    EXPECT_EQ(imported.status, c.status);
    EXPECT_EQ(imported.err, c.err);
    EXPECT_EQ(readBytes(path("cards.hat")), before);
    EXPECT_FALSE(std::filesystem::exists(path("new.hat")));
  }
}

// A card file holds at most 32767 cards; with no terminal to show it on, a long run shows no
// progress.
TEST_F(InterchangeTest, ImportStopsAtTheMostCardsAFileHolds) {
  std::vector<AnsiText> titles, bodies(32765, codeur(kDeliveredKey, ansi("¶¶¶¶¶¶¶¶¶")));
  for (int i = 0; i < 32765; ++i)
    titles.push_back(codeur(kDeliveredKey, ansi("c" + std::to_string(i))));
  ASSERT_TRUE(test::succeeded(writeCardFile(ansi(path("cards.hat")), titles, bodies)));
  std::string csv = "name\r\n";
  for (int i = 0; i < 2000; ++i) csv += "c" + std::to_string(i) + "\r\n";
  csv += "new 1\r\nnew 2\r\nnew 3\r\n";
  const Outcome imported = run({"import", path("cards.hat"), "--format", "csv"}, csv);
  EXPECT_EQ(imported.status, 1);
  const std::string tail =
      "vardelo-cards: contact 2003 \"new 3\" is left out: the card file holds 32767 cards, the "
      "most it can\n"
      "vardelo-cards: added 2 cards to " +
      path("cards.hat") +
      ", left out 2001 contacts (2000 with a name another card has, 1 beyond the most cards a "
      "file holds)\n";
  EXPECT_TRUE(imported.err.ends_with(tail)) << imported.err.substr(imported.err.size() - 400);
  EXPECT_EQ(imported.err.find('\r'), std::string::npos);
  EXPECT_EQ(readCardFile(ansi(path("cards.hat"))).titles.size(), 32767u);
}

}  // namespace
}  // namespace vardelo
