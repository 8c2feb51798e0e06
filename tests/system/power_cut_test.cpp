// The power goes at each step of each writer of people's data in turn, on a disk that keeps
// nothing without its fsync: the target then holds the whole old file or the whole new one,
// and the new one once the write has said it succeeded. The card file (writeCardFile), the
// recovery file, the settings files and the help page are written by AtomicFileWriter::commit
// with no file call of their own, so its rows stand for them; files::copy makes the backup.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "system/file_system.h"
#include "system/text_file.h"
#include "tests/support/failing_file_host.h"
#include "tests/support/headless.h"
#include "tests/support/power_cut_file_host.h"

namespace vardelo {
namespace {

const std::string kOld = "old version\r\n";
const std::string kNew = "the new version, longer than the old one\r\n";

// One writer: puts kNew at target; the source, in the same folder, holds kNew.
struct Writer {
  const char* what;
  Status (*write)(const std::string& source, const std::string& target);
};

const Writer kWriters[] = {
    {"AtomicFileWriter::commit",
     [](const std::string&, const std::string& target) {
       AtomicFileWriter writer(ansi(target));
       writer.write(kNew);
       return writer.commit();
     }},
    {"files::copy",
     [](const std::string& source, const std::string& target) {
       return files::copy(ansi(source), ansi(target));
     }},
};

struct Case {
  const Writer& writer;
  bool oldFile;
  bool unnamed;  // the new file made without a name, or as where that cannot be done
};

// What the disk holds after the cut.
struct Outcome {
  int calls;  // the calls of the write, up to the one the power went at
  bool succeeded;
  std::optional<std::string> target;  // empty when there is no file
  std::string source;
};

// Writes with the power going right after the call cutAfter, or after the whole write when
// it is 0.
Outcome writeAndCut(const Case& c, int cutAfter) {
  test::TemporaryHome home;
  const std::string folder = home.root() + "/files";
  std::filesystem::create_directory(folder);
  const std::string source = folder + "/cards.hat", target = folder + "/target.hat";
  test::writeBytes(source, kNew);
  if (c.oldFile) test::writeBytes(target, kOld);
  test::PowerCutFileHost host(folder);
  if (!c.unnamed) host.refuseUnnamedFiles();
  host.cutAfterCall(cutAfter);
  Outcome outcome{};
  {
    const test::FileHostScope scope(host);
    outcome.succeeded = c.writer.write(source, target).ok();
  }
  host.cut();
  outcome.calls = host.calls();
  if (test::fileExists(target)) outcome.target = test::readBytes(target);
  outcome.source = test::readBytes(source);
  return outcome;
}

TEST(PowerCut, AtEveryStepOfEveryWriteTheTargetHoldsTheOldFileOrTheNewOne) {
  for (const Writer& writer : kWriters) {
    for (const bool oldFile : {true, false}) {
      for (const bool unnamed : {true, false}) {
        const Case c{writer, oldFile, unnamed};
        SCOPED_TRACE(std::string(writer.what) + (oldFile ? ", over an old file" : ", new file") +
                     (unnamed ? ", written unnamed" : ", written under a hidden name"));
        const std::optional<std::string> old = oldFile ? std::optional(kOld) : std::nullopt;
        const Outcome whole = writeAndCut(c, 0);
        ASSERT_TRUE(whole.succeeded);
        EXPECT_EQ(whole.target, kNew) << "the power went after the write succeeded";
        for (int k = 1; k <= whole.calls; ++k) {
          SCOPED_TRACE("the power went after call " + std::to_string(k) + " of " +
                       std::to_string(whole.calls));
          const Outcome cut = writeAndCut(c, k);
          if (cut.succeeded)
            EXPECT_EQ(cut.target, kNew);
          else
            EXPECT_TRUE(cut.target == old || cut.target == kNew)
                << "the target holds " << (cut.target ? '"' + *cut.target + '"' : "no file");
          EXPECT_EQ(cut.source, kNew);
        }
      }
    }
  }
}

}  // namespace
}  // namespace vardelo
