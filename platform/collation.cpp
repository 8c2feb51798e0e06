#include "platform/collation.h"

#include <unicode/coll.h>
#include <unicode/unistr.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace vardelo {

struct Collation::Impl {
  std::unique_ptr<icu::Collator> collator;
};

namespace {

// Each byte of the code page as its UTF-16 unit, so that texts reach the collator without
// a detour through UTF-8. Every character of Windows-1256 is one unit.
const std::array<char16_t, 256>& utf16Units() {
  static const std::array<char16_t, 256> units = [] {
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
      const icu::UnicodeString u =
          icu::UnicodeString::fromUTF8(toUtf8(std::string(1, static_cast<char>(b))));
      table[static_cast<size_t>(b)] = u.length() == 1 ? u.charAt(0) : u'?';
    }
    return table;
  }();
  return units;
}

icu::UnicodeString unicode(const AnsiText& text) {
  const auto& units = utf16Units();
  icu::UnicodeString u(static_cast<int32_t>(text.size()), UChar32(0), 0);
  for (const char c : text) u.append(units[static_cast<unsigned char>(c)]);
  return u;
}

}  // namespace

Collation::Collation() : impl_(std::make_unique<Impl>()) {
  UErrorCode status = U_ZERO_ERROR;
  impl_->collator.reset(icu::Collator::createInstance(icu::Locale("ar"), status));
  if (U_FAILURE(status) || !impl_->collator) {
    std::fprintf(stderr, "vardelo: ICU has no Arabic collation\n");
    std::abort();
  }
  // Secondary strength: letter case does not count, accents and marks do.
  impl_->collator->setStrength(icu::Collator::SECONDARY);
}

Collation::~Collation() = default;

const Collation& Collation::instance() {
  static const Collation shared;
  return shared;
}

int Collation::compare(const AnsiText& a, const AnsiText& b) const {
  UErrorCode status = U_ZERO_ERROR;
  return impl_->collator->compare(unicode(a), unicode(b), status);
}

std::string Collation::sortKey(const AnsiText& text) const {
  const icu::UnicodeString u = unicode(text);
  std::string key(u.length() * 4 + 16, '\0');
  auto* out = reinterpret_cast<uint8_t*>(key.data());
  int32_t n = impl_->collator->getSortKey(u, out, static_cast<int32_t>(key.size()));
  if (n > static_cast<int32_t>(key.size())) {
    key.resize(static_cast<size_t>(n));
    out = reinterpret_cast<uint8_t*>(key.data());
    n = impl_->collator->getSortKey(u, out, n);
  }
  key.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);  // drop the terminating zero
  return key;
}

bool Collation::startsWithIgnoringCase(const AnsiText& text, const AnsiText& prefix) const {
  if (prefix.size() > text.size()) return false;
  icu::UnicodeString head = unicode(text.substr(0, prefix.size()));
  icu::UnicodeString wanted = unicode(prefix);
  return head.foldCase() == wanted.foldCase();
}

}  // namespace vardelo
