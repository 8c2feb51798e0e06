// HTTP requests to one server through libcurl, one connection kept open from request to
// request, on whatever thread asks.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "system/status.h"

namespace vardelo {

struct HttpResponse {
  long code = 0;  // the HTTP status
  std::string etag;
  std::string contentType;
  std::string body;
};

struct HttpRequest {
  std::string_view method;  // GET, PUT, DELETE, PROPFIND, REPORT
  std::string url;
  std::vector<std::string> headers;  // "Name: value"
  std::string_view body;
};

// The user name and password are given to the server only when it asks, by Basic or Digest,
// and only over HTTPS or to this machine: a password never crosses a network in the clear.
class HttpSession {
 public:
  HttpSession(std::string user, std::string password);
  ~HttpSession();
  HttpSession(const HttpSession&) = delete;
  HttpSession& operator=(const HttpSession&) = delete;

  // A failure when no answer came (no such host, refused, cut off, timed out, a bad
  // certificate); an answer of any status is a success, its code in response.
  Status send(const HttpRequest& request, HttpResponse& response);

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
  std::string user_, password_;
  unsigned long auth_;  // the ways of giving the password that the server may ask for
};

// Whether a password may be sent to the address: https, or http to this machine.
bool keepsPasswordSafe(std::string_view url);

}  // namespace vardelo
