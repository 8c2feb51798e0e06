#include "tests/support/radicale_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/child_process.h"

namespace vardelo::test {
namespace {

// Debian's Python, which has vobject; the one PATH finds first may not.
const char* const kPython = "/usr/bin/python3";
const int kStartAttempts = 5;
const auto kReadyWithin = std::chrono::seconds(10);

// The address book as an extended MKCOL makes it.
const char* const kMakeAddressBook =
    R"(<?xml version="1.0" encoding="utf-8"?>)"
    R"(<D:mkcol xmlns:D="DAV:" xmlns:CR="urn:ietf:params:xml:ns:carddav"><D:set><D:prop>)"
    R"(<D:resourcetype><D:collection/><CR:addressbook/></D:resourcetype>)"
    R"(<D:displayname>جهات الاتصال</D:displayname>)"
    R"(</D:prop></D:set></D:mkcol>)";
const char* const kPropfindResourceType =
    R"(<?xml version="1.0" encoding="utf-8"?>)"
    R"(<D:propfind xmlns:D="DAV:"><D:prop><D:resourcetype/></D:prop></D:propfind>)";

sockaddr_in loopback(int port) {
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// A port of 127.0.0.1 that nothing listens on now: the one the system gives for port 0.
int freePort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = loopback(0);
  socklen_t size = sizeof address;
  const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0;
  close(fd);
  if (!bound) throw std::runtime_error("no free port on 127.0.0.1");
  return ntohs(address.sin_port);
}

bool acceptsConnections(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = loopback(port);
  const bool accepted =
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return accepted;
}

// A fresh folder of the user's alone, with a name that can stand in Radicale's configuration.
std::string newFolder() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "vardelo-radicale-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp: cannot make " + pattern);
  for (const unsigned char c : pattern)
    if (c < ' ' || c == 0x7F)
      throw std::runtime_error("the temporary folder's name holds a control");
  return pattern;
}

// Arabic letters, so that the user's password crosses HTTP as UTF-8, and random digits, so that
// a server on a port another test's took answers 401.
std::string newPassword() {
  std::random_device random;
  std::ostringstream password;
  password << "كلمة-سر-" << std::hex << random() << random();
  return password.str();
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  if (!file.flush()) throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Radicale's configuration: everything in the folder, one user in a plain htpasswd file (the
// password is made for this server, and goes with its folder), each user's collections his
// alone, a refused password answered at once rather than after a second, no web pages, and a
// log of warnings and errors.
std::string configuration(const std::string& folder, int port) {
  return "[server]\nhosts = 127.0.0.1:" + std::to_string(port) +
         "\n[auth]\ntype = htpasswd\nhtpasswd_filename = " + folder +
         "/users\nhtpasswd_encryption = plain\ndelay = 0\n[rights]\ntype = owner_only\n"
         "[storage]\nfilesystem_folder = " +
         folder + "/collections\n[web]\ntype = none\n[logging]\nlevel = warning\n";
}

// The radicale that PATH finds, else Python's module. Given --config, Radicale 3.1.8 reads that
// file alone, not /etc/radicale/config.
std::vector<std::string> radicaleCommand(const std::string& config) {
  const std::string radicale = findProgram("radicale");
  std::vector<std::string> command = {kPython, "-m", "radicale"};
  if (!radicale.empty()) command = {radicale};
  command.insert(command.end(), {"--config", config});
  return command;
}

// Quoted for curl's configuration, which undoes backslash escapes inside quotes.
std::string curlQuoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    switch (c) {
      case '\\':
        quoted += "\\\\";
        break;
      case '"':
        quoted += "\\\"";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        quoted += c;
    }
  }
  return quoted + "\"";
}

// The reply that curl --include wrote: the status line, headers, an empty line, the body.
// A request that got no answer writes nothing, and has the status 0.
std::pair<int, std::string> parsedReply(const std::string& out) {
  const size_t space = out.find(' '), bodyAt = out.find("\r\n\r\n");
  if (!out.starts_with("HTTP/") || space == std::string::npos || bodyAt == std::string::npos)
    return {0, ""};
  return {std::atoi(out.c_str() + space + 1), out.substr(bodyAt + 4)};
}

// A field of read_address_book.py's output, its escapes undone.
std::string unescaped(std::string_view field) {
  std::string text;
  for (size_t at = 0; at < field.size(); ++at) {
    if (field[at] != '\\' || at + 1 == field.size()) {
      text += field[at];
      continue;
    }
    const char escaped = field[++at];
    text += escaped == 't' ? '\t' : escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped;
  }
  return text;
}

std::vector<std::string> fieldsOf(std::string_view line) {
  std::vector<std::string> fields;
  for (size_t at = 0, end; at <= line.size(); at = end + 1) {
    end = line.find('\t', at);
    if (end == std::string_view::npos) end = line.size();
    fields.push_back(unescaped(line.substr(at, end - at)));
  }
  return fields;
}

// Takes a line of read_address_book.py's output: a property's name and its values.
void take(ServerCard& card, std::vector<std::string> fields) {
  const std::string name = fields.front();
  fields.erase(fields.begin());
  if (name == "tel" || name == "email") {
    const std::string value = fields.back();
    fields.pop_back();
    (name == "tel" ? card.tel : card.email).push_back({fields, value});
    return;
  }
  if (name == "adr") {
    card.adr = fields;
    return;
  }
  std::string* const single = name == "href"      ? &card.href
                              : name == "version" ? &card.version
                              : name == "uid"     ? &card.uid
                              : name == "fn"      ? &card.fn
                              : name == "url"     ? &card.url
                              : name == "note"    ? &card.note
                                                  : nullptr;
  if (!single || fields.size() != 1)
    throw std::runtime_error("read_address_book.py wrote an unknown line: " + name);
  *single = fields.front();
}

std::vector<ServerCard> cardsOf(const std::string& out) {
  std::vector<ServerCard> cards;
  bool inCard = false;
  for (size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string_view line = std::string_view(out).substr(at, end - at);
    if (line.empty()) {
      inCard = false;
      continue;
    }
    if (!inCard) cards.emplace_back();
    inCard = true;
    take(cards.back(), fieldsOf(line));
  }
  return cards;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const TypedValue& typed) {
  out << "{";
  for (const std::string& type : typed.types) out << type << " ";
  return out << "\"" << typed.value << "\"}";
}

RadicaleServer::RadicaleServer() : folder_(newFolder()), password_(newPassword()) {
  try {
    writeFile(folder_ + "/users", user_ + ":" + password_ + "\n");
    for (int attempt = 0; attempt < kStartAttempts; ++attempt)
      if (startOnFreePort()) return;
    throw std::runtime_error("Radicale found its port taken " + std::to_string(kStartAttempts) +
                             " times in a row:\n" + log());
  } catch (...) {
    process_.reset();
    std::filesystem::remove_all(folder_);
    throw;
  }
}

RadicaleServer::~RadicaleServer() {
  stop();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

bool RadicaleServer::startOnFreePort() {
  port_ = freePort();
  const std::string config = folder_ + "/config";
  writeFile(config, configuration(folder_, port_));
  process_ = std::make_unique<ChildProcess>(radicaleCommand(config), logFile());
  const auto deadline = std::chrono::steady_clock::now() + kReadyWithin;
  while (std::chrono::steady_clock::now() < deadline) {
    if (!process_->running()) {
      if (log().find("Address already in use") != std::string::npos) return false;
      throw std::runtime_error("Radicale ended as it started:\n" + log());
    }
    if (acceptsConnections(port_)) {
      const Reply made = ownRequest("MKCOL", "", {"Content-Type: application/xml; charset=utf-8"},
                                    kMakeAddressBook);
      if (made.status == 201) return true;
      // A 401 that this server did not log comes from another test's, which took the port
      // first: this one then ends.
      const bool refusedHere = log().find("Failed login attempt") != std::string::npos;
      if (made.status != 0 && (made.status != 401 || refusedHere))
        throw std::runtime_error("Radicale refused the address book: " +
                                 std::to_string(made.status) + " " + made.body + "\n" + log());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  throw std::runtime_error("Radicale did not make its user's address book on port " +
                           std::to_string(port_) + " within " +
                           std::to_string(kReadyWithin.count()) + " s:\n" + log());
}

std::string RadicaleServer::baseUrl() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

std::string RadicaleServer::addressBookUrl() const { return baseUrl() + user_ + "/contacts/"; }

std::string RadicaleServer::logFile() const { return folder_ + "/radicale.log"; }

std::string RadicaleServer::log() const { return readFile(logFile()); }

void RadicaleServer::stop() { process_->end(); }

RadicaleServer::Reply RadicaleServer::request(const std::string& method, const std::string& url,
                                              const std::string& user, const std::string& password,
                                              const std::vector<std::string>& headers,
                                              const std::string& body) {
  const std::string curl = findProgram("curl");
  if (curl.empty()) throw std::runtime_error("no curl in PATH");
  // No proxy of the environment stands between a test and its own server; "Expect:" sends a
  // body at once rather than asking first.
  std::string config =
      "url = " + curlQuoted(url) + "\nrequest = " + curlQuoted(method) + "\nheader = \"Expect:\"\n";
  for (const std::string& header : headers) config += "header = " + curlQuoted(header) + "\n";
  if (!user.empty()) config += "user = " + curlQuoted(user + ":" + password) + "\n";
  if (!body.empty()) config += "data-raw = " + curlQuoted(body) + "\n";
  const Finished done = runToEnd(
      {curl, "--silent", "--noproxy", "*", "--max-time", "30", "--include", "--config", "-"},
      config);
  const auto [status, replyBody] = parsedReply(done.out);
  // 7 is curl's "could not connect": the server is not there, which tests may well ask for.
  if (status == 0 && done.exitStatus != 7 && done.exitStatus != 52 && done.exitStatus != 56)
    throw std::runtime_error("curl " + method + " " + url + " failed (" +
                             std::to_string(done.exitStatus) + "): " + done.err);
  return {status, replyBody};
}

RadicaleServer::Reply RadicaleServer::ownRequest(const std::string& method,
                                                 const std::string& fileName,
                                                 const std::vector<std::string>& headers,
                                                 const std::string& body) {
  return request(method, addressBookUrl() + fileName, user_, password_, headers, body);
}

int RadicaleServer::putVCard(const std::string& fileName, const std::string& vcard) {
  return ownRequest("PUT", fileName, {"Content-Type: text/vcard; charset=utf-8"}, vcard).status;
}

int RadicaleServer::deleteItem(const std::string& fileName) {
  return ownRequest("DELETE", fileName).status;
}

std::optional<std::string> RadicaleServer::getItem(const std::string& fileName) {
  const Reply got = ownRequest("GET", fileName);
  if (got.status == 404) return std::nullopt;
  if (got.status != 200)
    throw std::runtime_error("GET " + fileName + ": " + std::to_string(got.status) + "\n" + log());
  return got.body;
}

int RadicaleServer::propfindStatus(const std::string& user, const std::string& password) {
  return request("PROPFIND", addressBookUrl(), user, password,
                 {"Depth: 0", "Content-Type: application/xml; charset=utf-8"},
                 kPropfindResourceType)
      .status;
}

std::vector<ServerCard> RadicaleServer::readBack() {
  const Finished read =
      runToEnd({kPython, READ_ADDRESS_BOOK, addressBookUrl(), user_}, password_ + "\n");
  if (read.exitStatus != 0)
    throw std::runtime_error("read_address_book.py failed: " + read.err + "\n" + log());
  return cardsOf(read.out);
}

}  // namespace vardelo::test
