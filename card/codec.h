#pragma once

#include <cstddef>
#include <string_view>

#include "platform/ansi_text.h"

namespace vardelo {

// The longest key the codec takes, in characters.
inline constexpr std::size_t kLongestCodecKey = 255;

// Encodes a plain text, or decodes a text in the codec wrapper; empty on every failure. Runs
// on the fastest kernel that this processor runs.
AnsiText codeur(std::string_view key, std::string_view text);

// The instructions the codec runs on: plain ones that every build has, or AVX2 where the
// processor has it. All give the same texts.
enum class CodecKernel { kPortable, kAvx2 };

// Whether the kernel runs on this build and processor.
bool kernelRuns(CodecKernel kernel);

// codeur on a chosen kernel, which must run here; for comparing the kernels.
AnsiText codeurOn(CodecKernel kernel, std::string_view key, std::string_view text);

// The codec's result, or the text itself when the codec fails: a name or body that cannot
// be encoded stays plain, one that cannot be decoded stays as stored.
AnsiText codedOrKept(std::string_view key, std::string_view text);

// Whether a text stands in the codec's wrapper of four code-1 characters at each end: the
// texts the codec decodes.
bool isWrapped(std::string_view text);

// A stored title or body as it reads, in place: decoded when it is wrapped, as it is when it
// is not. False, and the text kept, when it is wrapped and does not decode (made with
// another key, or damaged).
bool decodeInPlace(std::string_view key, AnsiText& stored);

// How a stored title or body reads: decoded when it is wrapped and decodes, else as it is
// stored (the codec alone would encode a stored text that is not wrapped).
AnsiText decodedOrKept(std::string_view key, std::string_view stored);

}  // namespace vardelo
