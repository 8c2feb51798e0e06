#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace vardelo::cli {

// Says something on standard error, after the tool's name.
void complain(const std::string& message);

// Every byte of a stream to its end; empty, with the system's reason in error, when a read
// fails on the way.
std::optional<std::string> readAll(std::FILE* stream, std::string& error);

// Writes everything or says why not on standard error: a full disk or a closed pipe is not a
// success. Straight to the descriptor, the texts being large: no copy through the stream's
// buffer.
bool writeStandardOutput(std::string_view data);

}  // namespace vardelo::cli
