#include "cli/standard_streams.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vardelo::cli {

namespace {

constexpr std::string_view kToolName = "vardelo-cards: ";

}  // namespace

void complain(const std::string& message) {
  std::fprintf(stderr, "%.*s%s\n", static_cast<int>(kToolName.size()), kToolName.data(),
               message.c_str());
}

Complaints::~Complaints() { flush(); }

void Complaints::add(const std::string& message) {
  constexpr size_t kBlock = 64 * 1024;
  held_.append(kToolName).append(message).append(1, '\n');
  if (held_.size() >= kBlock) flush();
}

void Complaints::flush() {
  std::fwrite(held_.data(), 1, held_.size(), stderr);
  std::fflush(stderr);
  held_.clear();
}

Status readAll(std::FILE* stream, std::string& data) {
  data.clear();
  char chunk[1 << 16];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, stream)) > 0) data.append(chunk, n);
  if (std::ferror(stream)) return Status::failure(std::strerror(errno));
  return Status::success();
}

Status writeStandardOutput(std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Status::failure("cannot write the standard output");
    data.remove_prefix(static_cast<size_t>(n));
  }
  return Status::success();
}

}  // namespace vardelo::cli
