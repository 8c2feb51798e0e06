#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace vardelo::test {
namespace {

// argv as execv takes it; the strings must outlive the call.
std::vector<char*> argVector(std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  return args;
}

// In a child about to run a program (only calls that are safe after a fork): the signals as
// a new process has them, and no descriptor of the test's but the three standard ones.
void becomeFresh() {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction standard = {};
  standard.sa_handler = SIG_DFL;
  sigaction(SIGTERM, &standard, nullptr);
  sigaction(SIGPIPE, &standard, nullptr);
  close_range(3, ~0U, 0);
}

// Runs the program in the child, or says why it could not.
[[noreturn]] void runInChild(char* const* args) {
  becomeFresh();
  execv(args[0], args);
  static const char kCouldNot[] = "could not run ";
  [[maybe_unused]] ssize_t ignored = write(STDERR_FILENO, kCouldNot, sizeof kCouldNot - 1);
  ignored = write(STDERR_FILENO, args[0], strlen(args[0]));
  _exit(127);
}

int exitStatusOf(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  for (size_t at = 0, end; at <= folders.size(); at = end + 1) {
    end = folders.find(':', at);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(at, end - at);
    if (!folder.starts_with('/')) continue;
    const std::string candidate = folder + "/" + name;
    struct stat node = {};
    if (stat(candidate.c_str(), &node) == 0 && S_ISREG(node.st_mode) &&
        access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return "";
}

Finished runToEnd(const std::vector<std::string>& argv, const std::string& input) {
  std::vector<std::string> owned = argv;
  const std::vector<char*> args = argVector(owned);
  // The input goes through a socket, whose sends can meet a reader that left without raising
  // SIGPIPE in the test.
  int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
  Finished finished;
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0 || pipe2(out, O_CLOEXEC) != 0 ||
      pipe2(err, O_CLOEXEC) != 0) {
    finished.err = strerror(errno);
    for (const int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
      if (fd >= 0) close(fd);
    return finished;
  }
  const pid_t child = fork();
  if (child == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    runInChild(args.data());
  }
  if (child < 0) finished.err = strerror(errno);
  for (const int childs : {in[0], out[1], err[1]}) close(childs);
  // Writes and reads together, so that neither side waits on a full pipe of the other's.
  struct pollfd fds[3] = {{in[1], POLLOUT, 0}, {out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* const gathered[3] = {nullptr, &finished.out, &finished.err};
  const auto letGo = [](struct pollfd& fd) {
    close(fd.fd);
    fd.fd = -1;
  };
  size_t sent = 0;
  if (child < 0) {
    for (struct pollfd& fd : fds) letGo(fd);
  } else if (input.empty()) {
    letGo(fds[0]);
  }
  while (fds[0].fd >= 0 || fds[1].fd >= 0 || fds[2].fd >= 0) {
    if (poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      for (struct pollfd& fd : fds)
        if (fd.fd >= 0) letGo(fd);
      break;
    }
    if (fds[0].fd >= 0 && fds[0].revents) {
      const ssize_t n =
          send(fds[0].fd, input.data() + sent, input.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) sent += n;
      if (sent == input.size() || (n < 0 && errno != EAGAIN && errno != EINTR)) letGo(fds[0]);
    }
    for (int i = 1; i < 3; ++i) {
      if (fds[i].fd < 0 || !fds[i].revents) continue;
      char chunk[4096];
      const ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
      if (n > 0)
        gathered[i]->append(chunk, n);
      else if (n == 0 || errno != EINTR)
        letGo(fds[i]);
    }
  }
  if (child > 0) finished.exitStatus = exitStatusOf(child);
  return finished;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& logFile) {
  std::vector<std::string> owned = argv;
  const std::vector<char*> args = argVector(owned);
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + strerror(errno));
  if (pid_ == 0) {
    // Killed with the thread that started it, even when that thread dies before it could ask.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    const int nothing = open("/dev/null", O_RDONLY);
    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(nothing, STDIN_FILENO);
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    runInChild(args.data());
  }
}

bool ChildProcess::running() {
  std::lock_guard lock(mutex_);
  if (pid_ < 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == 0) return true;
  pid_ = -1;
  return false;
}

void ChildProcess::end(std::chrono::milliseconds grace) {
  std::lock_guard lock(mutex_);
  if (pid_ < 0) return;
  kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + grace;
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      exitStatusOf(pid_);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  pid_ = -1;
}

}  // namespace vardelo::test
