#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "system/status.h"
#include "text/ansi_text.h"

namespace vardelo {

// The longest key the codec takes, in characters.
inline constexpr std::size_t kLongestCodecKey = 255;
// How many code-1 characters stand at each end of an encoded text: its wrapper.
inline constexpr std::size_t kCodecWrapperLength = 4;

// A key made ready for the codec: the tables it is turned into are built once, for every
// text coded with it. A key given as a text is made ready on the spot wherever one is asked
// for; a caller that codes many texts makes it once.
class CodecKey {
 public:
  CodecKey(AnsiView key);                                     // NOLINT: a text stands for its key
  CodecKey(const AnsiText& key) : CodecKey(AnsiView(key)) {}  // NOLINT
  // Whether the key has 1 to kLongestCodecKey characters: with any other, the codec gives
  // no result.
  bool fits() const { return tables_ != nullptr; }

 private:
  friend class CodecStream;
  friend bool decodes(const CodecKey& key, AnsiView stored);
  friend bool appendStored(const CodecKey& key, AnsiView stored, AnsiText& texts);
  struct Tables;
  // Shared, so that a stream made with the key copies no table.
  std::shared_ptr<const Tables> tables_;
};

// Encodes a plain text, or decodes a text in the codec wrapper; empty on every failure.
AnsiText codeur(const CodecKey& key, AnsiView text);

// codeur over a text that comes in blocks of any size, so that a long text is never held
// whole: what the blocks give, one after the other, is what codeur gives for the whole text.
// codeur itself is one block of it. The direction is chosen by the caller, as codeur chooses
// it: decoding for a text that isWrapped, else encoding. A key that codeur refuses (empty,
// or longer than kLongestCodecKey) gives no result either.
class CodecStream {
 public:
  // Encoding a text.
  static CodecStream encoding(const CodecKey& key);
  // Decoding a text of size characters in the wrapper: the blocks are all of it, the wrapper
  // included, which is checked and not decoded.
  static CodecStream decoding(const CodecKey& key, std::size_t size);

  // The most bytes that put writes for a block of size characters, and that finish writes
  // after the last block.
  std::size_t maxOutputSize(std::size_t size) const;

  // Works the next block of the text into out, which has maxOutputSize(block.size()) bytes,
  // and moves out past what it wrote. Fails once the text is found to give no result (what was
  // written before is then no result either).
  Status put(std::string_view block, char*& out);

  // Writes what ends the result after the last block, into maxOutputSize(0) bytes at out,
  // and moves out past it. Fails when the text gives no result, as codeur gives none: an empty
  // text, or one that does not decode (damaged, cut short, or made with another key).
  Status finish(char*& out);

 private:
  // A stream in either direction; size is that of the stored text that decoding takes.
  CodecStream(const CodecKey& key, bool decodes, std::size_t size);

  // The work of put and of finish: the end of what they wrote, or null once the text gives
  // no result. The one-text helpers call them straight, since making and checking a Status
  // for each short text makes decoding a card's name half as slow again.
  char* putBlock(std::string_view block, char* out);
  char* finishAt(char* out);
  friend AnsiText codeur(const CodecKey& key, AnsiView text);

  // Marks the stream failed; null, for the steps to return.
  char* fail();

  bool decodes_;
  std::shared_ptr<const CodecKey::Tables> tables_;
  // Where the key stream stands: one code further for each code of the header and the text.
  std::size_t streamPosition_ = 0;
  // Whether put has written anything: the result is not empty.
  bool gave_ = false;
  bool failed_ = false;
  // Decoding only: the whole text's size, how much of it came, how much of the header is
  // read (and found right), and whether the last block ended in an escape, whose partner
  // begins the next one.
  std::size_t size_;
  std::size_t fed_ = 0;
  std::size_t headerRead_ = 0;
  bool escapePending_ = false;
};

// The codec's result, or the text itself when the codec fails: a name or body that cannot
// be encoded stays plain, one that cannot be decoded stays as stored.
AnsiText codeurOrUnchanged(const CodecKey& key, AnsiView text);

// Whether a text stands in the codec's wrapper of four code-1 characters at each end: the
// texts the codec decodes.
bool isWrapped(AnsiView text);

// Whether a stored text decodes with the key, as readStored would decode it, found without
// decoding it: its wrapper, its codec header and its escapes are checked, nothing is written.
bool decodes(const CodecKey& key, AnsiView stored);

// Puts into plain how a stored title or body reads: decoded when it is wrapped, unchanged
// when it is not. False, with plain holding the stored text, when it is wrapped and does not
// decode (made with another key, or damaged). A caller that reads many texts passes the same
// plain each time, so that its memory is reused.
bool readStored(const CodecKey& key, AnsiView stored, AnsiText& plain);
// The same, added at the end of texts, for a reader that keeps many texts one after another.
// Writes no more than stored's size, so that with that much room left in texts, what texts
// holds stays where it is.
bool appendStored(const CodecKey& key, AnsiView stored, AnsiText& texts);

// How a stored title or body reads: decoded when it is wrapped and decodes, else as it is
// stored (the codec alone would encode a stored text that is not wrapped).
AnsiText decodedOrUnchanged(const CodecKey& key, AnsiView stored);

}  // namespace vardelo
