#include "text/collation.h"

#include <unicode/coll.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <numeric>
#include <span>
#include <string_view>
#include <utility>

namespace vardelo {
namespace {

// Weighs nothing at any level and stands between its neighbours as a wall: ICU matches no
// contraction nor pre-context across it, so two characters with it between them weigh what
// each weighs alone.
constexpr char16_t kGraphemeJoiner = 0x034F;

// Has the lowest primary weight of all and no other: between pairs asked of ICU together, it
// keeps each pair's weights apart from the next pair's.
constexpr char16_t kSeparator = 0xFFFE;

// When more than one text in this many needs ICU, the ICU comparisons inside the quick sort
// cost more than one ICU sort key per text.
constexpr std::size_t kIcuShareLimit = 16;

// A set of ordered pairs of characters of the code page.
class PairSet {
 public:
  bool has(unsigned pair) const { return (bits_[pair >> 6] >> (pair & 63)) & 1u; }
  void add(unsigned pair) { bits_[pair >> 6] |= std::uint64_t{1} << (pair & 63); }

 private:
  std::array<std::uint64_t, 65536 / 64> bits_{};
};

unsigned pairOf(unsigned char first, unsigned char second) { return (first << 8) | second; }

// The UTF-16 form of a text, written into units.
void toUtf16(AnsiView text, std::u16string& units) {
  units.resize(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    units[i] = unicodeOf(static_cast<unsigned char>(text[i]));
}

// The sort key ICU writes for units, without its terminating zero.
std::string keyOf(const icu::Collator& collator, const char16_t* units, int32_t length) {
  uint8_t buffer[512];
  const int32_t n = collator.getSortKey(units, length, buffer, sizeof buffer);
  if (n <= static_cast<int32_t>(sizeof buffer))
    return std::string(reinterpret_cast<const char*>(buffer), n > 0 ? n - 1 : 0);
  std::string key(static_cast<size_t>(n), '\0');
  collator.getSortKey(units, length, reinterpret_cast<uint8_t*>(key.data()), n);
  key.pop_back();
  return key;
}

std::string keyOf(const icu::Collator& collator, const icu::UnicodeString& text) {
  return keyOf(collator, text.getBuffer(), text.length());
}

// The first bytes of size bytes, as many as Head holds, as a number, zeros after the last:
// bytes that begin longer ones come before them.
template <typename Head>
Head headOf(const std::uint8_t* bytes, size_t size) {
  Head head = 0;
  for (size_t i = 0; i < sizeof(Head); ++i)
    head = static_cast<Head>((head << 8) | (i < size ? bytes[i] : 0u));
  return head;
}

// The texts in the order of one ICU sort key each, equal keys keeping their order. A key's
// first eight bytes as a number settle most comparisons.
std::vector<AnsiView> sortedByIcuKeys(const Collation& order, std::span<const AnsiView> texts) {
  struct Keyed {
    std::uint64_t head;
    std::uint32_t index;
  };
  std::vector<std::string> keys;
  std::vector<Keyed> entries;
  keys.reserve(texts.size());
  entries.reserve(texts.size());
  for (const AnsiView t : texts) {
    const std::string& key = keys.emplace_back(order.sortKey(t));
    entries.push_back(
        {headOf<std::uint64_t>(reinterpret_cast<const std::uint8_t*>(key.data()), key.size()),
         static_cast<std::uint32_t>(entries.size())});
  }
  std::sort(entries.begin(), entries.end(), [&](const Keyed& a, const Keyed& b) {
    if (a.head != b.head) return a.head < b.head;
    const int c = keys[a.index].compare(keys[b.index]);
    return c != 0 ? c < 0 : a.index < b.index;
  });
  std::vector<AnsiView> sorted;
  sorted.reserve(texts.size());
  for (const Keyed& e : entries) sorted.push_back(texts[e.index]);
  return sorted;
}

// A text the table places: its first four ranks as a number, which settles most comparisons,
// and its place in the list.
struct Entry {
  std::uint32_t firstRanks;
  std::uint32_t index;
};

// Sorts entries, at least one, on their first four ranks, a byte at a time from the fourth,
// each pass keeping the order of the one before. Four passes leave few ties among the names of
// a card file, and the passes cost more than sorting the ties.
void radixSortByFirstRanks(std::vector<Entry>& entries) {
  std::array<std::array<std::uint32_t, 256>, 4> counts{};
  for (const Entry& e : entries)
    for (int d = 0; d < 4; ++d) ++counts[d][(e.firstRanks >> (8 * d)) & 0xFF];
  std::vector<Entry> other(entries.size());
  for (int d = 0; d < 4; ++d) {
    std::array<std::uint32_t, 256>& places = counts[d];
    const int shift = 8 * d;
    if (places[(entries.front().firstRanks >> shift) & 0xFF] == entries.size()) continue;
    std::uint32_t place = 0;
    for (std::uint32_t& p : places) place += std::exchange(p, place);
    for (const Entry& e : entries) other[places[(e.firstRanks >> shift) & 0xFF]++] = e;
    entries.swap(other);
  }
}

}  // namespace

struct Collation::Impl {
  std::unique_ptr<icu::Collator> collator;  // the order itself, at secondary strength
  std::unique_ptr<icu::Collator> primary;   // the same at primary strength: letters alone
  std::array<char16_t, 256> units{};        // each character's UTF-16 unit
  std::array<CharacterRanks, 256> table{};
  // The same for the sort's inner loop: the ranks, then their count, its top bit set when
  // only ICU can place the character.
  std::array<std::array<std::uint8_t, 4>, 256> written{};

  // Pairs of neighbours already asked of ICU, and those of them that weigh what their two
  // characters weigh apart. ICU finds a pre-context mapping (the middle dot after "L" weighs
  // nothing) only pair by pair, and the 65,536 pairs would cost milliseconds at start: a pair
  // is asked the first time a list to sort holds it. None of ICU's contractions and
  // pre-contexts spans more than two characters of the code page (a test holds this against
  // ICU's list of them, which takes milliseconds to make), so pairs are all there is to ask.
  std::mutex pairsLock;
  PairSet asked, plain;

  void buildTable();
  CharacterRanks spelled(char16_t c, const std::vector<char16_t>& representatives) const;
  bool ask(const unsigned* pairs, size_t count);
  std::vector<AnsiView> sorted(const Collation& order, std::span<const AnsiView> texts);
};

// The ranks of the primary weights come from ICU's own sort keys at primary strength, one per
// character, and so do the characters only ICU can place.
void Collation::Impl::buildTable() {
  std::array<std::string, 256> weights;
  for (int b = 0; b < 256; ++b) weights[b] = keyOf(*primary, &units[b], 1);
  std::array<unsigned char, 256> byWeight;
  std::iota(byWeight.begin(), byWeight.end(), 0);
  std::stable_sort(byWeight.begin(), byWeight.end(),
                   [&](unsigned char a, unsigned char b) { return weights[a] < weights[b]; });

  // A character whose weights begin with all the weights of another, as "œ" begins with those
  // of "o", gets no rank of its own: "œ" ties with "oe", and "o" + anything must not sort
  // apart from it. In byte order, every key between a key and one it begins holds it as well,
  // so a stack of the keys begun so far finds them. A key that merely begins with the bytes
  // of another is caught too, which only sends its character to spelled().
  std::vector<char16_t> representatives;  // one character of each rank, rank 1 first
  std::vector<unsigned char> extending;
  std::vector<const std::string*> begun;
  int previous = -1;
  bool extends = false;
  for (const unsigned char b : byWeight) {
    const std::string& w = weights[b];
    if (w.empty()) continue;  // weighs nothing at primary level
    if (previous >= 0 && w == weights[previous]) {
      if (extends)
        extending.push_back(b);
      else
        table[b] = table[previous];
      continue;
    }
    while (!begun.empty() && w.compare(0, begun.back()->size(), *begun.back()) != 0)
      begun.pop_back();
    extends = !begun.empty();
    begun.push_back(&w);
    previous = b;
    if (extends) {
      extending.push_back(b);
    } else if (representatives.size() == 255) {
      table[b].onlyIcu = true;  // a rank is one byte
    } else {
      representatives.push_back(units[b]);
      table[b].count = 1;
      table[b].ranks[0] = static_cast<std::uint8_t>(representatives.size());
    }
  }
  for (const unsigned char b : extending) table[b] = spelled(units[b], representatives);

  // A mark with a primary weight, itself or in the canonical decomposition of a character,
  // could trade places with another mark in ICU's canonical reordering, carrying its weight
  // away from the table's place for it.
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  for (int b = 0; b < 256; ++b) {
    icu::UnicodeString parts(units[b]);
    if (nfd) nfd->getDecomposition(units[b], parts);
    for (int32_t i = 0; i < parts.length(); i = parts.moveIndex32(i, 1)) {
      const UChar32 c = parts.char32At(i);
      if (u_getCombiningClass(c) != 0 && !keyOf(*primary, icu::UnicodeString(c)).empty())
        table[b].onlyIcu = true;
    }
  }
  for (int b = 0; b < 256; ++b) {
    const CharacterRanks& r = table[b];
    written[b] = {r.ranks[0], r.ranks[1], r.ranks[2],
                  static_cast<std::uint8_t>(r.count | (r.onlyIcu ? 0x80 : 0))};
  }
}

// A character whose weights are those of characters with ranks, one after another ("œ" is
// "o" then "e", "آ" is hamza then alef): their ranks, found by ICU comparing c with rows of
// representatives, one rank at a time by binary search. Otherwise only ICU can place it.
CharacterRanks Collation::Impl::spelled(char16_t c,
                                        const std::vector<char16_t>& representatives) const {
  CharacterRanks ranks;
  std::u16string row;
  for (int k = 0; k < CharacterRanks::kMost; ++k) {
    if (!row.empty()) row += kGraphemeJoiner;
    // Rows grow with the rank of their last character: the last rank whose row does not
    // pass c is the only one that can lead to c.
    const auto passes = [&](char16_t last) {
      std::u16string candidate = row + last;
      UErrorCode status = U_ZERO_ERROR;
      return primary->compare(candidate.data(), static_cast<int32_t>(candidate.size()), &c, 1,
                              status) == UCOL_GREATER;
    };
    const auto end = std::partition_point(representatives.begin(), representatives.end(),
                                          [&](char16_t r) { return !passes(r); });
    if (end == representatives.begin()) break;
    row += *(end - 1);
    ranks.ranks[k] = static_cast<std::uint8_t>(end - representatives.begin());
    ranks.count = static_cast<std::uint8_t>(k + 1);
    UErrorCode status = U_ZERO_ERROR;
    if (primary->compare(row.data(), static_cast<int32_t>(row.size()), &c, 1, status) == UCOL_EQUAL)
      return ranks;
  }
  return CharacterRanks{true, 0, {}};
}

// Asks ICU about many pairs of neighbours in one comparison: the pairs as they are against the
// pairs with the joiner inside each. Where they differ, the halves are asked apart, down to
// the pairs that weigh otherwise than their two characters alone. Whether all of them weigh
// as apart.
bool Collation::Impl::ask(const unsigned* pairs, size_t count) {
  std::u16string together, apart;
  for (size_t i = 0; i < count; ++i) {
    const char16_t first = units[pairs[i] >> 8], second = units[pairs[i] & 0xFF];
    together += {first, second, kSeparator};
    apart += {first, kGraphemeJoiner, second, kSeparator};
  }
  UErrorCode status = U_ZERO_ERROR;
  if (primary->compare(together.data(), static_cast<int32_t>(together.size()), apart.data(),
                       static_cast<int32_t>(apart.size()), status) == UCOL_EQUAL) {
    for (size_t i = 0; i < count; ++i) plain.add(pairs[i]);
    return true;
  }
  if (count > 1) {
    const bool firstHalf = ask(pairs, count / 2);
    return ask(pairs + count / 2, count - count / 2) && firstHalf;
  }
  return false;
}

// Most texts are placed by the ranks of their characters' primary weights, written one byte
// each into one buffer for the whole list: where those differ, so does ICU's primary level,
// which decides. ICU itself compares texts whose ranks tie (they may differ in accents and
// marks) and places the texts the table cannot; ties left keep the order of the list.
std::vector<AnsiView> Collation::Impl::sorted(const Collation& order,
                                              std::span<const AnsiView> texts) {
  const size_t n = texts.size();
  std::lock_guard<std::mutex> lock(pairsLock);

  // Text i's ranks are ranks[starts[i], starts[i + 1]). Each character writes four bytes
  // and moves on by its count of ranks, without a branch; hence the spare bytes at the end.
  size_t characters = 0;
  for (const AnsiView t : texts) characters += t.size();
  // Left unset: only what the characters write is read, and room never written is never
  // touched, so that it costs no memory.
  const std::unique_ptr<std::uint8_t[]> ranks =
      std::make_unique_for_overwrite<std::uint8_t[]>(characters * CharacterRanks::kMost + 8);
  std::vector<std::uint32_t> starts(n + 1);
  enum Way : std::uint8_t { kTable, kUnsure, kIcu };
  std::vector<Way> ways(n, kTable);
  std::uint8_t* out = ranks.get();
  for (size_t i = 0; i < n; ++i) {
    std::uint8_t* const first = out;
    starts[i] = static_cast<std::uint32_t>(first - ranks.get());
    const auto* c = reinterpret_cast<const unsigned char*>(texts[i].data());
    const auto* const end = c + texts[i].size();
    unsigned flags = 0;
    bool unsure = false;
    const auto write = [&](unsigned char character) {
      const std::array<std::uint8_t, 4>& w = written[character];
      std::memcpy(out, w.data(), w.size());
      out += w[3] & 0x7F;
      flags |= w[3];
    };
    if (c != end) write(*c);
    for (const unsigned char* p = c + 1; p < end; ++p) {
      write(*p);
      unsure |= !plain.has(pairOf(p[-1], *p));
    }
    if (flags & 0x80) {
      out = first;
      ways[i] = kIcu;
    } else if (unsure) {
      ways[i] = kUnsure;
    }
  }
  starts[n] = static_cast<std::uint32_t>(out - ranks.get());

  // Pairs not seen before are asked now; a text with a pair that weighs otherwise than its
  // two characters apart goes to ICU.
  const auto eachPair = [&](size_t i, const auto& visit) {
    const auto* t = reinterpret_cast<const unsigned char*>(texts[i].data());
    for (size_t k = 1; k < texts[i].size(); ++k) visit(pairOf(t[k - 1], t[k]));
  };
  const PairSet askedBefore = asked;
  std::vector<unsigned> unknown;
  bool clashes = false;
  for (size_t i = 0; i < n; ++i)
    if (ways[i] == kUnsure)
      eachPair(i, [&](unsigned pair) {
        if (!asked.has(pair)) {
          asked.add(pair);
          unknown.push_back(pair);
        } else if (askedBefore.has(pair) && !plain.has(pair)) {
          clashes = true;
        }
      });
  if (!unknown.empty() && !ask(unknown.data(), unknown.size())) clashes = true;
  std::vector<std::uint32_t> byIcu;
  for (size_t i = 0; i < n; ++i) {
    if (ways[i] == kUnsure) {
      ways[i] = kTable;
      if (clashes)
        eachPair(i, [&](unsigned pair) {
          if (!plain.has(pair)) ways[i] = kIcu;
        });
    }
    if (ways[i] == kIcu) byIcu.push_back(static_cast<std::uint32_t>(i));
  }
  if (byIcu.size() * kIcuShareLimit > n) return sortedByIcuKeys(order, texts);

  // No rank is zero, so the padding of a short text's first ranks sorts it before a longer one
  // it begins.
  std::vector<Entry> byTable;
  byTable.reserve(n - byIcu.size());
  for (size_t i = 0; i < n; ++i)
    if (ways[i] != kIcu)
      byTable.push_back({headOf<std::uint32_t>(&ranks[starts[i]], starts[i + 1] - starts[i]),
                         static_cast<std::uint32_t>(i)});
  radixSortByFirstRanks(byTable);

  const auto compareTexts = [&](std::uint32_t a, std::uint32_t b) {
    return texts[a] == texts[b] ? 0 : order.compare(texts[a], texts[b]);
  };
  // Texts that tie on their first four ranks: the ranks after them, a text that begins
  // another first, then ICU, then the order of the list.
  const auto before = [&](const Entry& a, const Entry& b) {
    const std::uint32_t lengthA = starts[a.index + 1] - starts[a.index];
    const std::uint32_t lengthB = starts[b.index + 1] - starts[b.index];
    const std::uint32_t shorter = std::min(lengthA, lengthB);
    if (shorter > 4) {
      const int c =
          std::memcmp(&ranks[starts[a.index] + 4], &ranks[starts[b.index] + 4], shorter - 4);
      if (c != 0) return c < 0;
    }
    if (lengthA != lengthB) return lengthA < lengthB;
    const int c = compareTexts(a.index, b.index);
    return c != 0 ? c < 0 : a.index < b.index;
  };
  for (auto run = byTable.begin(); run != byTable.end();) {
    const std::uint32_t first = run->firstRanks;
    const auto runEnd =
        std::find_if(run + 1, byTable.end(), [&](const Entry& e) { return e.firstRanks != first; });
    if (runEnd - run > 1) std::sort(run, runEnd, before);
    run = runEnd;
  }

  // The texts only ICU can place, in ICU's order, each then merged in after the table's
  // texts that come before it.
  std::stable_sort(byIcu.begin(), byIcu.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return compareTexts(a, b) < 0; });
  std::vector<AnsiView> inOrder;
  inOrder.reserve(n);
  auto next = byTable.begin();
  for (const std::uint32_t placed : byIcu) {
    const auto after = std::partition_point(next, byTable.end(), [&](const Entry& e) {
      const int c = compareTexts(e.index, placed);
      return c < 0 || (c == 0 && e.index < placed);
    });
    for (; next != after; ++next) inOrder.push_back(texts[next->index]);
    inOrder.push_back(texts[placed]);
  }
  for (; next != byTable.end(); ++next) inOrder.push_back(texts[next->index]);
  return inOrder;
}

Collation::Collation() : impl_(std::make_unique<Impl>()) {
  UErrorCode status = U_ZERO_ERROR;
  impl_->collator.reset(icu::Collator::createInstance(icu::Locale("ar"), status));
  if (U_FAILURE(status) || !impl_->collator) {
    std::fprintf(stderr, "vardelo: ICU has no Arabic collation\n");
    std::abort();
  }
  // Secondary strength: letter case does not count, accents and marks do.
  impl_->collator->setStrength(icu::Collator::SECONDARY);
  impl_->primary.reset(impl_->collator->clone());
  impl_->primary->setStrength(icu::Collator::PRIMARY);
  for (int b = 0; b < 256; ++b) impl_->units[b] = unicodeOf(static_cast<unsigned char>(b));
  impl_->buildTable();
}

Collation::~Collation() = default;

const Collation& Collation::instance() {
  static const Collation shared;
  return shared;
}

int Collation::compare(AnsiView a, AnsiView b) const {
  // Called inside sorts: no allocation once the buffers have grown.
  thread_local std::u16string left, right;
  toUtf16(a, left);
  toUtf16(b, right);
  UErrorCode status = U_ZERO_ERROR;
  return impl_->collator->compare(left.data(), static_cast<int32_t>(left.size()), right.data(),
                                  static_cast<int32_t>(right.size()), status);
}

std::string Collation::sortKey(AnsiView text) const {
  // Called for every text of a list: no allocation but the key's own.
  thread_local std::u16string units;
  toUtf16(text, units);
  return keyOf(*impl_->collator, units.data(), static_cast<int32_t>(units.size()));
}

std::vector<AnsiView> Collation::sorted(std::span<const AnsiView> texts) const {
  if (texts.size() < 2) return {texts.begin(), texts.end()};
  return impl_->sorted(*this, texts);
}

std::vector<AnsiView> Collation::sortedByKeys(std::span<const AnsiView> texts) const {
  return sortedByIcuKeys(*this, texts);
}

const CharacterRanks& Collation::ranksOf(unsigned char byte) const { return impl_->table[byte]; }

}  // namespace vardelo
