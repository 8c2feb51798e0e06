/*
 * Stands in for the clock, the dialogs and the user's folders so that window code runs with no
 * display and no real waiting. The scripted boxes share one pattern: a test queues answers, each
 * box shown is recorded and takes the answer at the front, and a box with no answer left fails the
 * test but still returns something. Their destructors report answers nobody asked for, so a script
 * must match the run in both directions.
 */
#include "tests/support/headless.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vardelo::test {

// The peer a timer tells of its changes. A new interval counts from the present: 250 set when now_
// is 100 falls due at 350, and 0 stops the timer.
struct VirtualClock::Entry : ControlPeer {
  VirtualClock* clock;
  Timer* timer;
  long long due = -1;  // -1: stopped
  void changed(Property what) override {
    if (what != Property::Interval) return;
    due = timer->interval() > 0 ? clock->now_ + timer->interval() : -1;
  }
};

// Defined here because destroying entries_ needs the whole of Entry, which the header only
// declares.
VirtualClock::~VirtualClock() = default;

void VirtualClock::detachAll() { entries_.clear(); }

void VirtualClock::attach(Window& window) {
  for (Control* c : window.controls()) {
    if (c->kind() != ControlKind::Timer) continue;
    auto* timer = static_cast<Timer*>(c);
    auto entry = std::make_unique<Entry>();
    entry->clock = this;
    entry->timer = timer;
    timer->setPeer(entry.get());
    // Takes in an interval that was set before the clock was attached.
    entry->changed(Property::Interval);
    entries_.push_back(std::move(entry));
  }
}

// Looks for the earliest due timer afresh after each tick, so timers that a tick starts or stops
// are taken into account. With intervals of 100 and 250 from time 0, advance(300) ticks at 100,
// 200, 250 and 300. When two fall due together, the one attached first goes first.
void VirtualClock::advance(int ms) {
  const long long target = now_ + ms;
  for (;;) {
    Entry* next = nullptr;
    for (auto& e : entries_)
      if (e->due >= 0 && e->due <= target && (!next || e->due < next->due)) next = e.get();
    if (!next) break;
    now_ = next->due;
    // Set before the tick, so that a handler which changes or stops its own timer has the last
    // word through changed().
    next->due += next->timer->interval();
    next->timer->tick();
  }
  now_ = target;
}

ScriptedMessages::~ScriptedMessages() {
  for (const Expected& e : expected_)
    ADD_FAILURE() << "expected message box never shown: " << toUtf8(e.box.prompt);
}

void ScriptedMessages::expect(Box box, MessageAnswer answer) {
  expected_.push_back({std::move(box), false, answer});
}

void ScriptedMessages::expectAny(MessageIcon icon, MessageButtons buttons, AnsiText title,
                                 MessageAnswer answer) {
  expected_.push_back({{AnsiText(), buttons, icon, std::move(title)}, true, answer});
}

MessageAnswer ScriptedMessages::show(const AnsiText& prompt, MessageButtons buttons,
                                     MessageIcon icon, const AnsiText& title) {
  shown_.push_back({prompt, buttons, icon, title});
  if (expected_.empty()) {
    ADD_FAILURE() << "unexpected message box: " << toUtf8(title) << ": " << toUtf8(prompt);
    // The code under test goes on after the failure and needs an answer: Ok where that is the only
    // button, No for other boxes.
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
  }
  // Removed before the checks, so a box that differs still uses up its expectation and the later
  // ones stay in step.
  const Expected e = expected_.front();
  expected_.pop_front();
  if (!e.anyPrompt) {
    EXPECT_EQ(toUtf8(e.box.prompt), toUtf8(prompt));
  }
  EXPECT_EQ(toUtf8(e.box.title), toUtf8(title));
  EXPECT_EQ(e.box.icon, icon);
  EXPECT_EQ(e.box.buttons, buttons);
  return e.answer;
}

ScriptedInput::~ScriptedInput() {
  for (const Answer& a : answers_) ADD_FAILURE() << "input box never shown for " << toUtf8(a.text);
}

AnsiText ScriptedInput::ask(const AnsiText& prompt, const AnsiText& title) {
  return answer(prompt, title, false);
}

AnsiText ScriptedInput::askSecret(const AnsiText& prompt, const AnsiText& title) {
  return answer(prompt, title, true);
}

AnsiText ScriptedInput::answer(const AnsiText& prompt, const AnsiText& title, bool secret) {
  // Recorded before the queue is looked at, so asked() includes unexpected boxes too.
  asked_.push_back({prompt, title, secret});
  if (answers_.empty()) {
    ADD_FAILURE() << "unexpected input box: " << toUtf8(title) << ": " << toUtf8(prompt);
    return AnsiText();
  }
  Answer a = answers_.front();
  answers_.pop_front();
  EXPECT_EQ(a.secret, secret) << "input box " << toUtf8(prompt);
  return a.text;
}

ScriptedFileDialogs::~ScriptedFileDialogs() {
  for (const Answer& a : answers_)
    ADD_FAILURE() << "file dialog never shown for " << (a.file ? a.file->utf8Path : "Cancel");
}

std::optional<ChosenFile> ScriptedFileDialogs::chooseToOpen(const AnsiText& title,
                                                            const AnsiText& folder,
                                                            const std::vector<AnsiText>& filters) {
  return answer({false, title, folder, AnsiText(), filters});
}

std::optional<ChosenFile> ScriptedFileDialogs::chooseToSave(const AnsiText& title,
                                                            const AnsiText& folder,
                                                            const AnsiText& fileName,
                                                            const std::vector<AnsiText>& filters) {
  return answer({true, title, folder, fileName, filters});
}

std::optional<ChosenFile> ScriptedFileDialogs::answer(Asked asked) {
  asked_.push_back(asked);
  if (answers_.empty()) {
    ADD_FAILURE() << "unexpected file dialog: " << toUtf8(asked.title);
    return std::nullopt;
  }
  Answer a = answers_.front();
  answers_.pop_front();
  EXPECT_EQ(a.toSave, asked.toSave) << "file dialog " << toUtf8(asked.title);
  // An answer without a file reaches the caller as an empty optional, the same as Cancel.
  return a.file;
}

void RecordingProgress::open(const AnsiText& label, const AnsiText& title) {
  shown_.push_back({label, title});
}

void RecordingProgress::advance(size_t done, size_t total) {
  // The last box recorded is the one that progress belongs to; once it is closed, open() must come
  // before more progress.
  if (shown_.empty() || shown_.back().closed) {
    ADD_FAILURE() << "progress told to a box that is not open";
    return;
  }
  shown_.back().done = done;
  shown_.back().total = total;
}

void RecordingProgress::close() {
  if (shown_.empty() || shown_.back().closed)
    ADD_FAILURE() << "no progress box to close";
  else
    shown_.back().closed = true;
}

void RecordingKeyboard::sendCtrlShift() {
  Window* w = app_.activeWindow();
  Control* focused = w ? w->focusedControl() : nullptr;
  // A stroke with no active window or no focused control is kept as an empty name, so the list
  // still has one entry for each stroke.
  strokes_.push_back(focused ? focused->name() : std::string());
}

Headless::Headless() = default;

TemporaryHome::TemporaryHome() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vardelo-test-XXXXXX").string();
  // mkdtemp writes the final name over the X's in place, hence a string of our own to write in.
  root_ = mkdtemp(pattern.data());
  setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
  std::filesystem::create_directories(settingsFolder());
  std::filesystem::create_directories(programFolder());
}

TemporaryHome::~TemporaryHome() {
  std::error_code ignored;
  // The error code form is used so that a failed removal does not throw from a destructor.
  std::filesystem::remove_all(root_, ignored);
}

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  // A file that did not open yields no characters and only sets a fail flag on s, which leaves the
  // result empty.
  s << in.rdbuf();
  return s.str();
}

void writeBytes(const std::string& path, const std::string& bytes) {
  // Binary, so that line ends such as CR LF reach the disk as given.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

bool plantForeignLink(const std::string& target, const std::string& link) {
  constexpr uid_t kNobody = 65534;
  std::filesystem::create_symlink(target, link);
  // lchown changes the link itself, where chown would follow it to the target. When it is refused,
  // the link stays in place under its present owner.
  return ::lchown(link.c_str(), kNobody, kNobody) == 0;
}

}  // namespace vardelo::test
