#pragma once

#include "text/ansi_text.h"

namespace vardelo::cli {

// Applies the codec to standard input and writes the result to standard output, block by
// block, so that a long text is never held whole; the bytes written are codeur's for the
// whole input. Its exit status is kSuccess, or kFailure with the reason on standard error.
int runStreamingCodec(const AnsiText& key);

}  // namespace vardelo::cli
