// vardelo: the address book on the desktop.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "card/program_settings.h"
#include "controls/application.h"
#include "controls/qt/qt_backend.h"
#include "system/process_memory.h"
#include "window/card_window.h"
#include "window/typing_refusals.h"

namespace {

// Starts the desktop program, or prints a text and ends when asked for help or the version. The
// settings are loaded first because the card window is built with the codec key they hold; without
// a usable key a message is shown and the exit status is 1. Otherwise the card window and its
// About window are attached to the Qt backend, whose run gives the exit status.
const char kUsage[] =
    "Usage: vardelo [--help] [--version]\n"
    "Starts the Vardelo address book on the card file used last.\n"
    "Card files live in $XDG_DATA_HOME/vardelo (~/.local/share/vardelo);\n"
    "the settings in $XDG_CONFIG_HOME/vardelo (~/.config/vardelo).\n";

}  // namespace

int main(int argc, char** argv) {
  // Handled before QApplication exists, so both options work without a display. The first of the
  // two wins; other arguments are left to Qt.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("vardelo %s\n", VARDELO_VERSION);
      return 0;
    }
  }

  vardelo::reuseFreedMemory();
  QApplication qt(argc, argv);
  // Lets the desktop match the windows to the menu entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.vardelo.Vardelo"));
  vardelo::Application app;
  vardelo::QtBackend backend(app);
  backend.setTypingRefusals(vardelo::typingRefusals());

  const vardelo::ProgramSettings settings = vardelo::ProgramSettings::load();
  const std::optional<vardelo::AnsiText> key = settings.codecKey();
  if (!key) {
    const vardelo::AnsiText lineBreak = vardelo::ansi("\r\n");
    // A good status means the settings loaded but hold no usable key; otherwise the reason for the
    // failure follows the path.
    const vardelo::AnsiText why =
        settings.status().ok()
            ? vardelo::ansi("مفتاح الترميز في ملف الإعدادات غير صالح، ولا يمكن قراءة البطاقات :") +
                  lineBreak + settings.path()
            : vardelo::ansi(
                  "تعذرت قراءة ملف الإعدادات، ولا تُقرأ البطاقات دون مفتاح الترميز "
                  "الذي فيه :") +
                  lineBreak + settings.path() + lineBreak +
                  vardelo::CardWindow::reasonOf(settings.status());
    backend.services().messages.show(why, vardelo::MessageButtons::Ok,
                                     vardelo::MessageIcon::Critical,
                                     vardelo::ansi(vardelo::kCardWindowCaption));
    return 1;
  }

  // Declared last, so it is destroyed before the backend and app it is built on.
  vardelo::CardWindow cardWindow(app, backend.services(),
                                 {*key, settings.editPasswordHash(), settings.path()});
  backend.attach(cardWindow);
  backend.attach(cardWindow.aboutWindow());
  cardWindow.start();
  return backend.run();
}
