/*
 * Writes the cards of a card file out as vCards or CSV. The content is read and checked first;
 * then each card is decoded, filtered, added to the writer chosen by format, and sent on in
 * blocks. The pass supplies the filter and the destination, so the loop itself knows nothing of
 * files. An export to a file commits only after the whole pass has succeeded.
 */
#include "card/card_export.h"

#include "card/vcard_writer.h"
#include "system/file_system.h"
#include "system/text_file.h"

namespace vardelo {

std::unique_ptr<CardWriter> exportWriter(const ExportOptions& options) {
  switch (options.format) {
    case ExportFormat::VCard4:
      return std::make_unique<VCardWriter>(VCardVersion::V4);
    case ExportFormat::VCard3:
      return std::make_unique<VCardWriter>(VCardVersion::V3);
    case ExportFormat::VCard21:
      return std::make_unique<VCardWriter>(VCardVersion::V21);
    case ExportFormat::Csv:
      break;
  }
  return std::make_unique<CsvCardWriter>(options.header);
}

ExportReport writeCards(const CardFileContent& cards, const CardFileCheck& check,
                        const CodecKey& key, CardWriter& writer, const CardPass& pass) {
  ExportReport report;
  report.check = check;
  if (cards.state != CardFileState::Read) {
    report.status = cards.status;
    return report;
  }
  // The status stays as it began here: the caller learns from the check why nothing was written.
  if (!check.showable()) return report;
  // What the writer gathers goes on in blocks of about this size.
  constexpr size_t kSendAt = 1 << 16;
  DecodedCardReader reader{key};
  for (size_t card = 0; card < cards.titles.size(); ++card) {
    const CardTextViews& texts = reader.decoded(cards.titles[card], cards.bodies[card]);
    // An empty keep lets every card through; a card it turns down is not counted.
    if (pass.keep && !pass.keep(texts)) continue;
    writer.add(texts);
    ++report.written;
    // The size is tested after a whole card is added, so a block may run over: at 300 bytes a
    // card, the 219th brings it to 65,700 and sends it.
    if (writer.text().size() < kSendAt) continue;
    if (Status sent = pass.send(writer.text()); !sent.ok()) {
      report.status = std::move(sent);
      return report;
    }
    writer.clear();
  }
  writer.finish();
  report.status = pass.send(writer.text());
  writer.clear();
  return report;
}

ExportReport exportCards(const CardFileContent& cards, const CodecKey& key,
                         const ExportOptions& options, const AnsiText& out) {
  ExportReport report;
  report.check = checkCardFile(cards, key);
  // Returning before the file writer is made leaves the output path alone when the check fails.
  if (!report.check.sound()) return report;
  const std::string named = toUtf8(out);
  // A failure to write keeps its kind and error number, by which the window words it.
  const auto writeFailure = [&named](const Status& failed) {
    return failed.after("cannot write " + named + ": ");
  };
  AtomicFileWriter file(out);
  const std::unique_ptr<CardWriter> writer = exportWriter(options);
  const CardPass pass{.send = [&](std::string_view bytes) {
    file.write(bytes);
    // Flushing each block brings a write failure out at once, and writeCards stops at that block.
    const Status flushed = file.flush();
    return flushed.ok() ? flushed : writeFailure(flushed);
  }};
  report = writeCards(cards, report.check, key, *writer, pass);
  if (!report.status.ok()) return report;
  if (const Status committed = file.commit(); !committed.ok())
    report.status = writeFailure(committed);
  return report;
}

ExportReport exportCardFile(const AnsiText& path, const CodecKey& key, const ExportOptions& options,
                            const AnsiText& out) {
  // Tested before anything is read, since a commit would replace the very file the cards come
  // from.
  if (files::sameFile(path, out)) {
    ExportReport refused;
    refused.status = Status::failure(toUtf8(out) + " is the card file " + toUtf8(path) +
                                     " itself, which is left as it was");
    return refused;
  }
  const CardFileContent cards = readCardFile(path);
  if (cards.state != CardFileState::Read) {
    ExportReport unread;
    unread.status = cards.status.after("cannot read " + toUtf8(path) + ": ");
    return unread;
  }
  return exportCards(cards, key, options, out);
}

}  // namespace vardelo
