#include "platform/collation.h"

#include <unicode/coll.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <cstdlib>

namespace vardelo {

struct Collation::Impl {
  std::unique_ptr<icu::Collator> collator;
};

namespace {

// The UTF-16 form of a text, written into units.
void toUtf16(const AnsiText& text, std::u16string& units) {
  units.resize(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    units[i] = unicodeOf(static_cast<unsigned char>(text[i]));
}

icu::UnicodeString unicode(const AnsiText& text) {
  std::u16string units;
  toUtf16(text, units);
  return icu::UnicodeString(units.data(), static_cast<int32_t>(units.size()));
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
  // Called for every name of a card file at load: no allocation but the key's own.
  thread_local std::u16string units;
  toUtf16(text, units);
  const auto* u = reinterpret_cast<const UChar*>(units.data());
  const auto length = static_cast<int32_t>(units.size());
  uint8_t buffer[512];
  int32_t n = impl_->collator->getSortKey(u, length, buffer, sizeof buffer);
  if (n <= static_cast<int32_t>(sizeof buffer))
    return std::string(reinterpret_cast<const char*>(buffer), n > 0 ? n - 1 : 0);
  std::string key(static_cast<size_t>(n), '\0');
  impl_->collator->getSortKey(u, length, reinterpret_cast<uint8_t*>(key.data()), n);
  key.pop_back();  // the terminating zero
  return key;
}

}  // namespace vardelo
