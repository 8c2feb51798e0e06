#include "card/vcard_writer.h"

#include <array>
#include <cstring>
#include <string>

#include "text/byte_forms.h"

namespace vardelo {
namespace {

// The octets a line may hold before its CR LF; a longer one goes on in a line that begins
// with a space.
constexpr size_t kLineOctets = 75;

// How a value is written, each kind escaping what would end it or change its meaning.
enum class Escaping {
  Text,       // a text value or a component of N or ADR: "\\", ",", ";" and line breaks
  Parameter,  // a parameter value in quotes (RFC 6868): "^", "\"" and line breaks
};

// Each byte of the code page as it stands in a value: its UTF-8 form, or its escape; three
// bytes at most.
using Form = ByteForm<4>;
using Forms = ByteForms<4>;

Forms formsOf(Escaping escaping) {
  Forms forms{};
  for (int b = 0; b < 256; ++b) {
    std::string form(utf8Of(static_cast<unsigned char>(b)));
    const bool lineBreak = b == '\r' || b == '\n';
    if (escaping == Escaping::Text) {
      if (b == '\\' || b == ',' || b == ';') form = {'\\', static_cast<char>(b)};
      if (lineBreak) form = "\\n";
    } else {
      if (b == '^') form = "^^";
      if (b == '"') form = "^'";
      if (lineBreak) form = "^n";
    }
    forms[static_cast<size_t>(b)] = byteForm<4>(form);
  }
  return forms;
}

const Forms& formsFor(Escaping escaping) {
  static const std::array<Forms, 2> tables = {formsOf(Escaping::Text),
                                              formsOf(Escaping::Parameter)};
  return tables[static_cast<size_t>(escaping)];
}

// Writes content lines into space large enough for all of them, folding them as they grow.
class ContentLines {
 public:
  explicit ContentLines(char* at) : at_(at) {}
  char* end() const { return at_; }

  // Bytes that need no escaping: names, parameters, separators.
  void plain(std::string_view ascii) {
    if (column_ + ascii.size() <= kLineOctets) {
      std::memcpy(at_, ascii.data(), ascii.size());
      at_ += ascii.size();
      column_ += ascii.size();
      return;
    }
    for (const char c : ascii) put(byteForm<4>(std::string_view(&c, 1)));
  }

  // A text of the code page, escaped. A line break, CR LF as the card keeps it or a lone CR
  // or LF, is one escaped line break.
  void value(AnsiView ansi, Escaping escaping) {
    const Forms& forms = formsFor(escaping);
    for (size_t i = 0; i < ansi.size(); ++i) {
      if (ansi[i] == '\n' && i > 0 && ansi[i - 1] == '\r') continue;
      put(forms[static_cast<unsigned char>(ansi[i])]);
    }
  }

  void endLine() {
    std::memcpy(at_, "\r\n", 2);
    at_ += 2;
    column_ = 0;
  }

  // A whole line of a name and parameters and a value, when there is a value.
  void property(std::string_view head, AnsiView ansi, Escaping escaping) {
    if (ansi.empty()) return;
    plain(head);
    value(ansi, escaping);
    endLine();
  }

 private:
  // The bytes of one character or escape, which a fold never cuts: "\r\n " before them when
  // they would pass the end of the line.
  void put(const Form& form) {
    if (column_ + form.size > kLineOctets) {
      std::memcpy(at_, "\r\n ", 3);
      at_ += 3;
      column_ = 1;
    }
    std::memcpy(at_, form.bytes, sizeof form.bytes);  // a fixed size: one store
    at_ += form.size;
    column_ += form.size;
  }

  char* at_;
  size_t column_ = 0;
};

}  // namespace

void VCardWriter::add(std::span<const AnsiView, kCardTextCount> texts) {
  const auto text = [&](CardText which) { return texts[static_cast<size_t>(which)]; };
  const bool v4 = version_ == VCardVersion::V4;
  // Space for the whole card at once: at most three octets per character, the folds, the
  // address written twice, and the names and parameters.
  size_t most = 512;
  for (const AnsiView t : texts) most += 8 * t.size();
  ContentLines lines(buffer_.spaceFor(most));

  lines.plain("BEGIN:VCARD");
  lines.endLine();
  lines.plain(v4 ? "VERSION:4.0" : "VERSION:3.0");
  lines.endLine();
  const AnsiView name = text(CardText::Name);
  lines.plain("FN:");
  lines.value(name, Escaping::Text);
  lines.endLine();
  // The card holds one name, in the order it is said, which for an Arabic name begins with
  // the given name ("أحمد بن علي"): taken whole for the family name, it would be sorted and
  // shown by its first word as the surname. Whole in the given name, readers show it as it is.
  lines.plain("N:;");
  lines.value(name, Escaping::Text);
  lines.plain(";;;");
  lines.endLine();
  lines.property(v4 ? "TEL;TYPE=cell:" : "TEL;TYPE=CELL:", text(CardText::Mobile), Escaping::Text);
  lines.property(v4 ? "TEL;TYPE=voice:" : "TEL;TYPE=VOICE:", text(CardText::Phone1),
                 Escaping::Text);
  lines.property(v4 ? "TEL;TYPE=voice:" : "TEL;TYPE=VOICE:", text(CardText::Phone2),
                 Escaping::Text);
  lines.property(v4 ? "TEL;TYPE=fax:" : "TEL;TYPE=FAX:", text(CardText::Fax), Escaping::Text);
  lines.property("EMAIL:", text(CardText::Email1), Escaping::Text);
  lines.property("EMAIL:", text(CardText::Email2), Escaping::Text);
  // A URI, escaped as a text all the same: readers unescape every value alike, and would cut
  // a web site at its first unescaped comma.
  lines.property("URL:", text(CardText::Web), Escaping::Text);
  if (const AnsiView address = text(CardText::Address); !address.empty()) {
    if (v4) {
      lines.plain("ADR;LABEL=\"");
      lines.value(address, Escaping::Parameter);
      lines.plain("\":;;");
    } else {
      lines.plain("ADR:;;");
    }
    lines.value(address, Escaping::Text);
    lines.plain(";;;;");
    lines.endLine();
    if (!v4) lines.property("LABEL:", address, Escaping::Text);
  }
  lines.property("NOTE:", text(CardText::Info), Escaping::Text);
  lines.plain("END:VCARD");
  lines.endLine();
  buffer_.used(lines.end());
}

}  // namespace vardelo
