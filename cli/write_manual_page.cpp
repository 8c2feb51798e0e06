// Writes the manual page of vardelo-cards from its template and the table of commands, as
// the build installs it. Usage: write_manual_page TEMPLATE PAGE
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "cli/manual_page.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Usage: %s TEMPLATE PAGE\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string pageTemplate{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
  if (!in.good() && !in.eof()) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << vardelo::cli::manualPage(pageTemplate);
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    return 1;
  }
  return 0;
}
