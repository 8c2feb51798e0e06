// The quick order of Collation::sorted against ICU's own: lists of names of every kind, sorted
// both ways, must come out the same.
#include "text/collation.h"

#include <gtest/gtest.h>
#include <unicode/coll.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/uniset.h>
#include <unicode/usetiter.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vardelo {
namespace {

// ICU's Arabic collation at secondary strength, built here apart from Collation: the order
// Collation must give.
class IcuOrder {
 public:
  explicit IcuOrder(icu::Collator::ECollationStrength strength = icu::Collator::SECONDARY) {
    UErrorCode status = U_ZERO_ERROR;
    collator_.reset(icu::Collator::createInstance(icu::Locale("ar"), status));
    EXPECT_TRUE(U_SUCCESS(status));
    collator_->setStrength(strength);
  }

  int compare(const AnsiText& a, const AnsiText& b) const {
    UErrorCode status = U_ZERO_ERROR;
    const std::u16string left = utf16(a), right = utf16(b);
    return collator_->compare(left.data(), static_cast<int32_t>(left.size()), right.data(),
                              static_cast<int32_t>(right.size()), status);
  }

  std::vector<AnsiText> stableSorted(std::vector<AnsiText> texts) const {
    std::stable_sort(texts.begin(), texts.end(),
                     [&](const AnsiText& a, const AnsiText& b) { return compare(a, b) < 0; });
    return texts;
  }

 private:
  static std::u16string utf16(const AnsiText& text) {
    std::u16string units;
    for (const char c : text) units += unicodeOf(static_cast<unsigned char>(c));
    return units;
  }

  std::unique_ptr<icu::Collator> collator_;
};

int sign(int v) { return (v > 0) - (v < 0); }

// Fails with the first place where the two orders part, in readable text.
void expectSameOrder(const std::vector<AnsiText>& actual, const std::vector<AnsiText>& expected,
                     const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  const auto parted = std::mismatch(actual.begin(), actual.end(), expected.begin());
  if (parted.first == actual.end()) return;
  const auto at = parted.first - actual.begin();
  ADD_FAILURE() << what << ": at " << at << " got \"" << toUtf8(*parted.first) << "\", ICU has \""
                << toUtf8(*parted.second) << "\"";
}

// Names as a card file holds them, and the traps of the code page: Arabic and Latin letters
// of both cases, marks, the tatweel, hamza forms, accented letters, blanks, digits,
// punctuation, and the characters ICU weighs as several ("œ" as "oe", "…", "آ", "¼") or
// otherwise after some neighbour (the middle dot after "L").
class NameMaker {
 public:
  explicit NameMaker(unsigned seed) : random_(seed) {}

  // A name; hard is how likely each piece is one of the characters ICU weighs as several
  // or by their neighbours.
  AnsiText name(double hard) {
    if (!made_.empty() && chance(0.3)) return variant(made_[pick(made_.size())]);
    AnsiText n;
    const size_t pieces = pick(chance(0.5) ? 6 : 20);
    for (size_t i = 0; i < pieces; ++i) n += piece(hard);
    made_.push_back(n);
    return n;
  }

  std::vector<AnsiText> list(size_t size, double hard) {
    std::vector<AnsiText> names;
    for (size_t i = 0; i < size; ++i) names.push_back(name(hard));
    return names;
  }

  size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

 private:
  AnsiText from(const AnsiText& choices) { return AnsiText(1, choices[pick(choices.size())]); }

  AnsiText piece(double hard) {
    static const AnsiText arabic = ansi("ابتثجحخدذرزسشصضطظعغفقكلمنهويىةپچژگک");
    static const AnsiText hamzas = ansi("أإآؤئء");
    static const AnsiText marks = ansi("َُِّْـًٌٍ");  // with the tatweel
    static const AnsiText latin = ansi("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    static const AnsiText accented = ansi("éèêëàâçîïôûùüœŒ");
    static const AnsiText others = ansi(" \u00A0 0123456789.,-'()/&،؛؟\u200C\u200E\u200F");
    static const std::vector<AnsiText> hardPieces = {
        ansi("œ"), ansi("Œ"), ansi("…"), ansi("™"),  ansi("آ"),  ansi("¼"),
        ansi("½"), ansi("¾"), ansi("·"), ansi("L·"), ansi("l·"), ansi("l·l")};
    if (chance(hard)) return hardPieces[pick(hardPieces.size())];
    switch (pick(12)) {
      case 0:
        return from(hamzas);
      case 1:
      case 2:
        return from(marks);
      case 3:
        return from(accented);
      case 4:
        return from(others);
      case 5:
      case 6:
      case 7:
        return from(latin);
      default:
        return from(arabic);
    }
  }

  // The same name, one that differs from it only in letter case, marks, the tatweel or an
  // accent, so that ties at the primary level go to ICU, or one that begins with it.
  AnsiText variant(AnsiText n) {
    if (n.empty()) return n;
    const size_t at = pick(n.size());
    switch (pick(7)) {
      case 0:
        return n;
      case 5:
        return n + piece(0);
      case 6:
        return n + ' ' + made_[pick(made_.size())];
      case 1:
        std::transform(n.begin(), n.end(), n.begin(), [&](char c) {
          return chance(0.5) && c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
        });
        return n;
      case 2:
        return n.insert(at, from(ansi("َُِّْ")));
      case 3:
        return n.insert(at, ansi("ـ"));
      default:
        if (n[at] == 'e') n.replace(at, 1, ansi("é"));
        if (n[at] == ansi("ا")[0]) n.replace(at, 1, ansi("أ"));
        return n;
    }
  }

  std::mt19937 random_;
  std::vector<AnsiText> made_;
};

// Texts put in order by the quick sort of order, which sorts views of them.
void sortTexts(const Collation& order, std::vector<AnsiText>& texts) {
  const std::vector<AnsiView> views(texts.begin(), texts.end());
  const std::vector<AnsiView> sorted = order.sorted(views);
  texts = std::vector<AnsiText>(sorted.begin(), sorted.end());
}

// The bulk sort, the way a sorted list box gets the names of a card file.
std::vector<AnsiText> sortedInBulk(std::vector<AnsiText> names) {
  sortTexts(Collation::instance(), names);
  return names;
}

TEST(CollationSort, GivesIcuOrderOnRandomLists) {
  const IcuOrder icu;
  // Its own instance, so that it meets every pair of neighbours for the first time.
  const Collation fresh;
  NameMaker maker(20240611);
  size_t names = 0;
  for (int list = 0; list < 600; ++list) {
    // None, few and many names that the table cannot place, and lists of one name.
    const double hard = std::vector<double>{0, 0.002, 0.02, 0.2}[static_cast<size_t>(list % 4)];
    std::vector<AnsiText> texts = maker.list(maker.pick(80), hard);
    names += texts.size();
    const std::vector<AnsiText> expected = icu.stableSorted(texts);
    if (list % 2 == 0) {
      sortTexts(fresh, texts);
      expectSameOrder(texts, expected, "list " + std::to_string(list));
    } else {
      expectSameOrder(sortedInBulk(texts), expected, "list " + std::to_string(list));
    }
  }
  // Long lists, as a card file has them.
  for (const double hard : {0.0, 0.0005, 0.05}) {
    std::vector<AnsiText> texts = maker.list(3000, hard);
    names += texts.size();
    expectSameOrder(sortedInBulk(texts), icu.stableSorted(texts), "long list");
  }
  EXPECT_GT(names, 30000u);
  RecordProperty("names", static_cast<int>(names));
}

TEST(CollationSort, PlacesEverySingleCharacter) {
  std::vector<AnsiText> texts;
  for (int b = 0; b < 256; ++b) texts.push_back(AnsiText(1, static_cast<char>(b)));
  // Twice over and shuffled, so that equal characters must keep their order.
  std::vector<AnsiText> twice = texts;
  twice.insert(twice.end(), texts.begin(), texts.end());
  std::shuffle(twice.begin(), twice.end(), std::mt19937(7));
  expectSameOrder(sortedInBulk(twice), IcuOrder().stableSorted(twice), "characters");
}

// The names among enough plain ones that the quick sort places them itself, rather than
// handing a list full of names it cannot place to ICU's sort keys; shuffled.
std::vector<AnsiText> amongPlainNames(std::vector<AnsiText> names) {
  const Collation& order = Collation::instance();
  const auto hard = std::count_if(names.begin(), names.end(), [&](const AnsiText& n) {
    return std::any_of(n.begin(), n.end(), [&](char c) {
      return order.ranksOf(static_cast<unsigned char>(c)).onlyIcu || c == ansi("·")[0];
    });
  });
  NameMaker maker(3);
  for (auto plain = hard * 20; plain > 0; --plain) names.push_back(maker.name(0));
  std::shuffle(names.begin(), names.end(), std::mt19937(17));
  return names;
}

TEST(CollationSort, PlacesEveryPairAndRowOfThreeOfTrickyCharacters) {
  // Letters with the same primary weight, expansions and what they expand to, contraction
  // and pre-context neighbours, marks, ignorables and blanks.
  const AnsiText tricky = ansi("Llo·œŒe.…1¼½ءاآأؤئيى َّـtTm™\u200C\u00A0éE");
  const AnsiText thirds = ansi("L·آء.e");
  std::vector<AnsiText> pairs, rows;
  for (const char a : tricky)
    for (const char b : tricky) {
      pairs.push_back(AnsiText(1, a) + b);
      for (const char c : thirds) rows.push_back(AnsiText(1, a) + b + c);
    }
  std::shuffle(pairs.begin(), pairs.end(), std::mt19937(11));
  std::shuffle(rows.begin(), rows.end(), std::mt19937(13));
  const IcuOrder icu;
  for (const std::vector<AnsiText>* names : {&pairs, &rows}) {
    const std::string what = names == &pairs ? "pairs" : "rows of three";
    expectSameOrder(sortedInBulk(*names), icu.stableSorted(*names), what);
    // Met for the first time, among plain names.
    const Collation fresh;
    std::vector<AnsiText> mixed = amongPlainNames(*names);
    const std::vector<AnsiText> expected = icu.stableSorted(mixed);
    sortTexts(fresh, mixed);
    expectSameOrder(mixed, expected, what + " among plain names");
  }
}

// ICU's whole list, costly to make and so not what Collation reads, of the strings it weighs
// otherwise than their characters one by one (contractions, and pre-contexts with the
// character they change): those the code page can write once composed. No text of the code
// page holds the others, as alef maksura with hamza below: the marks of a decomposition come
// only after the letter they belong to.
std::vector<AnsiText> contextsOfTheCodePage() {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance("ar", status));
  icu::UnicodeSet contexts;
  ucol_getContractionsAndExpansions(collator->toUCollator(), contexts.toUSet(), nullptr, true,
                                    &status);
  EXPECT_TRUE(U_SUCCESS(status));
  std::vector<AnsiText> written;
  icu::UnicodeSetIterator each(contexts);
  while (each.next()) {
    std::string utf8;
    nfc->normalize(each.getString(), status).toUTF8String(utf8);
    if (const std::optional<AnsiText> text = fromUtf8(utf8)) written.push_back(*text);
  }
  EXPECT_FALSE(written.empty());
  return written;
}

TEST(CollationSort, MeetsNoContractionNorPreContextBeyondAPairOfNeighbours) {
  // The quick order asks ICU about pairs of neighbours and nothing longer: each context must
  // be one character or two, the second no mark, which ICU would also find after other marks.
  for (const AnsiText& context : contextsOfTheCodePage()) {
    ASSERT_LE(context.size(), 2u) << toUtf8(context);
    if (context.size() == 2) {
      EXPECT_EQ(u_getCombiningClass(unicodeOf(static_cast<unsigned char>(context[1]))), 0)
          << toUtf8(context);
    }
  }
}

TEST(CollationSort, PlacesEveryContractionAndPreContextIcuHasForTheCodePage) {
  std::vector<AnsiText> names;
  for (const AnsiText& context : contextsOfTheCodePage())
    for (const AnsiText& around : {AnsiText(), ansi("a"), ansi("L"), ansi("ب")})
      names.insert(names.end(), {around + context, context + around, around + context + around});
  const std::vector<AnsiText> mixed = amongPlainNames(names);
  const Collation fresh;
  std::vector<AnsiText> sorted = mixed;
  sortTexts(fresh, sorted);
  expectSameOrder(sorted, IcuOrder().stableSorted(mixed), "contexts");
}

TEST(CollationSort, PlacesNamesThatShareLongBeginnings) {
  // The quick order reads the first four ranks of a name at once and the rest byte by byte:
  // names that part at every place around that border, or that begin one another.
  const AnsiText stem = ansi("عبد الرحمن Abderrahmane");
  const std::vector<AnsiText> ends = {AnsiText(), ansi("a"), ansi("B"), ansi(" c"),
                                      ansi("é"),  ansi("َ"),  ansi("ـ"), ansi("œ"),
                                      ansi("آ"),  ansi("ء"), ansi("…"), ansi("zz")};
  std::vector<AnsiText> names;
  for (size_t length = 0; length <= stem.size(); ++length)
    for (const AnsiText& end : ends) names.push_back(stem.substr(0, length) + end);
  std::shuffle(names.begin(), names.end(), std::mt19937(5));
  expectSameOrder(sortedInBulk(names), IcuOrder().stableSorted(names), "long names");
}

TEST(Collation, CompareIsIcusAndPlacesOneNameAsTheBulkLoadDoes) {
  const IcuOrder icu;
  const Collation& order = Collation::instance();
  NameMaker maker(99);
  for (int i = 0; i < 3000; ++i) {
    const AnsiText a = maker.name(0.05), b = maker.name(0.05);
    ASSERT_EQ(sign(order.compare(a, b)), sign(icu.compare(a, b)))
        << toUtf8(a) << " / " << toUtf8(b);
  }
  const std::vector<AnsiText> names = maker.list(400, 0.05);
  // A sorted list box places a name added alone after the last one that compares before it
  // or equal: the order must come out as the bulk sort's.
  std::vector<AnsiText> oneByOne;
  for (const AnsiText& n : names) {
    const auto at = std::upper_bound(
        oneByOne.begin(), oneByOne.end(), n,
        [&](const AnsiText& a, const AnsiText& b) { return order.compare(a, b) < 0; });
    oneByOne.insert(at, n);
  }
  expectSameOrder(oneByOne, sortedInBulk(names), "added one by one");
}

TEST(CollationTable, RanksOrderTheCharactersAsIcusPrimaryLevel) {
  const IcuOrder primary(icu::Collator::PRIMARY);
  const Collation& order = Collation::instance();
  const auto ranks = [&](int b) {
    const CharacterRanks& r = order.ranksOf(static_cast<unsigned char>(b));
    return std::vector<int>(r.ranks.begin(), r.ranks.begin() + r.count);
  };
  for (int a = 0; a < 256; ++a) {
    if (order.ranksOf(static_cast<unsigned char>(a)).onlyIcu) continue;
    const AnsiText one(1, static_cast<char>(a));
    EXPECT_EQ(ranks(a).empty(), primary.compare(one, AnsiText()) == 0) << toUtf8(one);
    for (int b = 0; b < 256; ++b) {
      if (order.ranksOf(static_cast<unsigned char>(b)).onlyIcu) continue;
      const AnsiText other(1, static_cast<char>(b));
      const std::vector<int> left = ranks(a), right = ranks(b);
      const int byRanks = left < right ? -1 : left > right ? 1 : 0;
      ASSERT_EQ(byRanks, sign(primary.compare(one, other)))
          << toUtf8(one) << " / " << toUtf8(other);
    }
  }
}

}  // namespace
}  // namespace vardelo
