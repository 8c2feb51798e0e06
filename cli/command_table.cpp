/*
 * Ties each command name to the arguments it takes, the texts that describe it and the function
 * that carries it out. A caller finds one entry with commandNamed or walks them all with commands,
 * then calls its run with a Request already filled in, and gets the exit status back. The entries
 * hold no state of their own, so whatever a run needs must come through the Request. Several of
 * them dereference its optional parts untested, which makes the shape in takes and the lambda
 * beside it one contract: change one and the other must follow.
 */
#include "cli/command_table.h"

#include "card/card.h"
#include "cli/codec_command.h"
#include "cli/commands.h"
#include "cli/find_command.h"
#include "cli/import_command.h"
#include "cli/set_password.h"
#include "cli/sync_command.h"

namespace vardelo::cli {
namespace {

// What dump prints and build reads, in the words of a help text.
std::string cardObjects() {
  // The key names come from kCardKeys, the array refusalText also quotes from, so the help of dump
  // and build follows a change of the keys by itself.
  return "A card is an object with the keys " + listed(kCardKeys, "and") + ", each a text.";
}

// What dump, find and export do with the card file they read.
constexpr const char* kReadsCardFile =
    "FILE may be \"-\" for standard input, or a pipe. A file that is not a card file, one made "
    "with another codec key, and one of more than 32767 cards are refused: nothing is written, "
    "and the exit status is 1. A damaged card (cut short, not an encoded text, or not decoding "
    "with the key) is named on standard error with its line number, and the exit status is then "
    "1; standard output still shows it, as the card window does.";

// Turns the words of the command line into the options runExport takes. It refuses nothing: a word
// it doesn't know gets a default, so the words let through must already be those the export entry
// lists in its formats.
ExportOptions exportOptions(const Request& request) {
  // The format must be present here, since the optional is dereferenced without a test; a header
  // may be missing, as the comparison below copes with an empty one.
  const std::string_view format = *request.format;
  // The last branch takes "vcard" and whatever else is left. A format added to the export entry
  // but not here would therefore be written as vCard 4.0 with no error. For example, "vcard21"
  // without a header gives VCard21 and Arabic, and "csv" with "google" gives Csv and Google.
  return {.format = format == "csv"       ? ExportFormat::Csv
                    : format == "vcard3"  ? ExportFormat::VCard3
                    : format == "vcard21" ? ExportFormat::VCard21
                                          : ExportFormat::VCard4,
          .header = request.header == "google" ? CsvHeader::Google : CsvHeader::Arabic};
}

// Unlike exportOptions, this compares the optional itself, so a missing format is no error: it is
// unequal to "csv" and gives VCard4.
InterchangeFormat importFormat(const Request& request) {
  // VCard4 stands here for a vCard of whatever version, because runImport only asks whether the
  // format is Csv and reads everything else as vCard.
  return request.format == "csv" ? InterchangeFormat::Csv : InterchangeFormat::VCard4;
}

}  // namespace

// Builds the table on the first call and returns the same entries on every later one. They live
// until the program ends, so the span, and pointers to its entries, can be kept. The order matters
// to usageText, which walks the table from the top and gives "Usage: " to the first entry.
std::span<const Command> commands() {
  // A static inside the function, not a constant of the file: the help texts are strings joined at
  // run time from kCardKeys, and building them on first use keeps them clear of the order in which
  // globals of different files are initialized. Each run is a lambda without captures, as only
  // such a one converts to the plain function pointer in Command.
  static const Command kCommands[] = {
      {"codec",
       {},
       "encodes the bytes of standard input, or decodes them when they are an encoded text, and "
       "writes the result to standard output",
       {"Encodes the bytes of standard input, or decodes them when they are an encoded text, and "
        "writes the result to standard output as it goes. A text that turns out not to decode "
        "gives exit status 1: what the run added to a regular file is taken back, and standard "
        "error says of any other output that it is partial. On a pipe, an input that begins as "
        "an encoded text is kept aside (its first MiB in memory, the rest in $TMPDIR, else "
        "/tmp) until its end shows whether it is one."},
       [](Request& request) { return runStreamingCodec(*request.key); }},
      {"dump",
       {.operands = {Operand::File}},
       "prints the cards of the card file FILE as a JSON array of objects with the keys " +
           listed(kCardKeys, "and"),
       {"Prints the cards of the card file FILE as a JSON array, one card a line. " + cardObjects(),
        kReadsCardFile},
       [](Request& request) { return runDump(request.file, *request.key); }},
      {"build",
       {.operands = {Operand::File}, .writesFile = true},
       "writes the card file FILE from such a JSON array on standard input",
       {"Writes the card file FILE from a JSON array of cards on standard input, at most 32767 "
        "of them; FILE is replaced whole or not at all. " +
        cardObjects() +
        " A key left out is an empty field. Every card needs a name, and no field may hold "
        "\"\xC2\xB6\", which separates the fields."},
       [](Request& request) { return runBuild(request.file, *request.key); }},
      {"find",
       {.operands = {Operand::File, Operand::Text}},
       "prints as dump does the cards of FILE in which TEXT appears, letter case, vowel marks "
       "and tatweel not counted",
       {"Prints, as dump does, every card of the card file FILE in which TEXT, in UTF-8, appears "
        "in the name or a field, in the order of the file. None found prints [] with exit "
        "status 0. Letter case, the vowel marks (harakat, superscript alef) and tatweel do not "
        "count, the forms of alef (أ إ آ ا ٱ) are one letter, teh marbuta (ة) is heh (ه), alef "
        "maksura (ى) is yeh (ي), and Arabic-Indic digits (٠١٢, ۰۱۲) are the European ones; "
        "accents on Latin letters count (é is not e). TEXT may not be empty nor only vowel "
        "marks and tatweel; one that begins with \"-\" goes after \"--\".",
        kReadsCardFile},
       [](Request& request) {
         // Moves the search text out of the request, as runFind takes its search by value. The
         // request is spent afterwards and can't serve a second run; this is also a reason run
         // takes it by non-const reference.
         return runFind(request.file, std::move(*request.text), *request.key);
       }},
      {"export",
       {.operands = {Operand::File},
        .formats = {"vcard", "vcard3", "vcard21", "csv"},
        .takesHeader = true,
        .takesOutput = true},
       "writes every card of FILE as vCard 4.0, 3.0 or 2.1, or CSV, to OUT or standard output",
       {"Writes every card of the card file FILE, in its order, in UTF-8 with CR LF line ends: "
        "as vCard 4.0 (vcard), 3.0 (vcard3) or 2.1 (vcard21, for older phones), or as CSV (csv) "
        "for spreadsheets and address books, whose header row names the columns in Arabic "
        "(--header arabic, the default) or as Google Contacts does (--header google).",
        "A vCard escapes only what its version asks of each property, and writes a web site as "
        "the URI it is; 2.1 writes a value that holds a line break, a character outside ASCII "
        "or a long line in quoted-printable, with CHARSET=UTF-8. Each number and e-mail says "
        "with X-VARDELO-SLOT which field of the card it came from, for import to put it back "
        "there; the address is the street of ADR, its lines kept (3.0 adds a LABEL).",
        "With -o, OUT is replaced whole once every card is written, and left as it was on any "
        "failure; without -o, or with -o -, the cards go to standard output.",
        kReadsCardFile},
       [](Request& request) {
         // The output goes on as the optional it is: runExport writes to standard output when it
         // is empty, and sorts out "-" by itself, so neither case is tested here.
         return runExport(request.file, *request.key, exportOptions(request), request.out);
       }},
      {"import",
       {.operands = {Operand::File, Operand::OptionalIn},
        .formats = {"vcard", "csv"},
        .writesFile = true},
       "adds the contacts of a vCard or CSV file IN, or of standard input, to the card file "
       "FILE, made when it is missing",
       {"Adds the contacts of IN, a file or a pipe, or of standard input when IN is \"-\" or left "
        "out, to the card file FILE, made when it is missing: vCard 4.0, 3.0 or 2.1 (vcard), or "
        "CSV (csv) as Google Contacts, Outlook and Thunderbird export it, in English or French, "
        "or with a header row of the keys of dump. The separator of a CSV (\",\", \";\" or tab) "
        "and its encoding (UTF-8, UTF-16 or Windows-1256) are found from the file; 8-bit vCard "
        "text that names no character set and is not UTF-8 is read as Windows-1256, "
        "ISO-8859-1, Windows-1252 or ISO-8859-6, whichever it looks like, and the guess is "
        "said.",
        "A contact's name is its FN, else its N, ORG, NICKNAME, first e-mail address or first "
        "number. A character that Windows-1256 cannot hold takes its nearest form "
        "(compatibility forms their plain letters, digits of every script the European ones, "
        "Persian and Urdu letters the Arabic ones), else \"?\". What has no field of its own "
        "(birthday, anniversary, nickname, company, title, role, categories, chat addresses, "
        "related names, further numbers and addresses, custom labels, a vCard within the vCard, "
        "other CSV columns) goes to the info, one line each under an Arabic label, and so does "
        "a text too long for its field; what the info cannot hold is cut. A value that cannot "
        "be decoded is read with replacement characters.",
        "Each contact so changed is named on standard error with what was done, and each one "
        "left out with the reason: it is empty, another card has its name, its CSV record has "
        "more fields than the header row, or FILE holds 32767 cards. A summary ends the run. "
        "FILE is written whole once, and not at all when nothing is added. The exit status is 1 "
        "when a contact was left out, or IN holds none.",
        "A FILE that is not a card file, one made with another codec key, one that is damaged "
        "(each damage named with its line number) and one of more than 32767 cards are left as "
        "they were, with exit status 1."},
       [](Request& request) {
         // An IN left out stays an empty optional, which runImport treats just as it treats "-":
         // both read standard input.
         return runImport(request.file, *request.key, importFormat(request), request.in);
       }},
      {"sync",
       {.operands = {Operand::File, Operand::Url}, .writesFile = true, .takesAccount = true},
       "syncs the card file FILE both ways with the CardDAV address book at URL",
       {"Syncs the card file FILE, made when it is missing, both ways with the CardDAV address "
        "book at URL (https, or http on this machine): cards new, changed or deleted on either "
        "side since the last sync go to the other. A card changed on both sides keeps this "
        "file's version on the server too, and the server's version in its info under "
        "\"نسخة الخادم:\"; a card deleted on one side and changed on the other is kept. A write "
        "to the server never overwrites another device's change. What came from the server "
        "goes through the rules of import.",
        "The password for --user NAME comes from the desktop's secret store (service "
        "\"vardelo\", url and user), else it is asked unseen on a terminal; "
        "--password-stdin reads it as one line of standard input instead. It is written "
        "nowhere. What each sync left is kept in the settings folder, one file for each FILE "
        "and URL.",
        "A summary ends the run: cards sent, received and merged, and each card left out with "
        "the reason. The exit status is 1 when a card was left out, or when the server cannot "
        "be reached, refuses the user or password, or goes away in the middle: FILE is then "
        "left as it was."},
       [](Request& request) { return runSync(request); }},
      // It needs no codec key, so a damaged one cannot keep the password from being changed.
      {"set-password",
       {.needsKey = false},
       "changes the edit password: reads the new one twice, unseen, from a terminal, else one "
       "line of standard input, and keeps only its hash, as edit-password in vardelo.conf",
       {"Changes the edit password: reads the new one twice, unseen, from a terminal, else one "
        "line of standard input, and keeps only its hash, as edit-password in vardelo.conf."},
       [](Request&) { return runSetPassword(); }},
  };
  // The span takes its length from the array, so a new entry reaches the usage, the help and
  // commandNamed with no count to adjust.
  return kCommands;
}

// Compares whole names, letter case included: "dump" finds its entry, while "Dump" and "dum" find
// none. The pointer is into the static table, so it stays valid and must not be deleted.
const Command* commandNamed(std::string_view name) {
  // The loop variable has to stay a reference, because its address is returned; the address of a
  // copy would dangle as soon as the loop ended.
  for (const Command& command : commands())
    if (command.name == name) return &command;
  // Null is the answer for an unknown name, so a caller tests the pointer before it reads takes or
  // calls run.
  return nullptr;
}

}  // namespace vardelo::cli
