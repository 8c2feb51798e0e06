/*
 * Gives the fuzz targets one folder per process, and reads and writes whole files as bytes. The
 * folder lives in a function-local static made by the first call that needs it, and its destructor
 * removes it at a normal exit, while an abort runs no destructors.
 */
#include "tests/fuzz/scratch_folder.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/fuzz/fuzz_check.h"

namespace vardelo::fuzz {
namespace {

namespace fs = std::filesystem;

// The folder, made with mkdtemp so that no other process writes in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    const char* parents[] = {"/dev/shm", std::getenv("TMPDIR"), "/tmp"};
    for (const char* parent : parents) {
      if (parent == nullptr || ::access(parent, W_OK) != 0) continue;
      // mkdtemp fills in the six X in place, so it needs a writable buffer, and pattern then holds
      // the real path.
      std::string pattern = std::string(parent) + "/vardelo-fuzz-XXXXXX";
      if (::mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern;
        return;
      }
    }
    std::fprintf(stderr, "no scratch folder can be made\n");
    std::abort();
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

const ScratchFolder& folder() {
  static const ScratchFolder scratch;
  return scratch;
}

}  // namespace

std::string scratchPath(std::string_view name) { return (folder().path() / name).string(); }

void writeFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so a write error that shows only then still reaches
  // the check.
  out.close();
  CHECK(out.good());
}

std::string readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  CHECK(in.good());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int scratchEntries() {
  const auto entries = fs::directory_iterator(folder().path());
  return static_cast<int>(std::distance(fs::begin(entries), fs::end(entries)));
}

}  // namespace vardelo::fuzz
