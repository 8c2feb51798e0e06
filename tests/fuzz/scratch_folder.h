#pragma once

#include <string>
#include <string_view>

namespace vardelo::fuzz {

// The path of a file in a folder of this process's own, made at the first call and removed
// when the process ends; in memory (/dev/shm) where the host has it. The same name gives the
// same path on every call.
std::string scratchPath(std::string_view name);

// Replaces the file at path by the bytes.
void writeFileBytes(const std::string& path, std::string_view bytes);
// The bytes of the file at path; stops the run when it cannot be read.
std::string readFileBytes(const std::string& path);
// How many entries the scratch folder holds.
int scratchEntries();

}  // namespace vardelo::fuzz
