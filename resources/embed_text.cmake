# Writes OUTPUT, a C++ source whose function FUNCTION gives the bytes of INPUT as they are.
# Run by the build whenever INPUT changes.
file(READ "${INPUT}" content HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${content}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}"
  "// Made by the build from resources/help/${name}: edit that file, not this one.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace vardelo {\nnamespace {\n"
  "constexpr unsigned char kBytes[] = {${bytes}};\n"
  "}  // namespace\n\n"
  "std::string_view ${FUNCTION}() {\n"
  "  return {reinterpret_cast<const char*>(kBytes), sizeof kBytes};\n}\n\n"
  "}  // namespace vardelo\n")
