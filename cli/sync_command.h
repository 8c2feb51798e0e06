#pragma once

#include "cli/arguments.h"

namespace vardelo::cli {

// Syncs a card file with a CardDAV address book both ways and reports what went where: the
// password from the desktop's secret store, else asked unseen on a terminal, or one line of
// standard input with --password-stdin. It is never written anywhere.
int runSync(const Request& request);

}  // namespace vardelo::cli
