/// @brief Test seams of the platform: the widget behind a gadget, a stand-in
/// for the flush to the disk, answers for the file requester, a recorder in
/// place of the opener, and what the Win32 stand-ins did. Each is off until
/// a test switches it on, so the programs never record or answer anything
/// themselves.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32.hpp"

class QWidget;

namespace platform {
class Gadget;
}

namespace platform::testing {

/// The Qt widget that shows a gadget (a window's top-level widget).
QWidget* GadgetWidget(Gadget* gadget);

/// While set, SyncFile and SyncFolder call this instead of having the system
/// flush to the disk: with the folder's path, or the empty text for a file.
/// False (errno set) makes that flush fail. Null restores the real flush.
void SetDiskSync(std::function<bool(const std::string& folder)> sync);

struct FileRequest {
  std::string title, filters, initialPath;
  bool save = false;
};
/// While set, RequestFile asks this function instead of showing a dialog.
void SetRequestFileAnswer(std::function<std::string(const FileRequest&)> answer);

/// While set, OpenURL and StartProgram hand their argument (after their
/// rules) to the recorder instead of starting anything: the opener's
/// argument, or for a program of the current folder its full path; such a
/// program never ends. OpenURL then answers `shows` for the opener, as if it
/// had taken the address (true) or refused it (false). An empty function
/// restores it.
void SetOpenURLRecorder(std::function<void(const std::string&)> recorder, bool shows = true);

/// How long OpenURL waits for the opener's answer before it counts a
/// running opener as having shown the address; 0 restores the 10 s.
void SetOpenerAnswerTime(int ms);

}  // namespace platform::testing

namespace platform::win32::testing {

struct LayeredCall {
  HWND hwnd;
  COLORREF key;
  std::uint8_t alpha;
  std::uint32_t flags;
};
/// Keeps every SetLayeredWindowAttributes call from now on (true) or none
/// (false, the default: a single fade may make hundreds of thousands of calls).
void RecordLayeredCalls(bool on);
/// The calls kept since the last Clear, in order.
const std::vector<LayeredCall>& LayeredCalls();
void ClearLayeredCalls();
/// The opacity the window shows; where the window system has none
/// (offscreen), the one it would show.
double WindowOpacity(HWND window);
/// The title and text of the balloon tip on a control, empty when none.
std::string TipTitle(HWND control);
std::string TipText(HWND control);
/// The popup that shows the control's balloon tip (hidden until the mouse
/// rests on the control), null when none.
QWidget* TipBalloon(HWND control);

}  // namespace platform::win32::testing
