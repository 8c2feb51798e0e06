#include "carddav/http_session.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "card/vcard_syntax.h"

namespace vardelo {
namespace {

constexpr long kConnectSeconds = 15;
// A request that moves nothing for this long has lost its server; one that replaces a whole
// address book may keep a server busy for minutes before it answers.
constexpr long kStalledSeconds = 300;

constexpr unsigned long kEitherAuth = CURLAUTH_BASIC | CURLAUTH_DIGEST;

void initialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t appendBody(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// The value of a header line when it is the header named (lower case), without its blanks.
bool headerValue(std::string_view line, std::string_view name, std::string& value) {
  if (line.size() <= name.size() || line[name.size()] != ':' || !vcard::startsWithWord(line, name))
    return false;
  std::string_view rest = line.substr(name.size() + 1);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n' || rest.back() == ' '))
    rest.remove_suffix(1);
  value.assign(rest);
  return true;
}

size_t readHeader(char* data, size_t size, size_t count, void* out) {
  auto& response = *static_cast<HttpResponse*>(out);
  const std::string_view line(data, size * count);
  // A new status line starts the headers of another answer (after a 100 Continue, say).
  if (line.starts_with("HTTP/")) {
    response.etag.clear();
    response.contentType.clear();
  }
  headerValue(line, "etag", response.etag) ||
      headerValue(line, "content-type", response.contentType);
  return size * count;
}

// The host of an address, as written: "[::1]" keeps its brackets.
std::string_view hostOf(std::string_view url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return {};
  std::string_view rest = url.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const size_t at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
  if (rest.starts_with('[')) return rest.substr(0, rest.find(']') + 1);
  return rest.substr(0, rest.find(':'));
}

}  // namespace

bool keepsPasswordSafe(std::string_view url) {
  if (vcard::startsWithWord(url, "https://")) return true;
  if (!vcard::startsWithWord(url, "http://")) return false;
  const std::string_view host = hostOf(url);
  return host == "localhost" || host == "[::1]" || host.starts_with("127.");
}

struct HttpSession::Handle {
  CURL* curl = nullptr;
  ~Handle() {
    if (curl) curl_easy_cleanup(curl);
  }
};

HttpSession::HttpSession(std::string user, std::string password)
    : handle_(std::make_unique<Handle>()),
      user_(std::move(user)),
      password_(std::move(password)),
      auth_(kEitherAuth) {
  initialiseOnce();
  handle_->curl = curl_easy_init();
}

HttpSession::~HttpSession() {
  // What the password was held in is wiped before it is let go.
  std::fill(password_.begin(), password_.end(), '\0');
}

Status HttpSession::send(const HttpRequest& request, HttpResponse& response) {
  response = {};
  CURL* curl = handle_->curl;
  if (!curl) return Status::failure("cannot start a network connection");
  if (!password_.empty() && !keepsPasswordSafe(request.url))
    return Status::failure("the password would be sent unencrypted: use an https address");
  curl_easy_reset(curl);
  const std::string method(request.method);
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStalledSeconds);
  if (!user_.empty() || !password_.empty()) {
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, auth_);
    curl_easy_setopt(curl, CURLOPT_USERNAME, user_.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password_.c_str());
  }
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  if (request.body.empty() && method != "PUT") curl_easy_setopt(curl, CURLOPT_POSTFIELDS, nullptr);
  curl_slist* headers = nullptr;
  // No "Expect: 100-continue" wait before a body.
  headers = curl_slist_append(headers, "Expect:");
  for (const std::string& header : request.headers)
    headers = curl_slist_append(headers, header.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, readHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response);
  const CURLcode sent = curl_easy_perform(curl);
  curl_slist_free_all(headers);
  if (sent != CURLE_OK) return Status::failure(curl_easy_strerror(sent));
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.code);
  // Once the server has said how it asks, the credentials go with each request at once,
  // rather than after a refusal every time.
  long offered = 0;
  if (auth_ == kEitherAuth &&
      curl_easy_getinfo(curl, CURLINFO_HTTPAUTH_AVAIL, &offered) == CURLE_OK)
    auth_ = (offered & CURLAUTH_DIGEST)  ? CURLAUTH_DIGEST
            : (offered & CURLAUTH_BASIC) ? CURLAUTH_BASIC
                                         : kEitherAuth;
  return Status::success();
}

}  // namespace vardelo
