/*
 * Carries the tool's messages to standard error and its data to standard output. Messages go out
 * at once through complain or gathered through Complaints, while data goes through the single
 * StandardOutput, which records the file's size and offset on first use so that takeBack can
 * restore them.
 */
#include "cli/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "system/descriptor_io.h"
#include "system/file_host.h"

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
  // Lines leave once 65536 bytes are held, else at flush or destruction; call flush before
  // complain to keep the order.
  if (held_.size() >= kBlock) flush();
}

void Complaints::flush() {
  std::fwrite(held_.data(), 1, held_.size(), stderr);
  std::fflush(stderr);
  held_.clear();
}

StandardOutput::StandardOutput() {
  FileHost& host = fileHost();
  if (host.fstat(STDOUT_FILENO, &file_) != 0 || !S_ISREG(file_.st_mode)) return;
  const int flags = host.fcntl(STDOUT_FILENO, F_GETFL, 0);
  offsetBefore_ = host.lseek(STDOUT_FILENO, 0, SEEK_CUR);
  appends_ = flags >= 0 && (flags & O_APPEND) != 0;
  // The run only adds when it appends or starts at or past the end; at offset 10 of a 50 byte file
  // it would overwrite, which truncating cannot undo.
  addsOnly_ = flags >= 0 && (appends_ || (offsetBefore_ >= 0 && offsetBefore_ >= file_.st_size));
}

Status StandardOutput::write(std::string_view data) {
  const size_t done = writeAll(STDOUT_FILENO, data);
  // Counted even when the write falls short, so takeBack knows that something went out.
  written_ += done;
  if (done == data.size()) return Status::success();
  return Status::systemError(errno).after("cannot write the standard output: ");
}

bool StandardOutput::isFile(const struct stat& info) const {
  return S_ISREG(file_.st_mode) && info.st_dev == file_.st_dev && info.st_ino == file_.st_ino;
}

bool StandardOutput::takeBack() {
  if (written_ == 0) return true;
  FileHost& host = fileHost();
  if (!addsOnly_ || host.ftruncate(STDOUT_FILENO, file_.st_size) != 0) return false;
  // Truncating does not move the offset; with O_APPEND that does not matter, as each write goes to
  // the end.
  if (!appends_ && host.lseek(STDOUT_FILENO, offsetBefore_, SEEK_SET) != offsetBefore_)
    return false;
  written_ = 0;
  return true;
}

StandardOutput& standardOutput() {
  static StandardOutput output;
  return output;
}

Status writeStandardOutput(std::string_view data) { return standardOutput().write(data); }

std::string& appendHarmless(std::string& out, std::string_view text) {
  const size_t start = out.size();
  out.append(text);
  // Only the new part is changed: "a\nb" is added as "a?b". The cast keeps bytes from 0x80 up,
  // negative where char is signed, from counting as control characters.
  for (size_t at = start; at < out.size(); ++at)
    if (static_cast<unsigned char>(out[at]) < 0x20 || out[at] == '\x7F') out[at] = '?';
  return out;
}

}  // namespace vardelo::cli
