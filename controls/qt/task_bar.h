#pragma once

class QWidget;

namespace vardelo {

// Asks the window manager to leave a top-level window out of the task bar and its window
// list. Qt has no flag for it on X11; elsewhere this does nothing. Call it while the window
// is not on screen: X11 window managers read the request when the window is mapped.
void keepOutOfTaskbar(QWidget& window);

}  // namespace vardelo
