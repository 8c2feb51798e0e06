#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "controls/application.h"
#include "controls/services.h"
#include "controls/timer.h"
#include "controls/window.h"

namespace vardelo::test {

// Drives the timers of attached windows when a test advances it; nothing ticks otherwise.
// The windows are made after the clock and go before it, so it never touches their timers
// once they are gone.
class VirtualClock {
 public:
  ~VirtualClock();
  void attach(Window& window);
  // Forgets every timer, once their windows are gone.
  void detachAll();
  // Moves time on by ms, running every tick that falls due, in time order.
  void advance(int ms);
  long long now() const { return now_; }

 private:
  struct Entry;
  std::vector<std::unique_ptr<Entry>> entries_;
  long long now_ = 0;
};

// Message boxes a test expects, each with the user's answer; any other box fails the test.
class ScriptedMessages : public MessageBoxes {
 public:
  struct Box {
    AnsiText prompt;
    MessageButtons buttons;
    MessageIcon icon;
    AnsiText title;
  };
  ~ScriptedMessages() override;
  // The next box must be this one; the user answers with answer.
  void expect(Box box, MessageAnswer answer);
  // The next box may have any text; only its icon, buttons and title are checked.
  void expectAny(MessageIcon icon, MessageButtons buttons, AnsiText title, MessageAnswer answer);
  MessageAnswer show(const AnsiText& prompt, MessageButtons buttons, MessageIcon icon,
                     const AnsiText& title) override;
  const std::vector<Box>& shown() const { return shown_; }

 private:
  struct Expected {
    Box box;
    bool anyPrompt;
    MessageAnswer answer;
  };
  std::deque<Expected> expected_;
  std::vector<Box> shown_;
};

// Input boxes: each answer in turn; an unexpected box, or one that shows what is typed
// where a secret is expected (or the other way round), fails the test.
class ScriptedInput : public InputBoxes {
 public:
  struct Asked {
    AnsiText prompt, title;
    bool secret;
  };
  ~ScriptedInput() override;
  void expect(AnsiText answer) { answers_.push_back({std::move(answer), false}); }
  void expectSecret(AnsiText answer) { answers_.push_back({std::move(answer), true}); }
  AnsiText ask(const AnsiText& prompt, const AnsiText& title) override;
  AnsiText askSecret(const AnsiText& prompt, const AnsiText& title) override;
  // Every box shown, in turn.
  const std::vector<Asked>& asked() const { return asked_; }

 private:
  struct Answer {
    AnsiText text;
    bool secret;
  };
  AnsiText answer(const AnsiText& prompt, const AnsiText& title, bool secret);
  std::deque<Answer> answers_;
  std::vector<Asked> asked_;
};

// File dialogs: each answer in turn, the file a person would choose or none for Cancel; an
// unexpected dialog, or one that saves where one that opens is expected (or the other way
// round), fails the test.
class ScriptedFileDialogs : public FileDialogs {
 public:
  struct Asked {
    bool toSave;
    AnsiText title, folder, fileName;
    std::vector<AnsiText> filters;
  };
  ~ScriptedFileDialogs() override;
  void expectOpen(std::optional<ChosenFile> answer) {
    answers_.push_back({std::move(answer), false});
  }
  void expectSave(std::optional<ChosenFile> answer) {
    answers_.push_back({std::move(answer), true});
  }
  std::optional<ChosenFile> chooseToOpen(const AnsiText& title, const AnsiText& folder,
                                         const std::vector<AnsiText>& filters) override;
  std::optional<ChosenFile> chooseToSave(const AnsiText& title, const AnsiText& folder,
                                         const AnsiText& fileName,
                                         const std::vector<AnsiText>& filters) override;
  const std::vector<Asked>& asked() const { return asked_; }

 private:
  struct Answer {
    std::optional<ChosenFile> file;
    bool toSave;
  };
  std::optional<ChosenFile> answer(Asked asked);
  std::deque<Answer> answers_;
  std::vector<Asked> asked_;
};

// Records each progress box: what it said, how far it came, whether it was closed.
class RecordingProgress : public ProgressBoxes {
 public:
  struct Box {
    AnsiText label, title;
    size_t done = 0, total = 0;
    bool closed = false;
  };
  void open(const AnsiText& label, const AnsiText& title) override;
  void advance(size_t done, size_t total) override;
  void close() override;
  const std::vector<Box>& shown() const { return shown_; }

 private:
  std::vector<Box> shown_;
};

class RecordingClipboard : public Clipboard {
 public:
  void setText(const AnsiText& text) override { text_ = text; }
  const AnsiText& text() const { return text_; }

 private:
  AnsiText text_;
};

// Records which control had the focus at each Ctrl+Shift keystroke.
class RecordingKeyboard : public Keyboard {
 public:
  explicit RecordingKeyboard(Application& app) : app_(app) {}
  void sendCtrlShift() override;
  const std::vector<std::string>& focusedAtEachStroke() const { return strokes_; }
  void forget() { strokes_.clear(); }

 private:
  Application& app_;
  std::vector<std::string> strokes_;
};

class FixedScreen : public Screen {
 public:
  int widthTwips() const override { return width; }
  int heightTwips() const override { return height; }
  int width = 1024 * kTwipsPerPixel;
  int height = 768 * kTwipsPerPixel;
};

// Opens every address but those the test has it refuse as malformed.
class RecordingDesktop : public Desktop {
 public:
  bool takes(const std::string& address) const override { return !malformed.contains(address); }
  bool open(const std::string& address) override {
    opened.push_back(address);
    return true;
  }
  std::set<std::string> malformed;
  std::vector<std::string> opened;
};

// The headless backend: a program with no display, its dialogs scripted by the test.
class Headless {
 public:
  Headless();
  Application app;
  VirtualClock clock;
  ScriptedMessages messages;
  ScriptedInput input;
  ScriptedFileDialogs files;
  RecordingProgress progress;
  RecordingClipboard clipboard;
  RecordingKeyboard keyboard{app};
  FixedScreen screen;
  RecordingDesktop desktop;
  Services services{messages, input, files, progress, clipboard, keyboard, screen, desktop};
};

// Points the settings and program folders at fresh temporary folders for one test.
class TemporaryHome {
 public:
  TemporaryHome();
  ~TemporaryHome();
  const std::string& root() const { return root_; }
  std::string settingsFolder() const { return root_ + "/config/vardelo"; }
  std::string programFolder() const { return root_ + "/data/vardelo"; }

 private:
  std::string root_;
};

// The bytes of a file, empty when it is missing.
std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);
// Makes a symbolic link to target that another user owns, as one planted in a folder others
// can write to. False where this process may not give a link away (it is not the superuser).
bool plantForeignLink(const std::string& target, const std::string& link);

}  // namespace vardelo::test
