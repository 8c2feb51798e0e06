// A real CardDAV server for one test: Radicale on the loopback, with one user and one address
// book, its port and folder its own, so that tests run side by side.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vardelo::test {

class ChildProcess;

// A property of a vCard with its TYPE parameters: TEL;TYPE=CELL,VOICE:0550 is
// {{"CELL", "VOICE"}, "0550"}.
struct TypedValue {
  std::vector<std::string> types;
  std::string value;
  bool operator==(const TypedValue&) const = default;
};
std::ostream& operator<<(std::ostream& out, const TypedValue& typed);

// A vCard of the address book as another program reads it (Python's vobject), in UTF-8; what
// the vCard lacks is empty.
struct ServerCard {
  std::string href;  // its path on the server: /layla/contacts/NAME.vcf
  std::string version;
  std::string uid;
  std::string fn;
  std::vector<TypedValue> tel;
  std::vector<TypedValue> email;
  std::string url;  // the first URL as its line holds it
  // The seven parts of the first ADR: box, extended, street, locality, region, code, country.
  std::vector<std::string> adr;
  std::string note;  // the first NOTE, its escapes undone: a line break is "\n"
};

// Starts Radicale (the one PATH finds, else Python's module) in a temporary folder of its
// own, on a free port of 127.0.0.1, with one user whose password only this server has, and
// makes the user's address book. Requests go through the curl program and a Python script;
// the password goes to them on their standard input, never on a command line.
//
// The constructor and the requests throw std::runtime_error, with what Radicale logged, when
// the server cannot be started or the requests cannot be made: use them on the test's thread.
// stop() alone may be called from any thread: the sync's progress callback calls it to make the
// server go away in the middle of a sync.
class RadicaleServer {
 public:
  RadicaleServer();
  // Stops the server and removes its folder.
  ~RadicaleServer();
  RadicaleServer(const RadicaleServer&) = delete;
  RadicaleServer& operator=(const RadicaleServer&) = delete;

  const std::string& user() const { return user_; }
  const std::string& password() const { return password_; }
  int port() const { return port_; }
  std::string baseUrl() const;         // http://127.0.0.1:PORT/
  std::string addressBookUrl() const;  // http://127.0.0.1:PORT/layla/contacts/
  const std::string& folder() const { return folder_; }
  // What Radicale logged: its warnings (a refused vCard, a failed login) and errors.
  std::string log() const;

  // Ends the server: SIGTERM, which lets a request it is answering end, then SIGKILL if it is
  // still there after 5 s. Returns once it has ended, when its port refuses connections. Safe
  // from any thread and more than once.
  void stop();

  // Requests on the address book's items with the user's name and password: the HTTP status,
  // 0 when the server gave no answer.
  int putVCard(const std::string& fileName, const std::string& vcard);  // text/vcard
  int deleteItem(const std::string& fileName);
  // The item's body as the server gives it; absent when the server has no such item.
  std::optional<std::string> getItem(const std::string& fileName);
  // The status of a PROPFIND of the address book with these credentials (none when user is
  // empty): 207 for the right ones, 401 for others.
  int propfindStatus(const std::string& user, const std::string& password);

  // Every vCard of the address book, in the order of their paths, as Python's vobject reads them
  // (tests/support/read_address_book.py).
  std::vector<ServerCard> readBack();

 private:
  struct Reply {
    int status = 0;
    std::string body;
  };
  // One request with curl; the credentials, when a user is given, and the body go to it on
  // its standard input.
  Reply request(const std::string& method, const std::string& url, const std::string& user,
                const std::string& password, const std::vector<std::string>& headers = {},
                const std::string& body = "");
  Reply ownRequest(const std::string& method, const std::string& fileName,
                   const std::vector<std::string>& headers = {}, const std::string& body = "");
  // Starts Radicale on a free port and waits until it has made the address book; false when
  // another program took the port first.
  bool startOnFreePort();
  std::string logFile() const;

  std::string folder_;
  std::string user_ = "layla";
  std::string password_;
  int port_ = 0;
  std::unique_ptr<ChildProcess> process_;
};

}  // namespace vardelo::test
