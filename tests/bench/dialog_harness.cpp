/// @brief Driving the benchmark's modal dialogs from tests.
#include "tests/bench/dialog_harness.hpp"

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>

#include "bench/app_state.hpp"
#include "bench/cipher.hpp"
#include "bench/images/images.hpp"
#include "platform/events.hpp"
#include "platform/gui.hpp"

namespace vantorin::testing {
namespace {

/// How often a waiting step looks whether its turn has come.
constexpr int kStepPollMs = 5;
/// A dialog that is still open after this long waits for a step that failed.
constexpr int kWatchdogMs = 60000;

// Steps still to run, oldest first. Script appends to it, RunNextStep takes from the front, and
// FinishScript and ScriptDone read or empty it.
std::deque<Step> pendingSteps;
// Both timers are made on the first Script call, parented to the application, and reused by every
// later test.
QTimer* stepTimer = nullptr;
QTimer* watchdog = nullptr;

// Runs at most one step per tick. It waits while platform events are still queued, and it stops
// the poll timer once the queue is empty.
void RunNextStep() {
  if (platform::QueuedEvents() > 0) return;
  if (pendingSteps.empty()) {
    stepTimer->stop();
    return;
  }
  // The front step stays queued until a visible window's caption starts with its waitFor, so later
  // steps never run ahead of it.
  if (FindWindow(pendingSteps.front().waitFor) == nullptr) return;
  // The step is moved out and popped before it runs. If act opens a modal dialog, the timer keeps
  // firing inside that dialog's event loop, and the step must already be gone so that it does not
  // run twice.
  const std::function<void()> act = std::move(pendingSteps.front().act);
  pendingSteps.pop_front();
  act();
}

}  // namespace

// Can be called again while steps are pending. The watchdog starts only when it is idle, so
// appending steps never pushes the deadline back. std::_Exit ends the process at once, without
// destructors or atexit handlers.
void Script(std::vector<Step> steps) {
  if (stepTimer == nullptr) {
    stepTimer = new QTimer(qApp);
    QObject::connect(stepTimer, &QTimer::timeout, RunNextStep);
    watchdog = new QTimer(qApp);
    watchdog->setSingleShot(true);
    QObject::connect(watchdog, &QTimer::timeout, [] {
      std::fprintf(stderr, "a dialog is still waiting after %d ms: a step failed or never ran\n", kWatchdogMs);
      std::_Exit(EXIT_FAILURE);
    });
  }
  for (auto& step : steps) pendingSteps.push_back(std::move(step));
  stepTimer->start(kStepPollMs);
  if (!watchdog->isActive()) watchdog->start(kWatchdogMs);
}

// Reports whether every step ran, then drops any leftovers so the next test starts with an empty
// queue. The poll timer stops itself on its next tick.
bool FinishScript() {
  if (watchdog != nullptr) watchdog->stop();
  const bool done = pendingSteps.empty();
  pendingSteps.clear();
  return done;
}

bool ScriptDone() { return pendingSteps.empty(); }

void ScriptNameDialog(const QString& user, const QString& test) {
  const QString dialog = "User Name And Test Name";
  // Fields are looked up when each step runs, because the dialog does not exist yet when the
  // script is queued.
  auto field = [dialog](const char* name) { return Named<QLineEdit>(FindWindow(dialog), name); };
  Script({{dialog, [field, user] { Type(field("User Name"), user); }},
          {dialog, [field, test] { Type(field("Test Name"), test); }},
          {dialog, [dialog] { Click(Named<QAbstractButton>(FindWindow(dialog), "OK")); }}});
}

// Returns the first visible top-level window whose title starts with captionStart; hidden windows
// are skipped.
QWidget* FindWindow(const QString& captionStart) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget->windowTitle().startsWith(captionStart)) return widget;
  }
  return nullptr;
}

void Click(QWidget* widget) {
  ASSERT_NE(widget, nullptr);
  QTest::mouseClick(widget, Qt::LeftButton);
}

void Type(QWidget* widget, const QString& text) {
  ASSERT_NE(widget, nullptr);
  // QTest knows keys for ASCII only; any other character comes as the text
  // of a key without a code, as a keyboard layout or input method sends it.
  for (QChar c : text) {
    if (c.unicode() < 128) {
      QTest::keyClick(widget, c.toLatin1());
    } else {
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
}

void CloseBox(QWidget* window) {
  ASSERT_NE(window, nullptr);
  window->close();
}

QString AreaText(QWidget* window) {
  if (window == nullptr) return {};
  auto* area = window->findChild<QPlainTextEdit*>();
  return area != nullptr ? area->toPlainText() : QString();
}

int TopLevelCount() {
  // Windows closed with deleteLater are deleted here first, so they are not counted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return static_cast<int>(QApplication::topLevelWidgets().size());
}

void WriteEncipheredFile(const std::filesystem::path& path, const std::vector<std::string>& plainLines) {
  const cifratura cipher = cifratura::Create(kCipherSeed);
  // Binary mode, so each line ends in exactly CR LF with no newline translation.
  std::ofstream file(path, std::ios::binary);
  for (const std::string& line : plainLines) file << cipher.cifraon(line) << "\r\n";
  ASSERT_TRUE(file.good());
}

std::vector<std::string> DecipheredLines(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const cifratura cipher = cifratura::Create(kCipherSeed);
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Only text ended by CR LF becomes a line. For "ab\r\ncd", one line is returned and start ends
  // at 4, not 6, which fails the expectation.
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(cipher.cifraoff(bytes.substr(start, end - start)));
  EXPECT_EQ(start, bytes.size()) << "the file ends with CR LF";
  return lines;
}

std::string CodeSumText(const std::string& text) {
  long sum = 0;
  // Bytes are summed as unsigned values, so "AB" gives "131" and bytes above 127 are never
  // negative.
  for (char c : text) sum += static_cast<unsigned char>(c);
  return std::to_string(sum);
}

void DialogTest::SetUpTestSuite() {
  platform::InitGui();
  RegisterImages();
  // The font and main window are made once per process and are kept across suites.
  if (!boldFont) boldFont = platform::LoadGuiFont("Tahoma", 10, true);
  if (mainWindow == nullptr) {
    mainWindow = platform::CreateWindow("Vantorin V3.0.2", 0, 0, 480, 600, platform::WINDOW_TITLEBAR);
    saveButton = platform::CreateButton("Save", 10, 10, 75, 23, mainWindow);
  }
}

// Each test runs in a fresh temporary folder with a data subfolder, made the current directory.
// mkdtemp fills in the XXXXXX of pattern in place.
void DialogTest::SetUp() {
  platform::ClearEvents();
  userName.clear();
  testName.clear();
  oldFolder_ = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "vantorin-dialogs-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  folder_ = pattern;
  std::filesystem::create_directory(folder_ / "data");
  std::filesystem::current_path(folder_);
}

void DialogTest::TearDown() {
  // Checked before the folder is removed, so steps that never ran are reported against this test.
  EXPECT_TRUE(FinishScript()) << "steps left that the dialog never ran";
  std::filesystem::current_path(oldFolder_);
  std::filesystem::remove_all(folder_);
}

}  // namespace vantorin::testing
