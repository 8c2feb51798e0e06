#pragma once

namespace vardelo {

// Has the memory the process frees kept for its next allocations, up to a few megabytes, on
// every thread, rather than handed back to the system at once. A page the system hands out
// anew costs about ten times one used again, and the window's start frees nearly as much
// (Qt's set-up) as the load of a card file on its worker then asks for. Called once, first
// thing in main.
void reuseFreedMemory();

}  // namespace vardelo
