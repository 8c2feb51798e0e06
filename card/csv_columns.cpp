/*
 * Turns the header row of a CSV file into a layout that says what each column brings: a role, a
 * slot for numbers and e-mail addresses, a group for the parts of an address. layoutOf folds each
 * name to a key and asks meaningOf, which looks the key up as it stands and then with Google's
 * number taken out. The table behind it is built from the lists below on first use and only read
 * from then on. A second pass in layoutOf ties value columns to the columns of their kinds.
 * slotOfKind makes a slot of the text of a kind, and placementOf gives the card texts and label
 * that belong to a slot.
 */
#include "card/csv_columns.h"

#include <algorithm>
#include <span>
#include <unordered_map>

#include "card/info_labels.h"
#include "text/ascii.h"

namespace vardelo::csv {
namespace {

// The groups of the parts of an address, the same in every header: Outlook's "Business" and
// Thunderbird's "Work" are one. Google's numbered addresses come after.
enum : uint16_t { kOnlyAddress, kHome, kWork, kOther, kNumbered };

// The constructors are implicit so that the lists can write {GivenName}, {Number, Slot::Fax} or
// {Street, kHome}. The type of the second value picks the constructor, so an entry sets a slot or
// a group, not both.
struct Meaning {
  constexpr Meaning(Role role, Slot slot = Slot::ByKind) : role(role), slot(slot) {}
  constexpr Meaning(Role role, uint16_t group) : role(role), group(group) {}
  Role role;
  Slot slot = Slot::ByKind;
  uint16_t group = kOnlyAddress;  // for the parts of an address
};

// A column of a header this program knows. In a name, "{}" stands for each word of the
// header's groups, "#" for the number of Google's numbered columns.
struct Known {
  std::string_view name;
  Meaning meaning;
};

// The word goes in for "{}", but the group is used for parts of an address only: with "Home", "{}
// City" becomes "home city" in kHome, while "{} Phone" becomes "home phone" with its group
// unchanged.
struct GroupWord {
  std::string_view word;
  uint16_t group;
};

// A column with "{}" adds no key when groups is empty, so a header without groups must spell its
// names out.
struct Header {
  std::span<const Known> columns;
  std::span<const GroupWord> groups;
};

using enum Role;

// What the columns of a card's own texts bring, under their keys and their Arabic names.
constexpr std::array<Meaning, kCardTextCount> kTextMeanings = {{
    {FullName},
    {Notes},
    {Number, Slot::Mobile},
    {Number, Slot::Phone},
    {Number, Slot::SecondPhone},
    {Number, Slot::Fax},
    {Email, Slot::Email},
    {Email, Slot::SecondEmail},
    {Web},
    {WholeAddress},
}};

// The headers other programs export. A name that several of them share is listed with the
// first only.
constexpr Known kEnglish[] = {
    {"First Name", {GivenName}}, {"Middle Name", {MiddleName}}, {"Last Name", {FamilyName}},
    {"Notes", {Notes}},          {"Job Title", {JobTitle}},     {"Birthday", {Birthday}},
};

// Numbers and e-mail addresses keep Slot::ByKind here, since Google puts their kind in a column of
// its own, "- Type" or "- Label". The names with "#" are met through the pattern that numbered
// makes.
constexpr Known kGoogle[] = {
    {"Given Name", {GivenName}},
    {"Nickname", {Nickname}},
    {"Additional Name", {MiddleName}},
    {"Family Name", {FamilyName}},
    {"Organization Name", {Organization}},
    {"Organization Title", {JobTitle}},
    {"Organization # - Name", {Organization}},
    {"Organization # - Title", {JobTitle}},
    {"Group Membership", {Groups}},
    {"Labels", {Groups}},
    {"E-mail # - Value", {Email}},
    {"Phone # - Value", {Number}},
    {"Website # - Value", {Web}},
    {"Address # - Formatted", {WholeAddress}},
    {"Address # - Street", {Street}},
    {"Address # - Extended Address", {Extended}},
    {"Address # - PO Box", {PostOfficeBox}},
    {"Address # - City", {City}},
    {"Address # - Region", {Region}},
    {"Address # - Postal Code", {PostalCode}},
    {"Address # - Country", {Country}},
};

// The names marked Ignored are listed so that they count as known; without an entry layoutOf would
// report them among the unused columns.
constexpr Known kOutlook[] = {
    {"Company", {Organization}},
    {"{} Street", {Street}},
    {"{} Street 2", {Street}},
    {"{} Street 3", {Street}},
    {"{} Address PO Box", {PostOfficeBox}},
    {"{} City", {City}},
    {"{} State", {Region}},
    {"{} Postal Code", {PostalCode}},
    {"{} Country/Region", {Country}},
    {"Mobile Phone", {Number, Slot::Mobile}},
    {"{} Phone", {Number, Slot::Phone}},
    {"{} Phone 2", {Number, Slot::Phone}},
    {"Primary Phone", {Number, Slot::Phone}},
    {"Company Main Phone", {Number, Slot::Phone}},
    {"Car Phone", {Number, Slot::Phone}},
    {"Pager", {Number, Slot::Phone}},
    {"{} Fax", {Number, Slot::Fax}},
    {"E-mail Address", {Email, Slot::Email}},
    {"E-mail 2 Address", {Email, Slot::Email}},
    {"E-mail 3 Address", {Email, Slot::Email}},
    {"Web Page", {Web}},
    {"Anniversary", {Anniversary}},
    {"E-mail Type", {Ignored}},
    {"E-mail 2 Type", {Ignored}},
    {"E-mail 3 Type", {Ignored}},
    {"E-mail Display Name", {Ignored}},
    {"E-mail 2 Display Name", {Ignored}},
    {"E-mail 3 Display Name", {Ignored}},
    {"Gender", {Ignored}},
    {"Initials", {Ignored}},
    {"Priority", {Ignored}},
    {"Private", {Ignored}},
    {"Sensitivity", {Ignored}},
};
constexpr GroupWord kOutlookGroups[] = {{"Business", kWork}, {"Home", kHome}, {"Other", kOther}};

constexpr Known kOutlookFrench[] = {
    {"Prénom", {GivenName}},
    {"Deuxième prénom", {MiddleName}},
    {"Nom", {FamilyName}},
    {"Société", {Organization}},
    {"Fonction", {JobTitle}},
    {"Rue ({})", {Street}},
    {"Rue ({}) 2", {Street}},
    {"Rue ({}) 3", {Street}},
    {"Ville ({})", {City}},
    {"Dép/Région ({})", {Region}},
    {"Code postal ({})", {PostalCode}},
    {"Pays/Région ({})", {Country}},
    {"Téléphone mobile", {Number, Slot::Mobile}},
    {"Tél. mobile", {Number, Slot::Mobile}},
    {"Téléphone ({})", {Number, Slot::Phone}},
    {"Téléphone 2 ({})", {Number, Slot::Phone}},
    {"Téléphone principal", {Number, Slot::Phone}},
    {"Téléphone société", {Number, Slot::Phone}},
    {"Télécopie ({})", {Number, Slot::Fax}},
    {"Adresse de messagerie", {Email, Slot::Email}},
    {"Adresse de messagerie 2", {Email, Slot::Email}},
    {"Adresse de messagerie 3", {Email, Slot::Email}},
    {"Page Web", {Web}},
    {"Anniversaire", {Anniversary}},
    {"Type de messagerie", {Ignored}},
    {"Type de messagerie 2", {Ignored}},
    {"Type de messagerie 3", {Ignored}},
    {"Nom complet de l'adresse de messagerie", {Ignored}},
    {"Nom complet de l'adresse de messagerie 2", {Ignored}},
    {"Nom complet de l'adresse de messagerie 3", {Ignored}},
    {"Sexe", {Ignored}},
    {"Initiales", {Ignored}},
    {"Priorité", {Ignored}},
    {"Privé", {Ignored}},
    {"Critère de diffusion", {Ignored}},
};
constexpr GroupWord kOutlookFrenchGroups[] = {
    {"bureau", kWork}, {"domicile", kHome}, {"autre", kOther}};

// "Home Phone" needs no entry: Outlook's "{} Phone" already makes that key. Outlook's "{} City"
// and "{} State" likewise come first for Home, with the same meaning as here.
constexpr Known kThunderbird[] = {
    {"Display Name", {FullName}},
    {"Primary Email", {Email, Slot::Email}},
    {"Secondary Email", {Email, Slot::Email}},
    {"Work Phone", {Number, Slot::Phone}},
    {"Fax Number", {Number, Slot::Fax}},
    {"Pager Number", {Number, Slot::Phone}},
    {"Mobile Number", {Number, Slot::Mobile}},
    {"{} Address", {Street}},
    {"{} Address 2", {Street}},
    {"{} City", {City}},
    {"{} State", {Region}},
    {"{} ZipCode", {PostalCode}},
    {"{} Country", {Country}},
    {"Organization", {Organization}},
    {"Web Page 1", {Web}},
    {"Web Page 2", {Web}},
};
constexpr GroupWord kThunderbirdGroups[] = {{"Home", kHome}, {"Work", kWork}};

// The home address has plain names here, "Ville" or "Code postal", so the group is given in each
// entry and not through a "{}" word.
constexpr Known kThunderbirdFrench[] = {
    {"Nom de famille", {FamilyName}},
    {"Nom à afficher", {FullName}},
    {"Adresse électronique principale", {Email, Slot::Email}},
    {"Adresse électronique secondaire", {Email, Slot::Email}},
    {"Tél. professionnel", {Number, Slot::Phone}},
    {"Tél. personnel", {Number, Slot::Phone}},
    {"Portable", {Number, Slot::Mobile}},
    {"Adresse privée", {Street, kHome}},
    {"Adresse privée 2", {Street, kHome}},
    {"Adresse professionnelle", {Street, kWork}},
    {"Adresse professionnelle 2", {Street, kWork}},
    {"Ville", {City, kHome}},
    {"Pays/État", {Region, kHome}},
    {"Code postal", {PostalCode, kHome}},
    {"Pays/Région", {Country, kHome}},
    {"Profession", {JobTitle}},
    {"Page Web 1", {Web}},
    {"Page Web 2", {Web}},
};

// The order is one of precedence: when two headers make the same key, the earlier one's meaning
// stays.
constexpr Header kHeaders[] = {
    {kEnglish, {}},
    {kGoogle, {}},
    {kOutlook, kOutlookGroups},
    {kOutlookFrench, kOutlookFrenchGroups},
    {kThunderbird, kThunderbirdGroups},
    {kThunderbirdFrench, {}},
};

// Rests on the order of Role: Street and whatever is declared after it count as parts of an
// address and take a group.
bool isAddressPart(Role role) { return role >= Street; }

// A key as the columns are found by: without the blanks around it, ASCII letters small.
std::string keyOf(std::string_view name) { return lowerAscii(trimmed(name)); }

// Every known column by its key, a name in several headers with the first meaning given.
const std::unordered_map<std::string, Meaning>& knownColumns() {
  // Built once, at the first call; the initialisation of a local static is safe even when several
  // threads arrive together.
  static const std::unordered_map<std::string, Meaning> known = [] {
    std::unordered_map<std::string, Meaning> all;
    for (size_t text = 0; text < kCardTextCount; ++text) {
      // emplace leaves an existing key alone, so a card's own names win over those of the headers.
      // They go in without keyOf and must therefore already be in the form it gives, or no lookup
      // would find them.
      all.emplace(std::string(kCardKeys[text]), kTextMeanings[text]);
      all.emplace(std::string(kCardTextShortNames[text]), kTextMeanings[text]);
    }
    for (const Header& header : kHeaders) {
      for (const Known& column : header.columns) {
        const std::string key = keyOf(column.name);
        const size_t slot = key.find("{}");
        if (slot == std::string::npos) {
          all.emplace(key, column.meaning);
          continue;
        }
        for (const GroupWord& group : header.groups) {
          Meaning meaning = column.meaning;
          if (isAddressPart(meaning.role)) meaning.group = group.group;
          // The replacement is made in a copy, so that key still holds its "{}" for the next
          // group.
          all.emplace(std::string(key).replace(slot, 2, keyOf(group.word)), meaning);
        }
      }
    }
    return all;
  }();
  return known;
}

// Google's numbered columns, "Phone 2 - Value": the key with "#" for the number, the number,
// and the key of the column up to its part ("phone 2").
struct Numbered {
  std::string pattern;
  unsigned number = 0;
  // stem and part look into the key passed to numbered, so that key must outlive them; pattern
  // owns its text.
  std::string_view stem;
  std::string_view part;
};

// For "phone 2 - value" the stem is "phone 2", the pattern "phone # - value", the number 2 and the
// part "value". The key must have been through keyOf, as the parts are compared in small letters.
std::optional<Numbered> numbered(std::string_view key) {
  const size_t dash = key.find(" - ");
  if (dash == std::string_view::npos) return std::nullopt;
  const std::string_view stem = key.substr(0, dash);
  const size_t space = stem.rfind(' ');
  // The length counts the blank too, so one to three digits pass. This keeps the number at 999 or
  // below, and the sum in the loop cannot overflow.
  if (space == std::string_view::npos || space + 1 == stem.size() || stem.size() - space > 4)
    return std::nullopt;
  unsigned number = 0;
  for (const char c : stem.substr(space + 1)) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<unsigned>(c - '0');
  }
  return Numbered{std::string(stem.substr(0, space)) + " #" + std::string(key.substr(dash)), number,
                  stem, key.substr(dash + 3)};
}

std::optional<Meaning> meaningOf(std::string_view key) {
  const auto& known = knownColumns();
  // Whole names go first, so that one with a number of its own, such as "e-mail 2 address", is
  // found as listed.
  if (const auto found = known.find(std::string(key)); found != known.end()) return found->second;
  const std::optional<Numbered> number = numbered(key);
  if (!number) return std::nullopt;
  if (const auto found = known.find(number->pattern); found != known.end()) {
    Meaning meaning = found->second;
    // Each numbered address gets a group past the fixed ones: "address 2 - city" has kNumbered +
    // 2, which is 6, and so stays apart from "address 1 - city" with 5.
    if (isAddressPart(meaning.role))
      meaning.group = static_cast<uint16_t>(kNumbered + std::min(number->number, 999u));
    return meaning;
  }
  // Any other numbered value goes into the notes after its kind, which nothing else needs.
  if (number->part == "value") return Meaning{LabelledValue};
  if (number->part == "type" || number->part == "label") return Meaning{Ignored};
  return std::nullopt;
}

// Whether a header row has room for only one column of the role, in one group.
bool takesOneColumn(Role role) {
  // Street is left out because one address may spread it over several columns, such as "Home
  // Street" and "Home Street 2". Numbers, e-mail addresses and web pages may also come more than
  // once.
  switch (role) {
    case FullName:
    case GivenName:
    case MiddleName:
    case FamilyName:
    case Organization:
    case Extended:
    case PostOfficeBox:
    case City:
    case Region:
    case PostalCode:
    case Country:
    case WholeAddress:
      return true;
    default:
      return false;
  }
}

// The place in columns of the kind of a Google value column, "Phone 1 - Type" or "- Label"
// for "Phone 1 - Value".
std::optional<size_t> kindColumnOf(const std::vector<Column>& columns, const Column& column) {
  // Kept in a local because the stem and part of number look into it through the loop.
  const std::string key = keyOf(column.name);
  const std::optional<Numbered> number = numbered(key);
  if (!number || number->part != "value") return std::nullopt;
  for (size_t c = 0; c < columns.size(); ++c) {
    const std::string other = keyOf(columns[c].name);
    // The rest after the stem must match whole: "phone 10 - type" also starts with "phone 1", but
    // its rest is "0 - type", so it is not taken for the kind of "phone 1 - value".
    if (other.starts_with(number->stem) && (other.substr(number->stem.size()) == " - type" ||
                                            other.substr(number->stem.size()) == " - label"))
      return c;
  }
  return std::nullopt;
}

void addOnce(std::vector<std::string>& names, const std::string& name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

}  // namespace

const Placement& placementOf(Slot slot) {
  using enum CardText;
  // Indexed by the value of Slot, so the rows must stand in the order of its enumerators. The
  // second slots name the same two texts as the first ones, in reverse order. Web means the card
  // text here, as the using enum above hides the role of that name.
  static constexpr Placement kPlacements[] = {
      {{Phone1, Phone2}, 2, info_label::kPhone},  // ByKind: a number of no kind is a phone
      {{Mobile}, 1, info_label::kMobile},
      {{Phone1, Phone2}, 2, info_label::kPhone},
      {{Phone2, Phone1}, 2, info_label::kPhone},
      {{Fax}, 1, info_label::kFax},
      {{Email1, Email2}, 2, info_label::kEmail},
      {{Email2, Email1}, 2, info_label::kEmail},
      {{Web}, 1, info_label::kWeb},
      {{Address}, 1, info_label::kAddress},
  };
  return kPlacements[static_cast<size_t>(slot)];
}

// Finds the slot for the kind written beside a value. An empty or unknown kind gives Slot::Email
// for an e-mail address and Slot::Phone otherwise.
Slot slotOfKind(Role role, std::string_view kind) {
  kind = trimmed(kind);
  if (kind.starts_with("* ")) kind = trimmed(kind.substr(2));  // Google marks the first so
  // The card's own short names come first, as they tell the second phone or e-mail address from
  // the first. The role must agree, so the name of an e-mail text does not count beside a number.
  for (size_t text = 0; text < kCardTextCount; ++text)
    if (kind == kCardTextShortNames[text] && kTextMeanings[text].role == role)
      return kTextMeanings[text].slot;
  if (role == Email) return Slot::Email;
  const std::string key = lowerAscii(kind);
  // Fax is tried before mobile, so a kind holding both words is a fax. Parts of words are enough:
  // "Work Fax" gives Slot::Fax and "Cellular" gives Slot::Mobile.
  if (key.find("fax") != std::string::npos) return Slot::Fax;
  if (key.find("mobile") != std::string::npos || key.find("cell") != std::string::npos)
    return Slot::Mobile;
  return Slot::Phone;
}

// named holds the place and name of each column, with places rising. Every entry gets a Column in
// the same order, even when its name is repeated or unknown, so that kindColumn can index
// layout.columns.
Layout layoutOf(const std::vector<std::pair<size_t, std::string>>& named) {
  Layout layout;
  std::vector<std::string> keys;
  std::vector<std::pair<Role, uint16_t>> taken;
  for (const auto& [place, name] : named) {
    Column column;
    column.place = place;
    column.name = trimmed(name);
    const std::string key = keyOf(name);
    // Compared by key, so "Phone" and " phone " are the same column; the first keeps its meaning
    // and later ones get none. Unknown names are remembered too.
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
      addOnce(layout.repeatedColumns, column.name);
    } else if (const std::optional<Meaning> meaning = meaningOf(key)) {
      // Set for an Ignored column as well, and for one turned away just below because its role is
      // taken.
      layout.knowsAny = true;
      // Role and group together: "home city" and "business city" both find room, but "given name"
      // after "first name" is a second GivenName in the same group and is listed as unused.
      const std::pair<Role, uint16_t> once{meaning->role, meaning->group};
      if (takesOneColumn(meaning->role) &&
          std::find(taken.begin(), taken.end(), once) != taken.end()) {
        addOnce(layout.unusedColumns, column.name);
      } else {
        taken.push_back(once);
        column.role = meaning->role;
        column.slot = meaning->slot;
        column.group = meaning->group;
      }
    } else {
      addOnce(layout.unusedColumns, column.name);
    }
    keys.push_back(key);
    layout.columns.push_back(std::move(column));
  }
  // Needs the finished list, since a kind may stand before or after its value. The result is an
  // index into layout.columns, which differs from the column's place when named skips places.
  for (Column& column : layout.columns)
    if (column.role == Number || column.role == Email || column.role == LabelledValue)
      column.kindColumn = kindColumnOf(layout.columns, column);
  // The width comes from the last place, not from the number of names: places 0, 1 and 3 give a
  // width of 4.
  if (!named.empty()) layout.width = named.back().first + 1;
  return layout;
}

}  // namespace vardelo::csv
