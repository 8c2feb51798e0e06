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

ExportReport writeCards(const AnsiText& path, const CodecKey& key, CardWriter& writer,
                        const CardPass& pass) {
  ExportReport report;
  DecodedCardReader reader{key};
  if (const Status opened = reader.open(path); !opened.ok()) {
    report.status = Status::failure("cannot read " + toUtf8(path) + ": " + opened.reason());
    return report;
  }
  // What the writer gathers goes on in blocks of about this size.
  constexpr size_t kSendAt = 1 << 16;
  for (size_t number = 1; const CardTextViews* texts = reader.next(); ++number) {
    if (!reader.nameRead() || !reader.bodyRead()) {
      report.undecoded.push_back(number);
      if (pass.undecoded) pass.undecoded(number, reader.nameRead(), reader.bodyRead());
    }
    if (pass.keep && !pass.keep(*texts)) continue;
    writer.add(*texts);
    ++report.written;
    if (writer.text().size() >= kSendAt) {
      if (Status sent = pass.send(writer.text()); !sent.ok()) {
        report.status = std::move(sent);
        return report;
      }
      writer.clear();
    }
  }
  if (!reader.status().ok()) {
    // What was sent stands, but it is not the whole file: the output is left unended.
    report.status = pass.send(writer.text());
    if (report.status.ok())
      report.status = Status::failure("cannot read " + toUtf8(path) + " to its end, " +
                                      pass.whenCutShort + ": " + reader.status().reason());
    return report;
  }
  writer.finish();
  report.status = pass.send(writer.text());
  writer.clear();
  return report;
}

ExportReport exportCardFile(const AnsiText& path, const CodecKey& key, const ExportOptions& options,
                            const AnsiText& out, const UndecodedCard& undecoded) {
  const std::string named = toUtf8(out);
  if (files::sameFile(path, out)) {
    ExportReport refused;
    refused.status = Status::failure(named + " is the card file " + toUtf8(path) +
                                     " itself, which is left as it was");
    return refused;
  }
  // A failure to write keeps its kind and error number, by which the window words it.
  const auto writeFailure = [&named](const Status& failed) {
    return failed.after("cannot write " + named + ": ");
  };
  AtomicFileWriter file(out);
  const std::unique_ptr<CardWriter> writer = exportWriter(options);
  const CardPass pass{.send =
                          [&](std::string_view bytes) {
                            file.write(bytes);
                            const Status flushed = file.flush();
                            return flushed.ok() ? flushed : writeFailure(flushed);
                          },
                      .undecoded = undecoded,
                      .whenCutShort = named + " is left as it was"};
  ExportReport report = writeCards(path, key, *writer, pass);
  if (!report.status.ok()) return report;
  if (const Status committed = file.commit(); !committed.ok())
    report.status = writeFailure(committed);
  return report;
}

}  // namespace vardelo
