#include "system/descriptor_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "tests/support/failing_file_host.h"
#include "tests/support/headless.h"

namespace vardelo {
namespace {

using test::FileStep;

// Takes at most a few bytes a call, as a pipe or a terminal may, and fails as a
// FailingFileHost does.
class TricklingFileHost : public test::FailingFileHost {
 public:
  static constexpr size_t kMostBytes = 3;
  using FailingFileHost::FailingFileHost;
  ssize_t read(int fd, void* data, size_t size) override {
    return FailingFileHost::read(fd, data, std::min(size, kMostBytes));
  }
  ssize_t pread(int fd, void* data, size_t size, off_t offset) override {
    return FailingFileHost::pread(fd, data, std::min(size, kMostBytes), offset);
  }
  ssize_t write(int fd, const void* data, size_t size) override {
    return FailingFileHost::write(fd, data, std::min(size, kMostBytes));
  }
};

enum class Call { WriteAll, ReadSome, ReadFull, ReadFullAt };

constexpr std::string_view kBytes = "0123456789";
// Where ReadFullAt reads from, and how much.
constexpr off_t kOffset = 4;
constexpr size_t kAtOffset = 4;

// Each call goes on through short transfers and interruptions, and stops at the first
// failure, with its error, having done what the calls before it did.
TEST(DescriptorIoTest, GoesOnThroughShortTransfersAndInterruptionsAndStopsAtAFailure) {
  const struct {
    const char* what;
    Call call;
    FileStep step;
    int nth;  // 0: nothing fails
    int error;
    ssize_t result;
    int errorAfter;     // checked when the call fell short
    std::string bytes;  // in the file after a write; read by a read
  } cases[] = {
      {"write", Call::WriteAll, FileStep::Write, 0, 0, 10, 0, "0123456789"},
      {"write interrupted", Call::WriteAll, FileStep::Write, 2, EINTR, 10, 0, "0123456789"},
      {"write failing", Call::WriteAll, FileStep::Write, 2, EIO, 3, EIO, "012"},
      // Half of the second write, then the disk is full.
      {"disk filling up", Call::WriteAll, FileStep::ShortWrite, 2, 0, 4, ENOSPC, "0123"},
      {"read", Call::ReadSome, FileStep::Read, 0, 0, 3, 0, "012"},
      {"read interrupted", Call::ReadSome, FileStep::Read, 1, EINTR, 3, 0, "012"},
      {"read failing", Call::ReadSome, FileStep::Read, 1, EIO, -1, EIO, ""},
      {"read to the end", Call::ReadFull, FileStep::Read, 0, 0, 10, 0, "0123456789"},
      {"read to the end interrupted", Call::ReadFull, FileStep::Read, 3, EINTR, 10, 0,
       "0123456789"},
      {"read to the end failing", Call::ReadFull, FileStep::Read, 3, EIO, -1, EIO, ""},
      {"read at an offset", Call::ReadFullAt, FileStep::Read, 0, 0, 4, 0, "4567"},
      {"read at an offset interrupted", Call::ReadFullAt, FileStep::Read, 2, EINTR, 4, 0, "4567"},
      {"read at an offset failing", Call::ReadFullAt, FileStep::Read, 2, EIO, -1, EIO, ""},
  };
  const test::TemporaryHome home;
  const std::string file = home.root() + "/file";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool writes = c.call == Call::WriteAll;
    test::writeBytes(file, writes ? "" : std::string(kBytes));
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::string read(2 * kBytes.size(), '\0');
    TricklingFileHost host(c.step, c.nth, c.error);
    ssize_t result = 0;
    {
      const test::FileHostScope scope(host);
      switch (c.call) {
        case Call::WriteAll:
          result = static_cast<ssize_t>(writeAll(fd, kBytes));
          break;
        case Call::ReadSome:
          result = readSome(fd, read.data(), read.size());
          break;
        case Call::ReadFull:
          result = readFull(fd, read.data(), read.size());
          break;
        case Call::ReadFullAt:
          result = readFullAt(fd, read.data(), kAtOffset, kOffset);
          break;
      }
    }
    const int error = errno;
    // A read at an offset leaves the descriptor's own where it was.
    const off_t offset = ::lseek(fd, 0, SEEK_CUR);
    ::close(fd);
    EXPECT_EQ(result, c.result);
    if (c.errorAfter != 0) {
      EXPECT_EQ(error, c.errorAfter);
    }
    EXPECT_EQ(host.struck(), c.nth != 0);
    if (c.call == Call::ReadFullAt) {
      EXPECT_EQ(offset, 0);
    }
    EXPECT_EQ(writes ? test::readBytes(file) : read.substr(0, std::max<ssize_t>(result, 0)),
              c.bytes);
  }
}

}  // namespace
}  // namespace vardelo
