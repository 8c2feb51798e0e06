#pragma once

namespace vardelo::cli {

// Reads a new edit password on standard input (twice and unseen from a terminal, else one
// line) and stores its hash in vardelo.conf; the password itself is kept nowhere.
int runSetPassword();

}  // namespace vardelo::cli
