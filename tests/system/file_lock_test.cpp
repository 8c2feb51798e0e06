#include "system/file_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "tests/support/headless.h"
#include "tests/support/status.h"

namespace vardelo {
namespace {

using namespace std::chrono_literals;
using test::readBytes;
using test::writeBytes;

class FileLockTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return home_.root() + "/" + name; }
  test::TemporaryHome home_;
};

// One holder at a time: a second writer waits for the first to let go, or gives up with
// a reason once its patience is spent.
TEST_F(FileLockTest, OneHolderAtATime) {
  const AnsiText cards = ansi(path("amis.hat"));
  FileLock first, second;
  ASSERT_TRUE(test::succeeded(first.take(cards)));
  EXPECT_TRUE(std::filesystem::is_regular_file(path(".amis.hat.lock")));
  EXPECT_FALSE(std::filesystem::exists(toUtf8(cards)));  // the lock does not make the file
  const Status busy = second.take(cards, 50ms);
  EXPECT_EQ(busy.reason(), "Another program is writing the file");
  EXPECT_EQ(busy.kind(), Failure::Busy);

  std::thread letGo([&] {
    std::this_thread::sleep_for(100ms);
    first.release();
  });
  EXPECT_TRUE(test::succeeded(second.take(cards, 5s)));
  letGo.join();
  // Another file of the folder has a lock of its own.
  FileLock other;
  EXPECT_TRUE(test::succeeded(other.take(ansi(path("b.hat")), 0ms)));
}

// Something planted where the lock file goes is never followed nor written.
TEST_F(FileLockTest, APlantedLockFileIsRefused) {
  writeBytes(path("victim"), "keep");
  std::filesystem::create_symlink(path("victim"), path(".amis.hat.lock"));
  std::filesystem::create_directory(path(".b.hat.lock"));
  FileLock lock;
  const Status throughLink = lock.take(ansi(path("amis.hat")), 0ms);
  EXPECT_EQ(throughLink.reason(), "The lock file is a link");
  EXPECT_EQ(throughLink.kind(), Failure::UnusableLock);
  EXPECT_EQ(lock.take(ansi(path("b.hat")), 0ms).kind(), Failure::UnusableLock);
  EXPECT_EQ(readBytes(path("victim")), "keep");
  const Status noFolder = lock.take(ansi(path("missing/amis.hat")), 0ms);
  EXPECT_EQ(noFolder.reason(), "No such file or directory");
  EXPECT_EQ(noFolder.error(), ENOENT);
}

}  // namespace
}  // namespace vardelo
