/// @brief The retained-gadget GUI that the programs are written against,
/// over Qt 6 Widgets.
///
/// Gadgets are owned by the layer: a window lives until FreeGadget, which
/// frees it with all its children; child gadgets are freed with their window.
/// Positions are relative to the parent's client area; a window's size is its
/// outer size, frame included. User actions only post events (events.hpp):
/// EVENT_WINDOWCLOSE from a window's close box (the window stays), and
/// EVENT_GADGETACTION from a button's click or any user edit of a text field
/// or text area (never from text set by the program).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class Gadget;
class GuiFont;
class Pixmap;
class Timer;
using FontPtr = std::shared_ptr<GuiFont>;
using PixmapPtr = std::shared_ptr<Pixmap>;

// Window styles.
inline constexpr int WINDOW_TITLEBAR = 1;
inline constexpr int WINDOW_TOOL = 16;
inline constexpr int WINDOW_HIDDEN = 64;
inline constexpr int WINDOW_CENTER = 512;
// Panel styles.
inline constexpr int PANEL_PLAIN = 0;
inline constexpr int PANEL_GROUP = 8;
// Label styles.
inline constexpr int LABEL_LEFT = 0;
inline constexpr int LABEL_RIGHT = 8;
inline constexpr int LABEL_CENTER = 16;
// Button style.
inline constexpr int BUTTON_PUSH = 8;
// Text area styles: 0 editable without word wrap, 1 word wrap, 2 read-only.
inline constexpr int TEXTAREA_WORDWRAP = 1;
inline constexpr int TEXTAREA_READONLY = 2;
// QueryGadget: the native handle that the Win32 stand-ins take.
inline constexpr int QUERY_HWND = 1;

/// Creates the application object (once; later calls do nothing), registers
/// the bundled font faces and installs the window system's side of the event
/// queue. Every other call of this header needs it first.
void InitGui();

/// A top-level window. Given a `group` window, the new one belongs to it and
/// the window system keeps it above that window.
Gadget* CreateWindow(const std::string& title, int x, int y, int w, int h, int style, Gadget* group = nullptr);
/// The program's window shown or activated last that still shows (a dialog
/// opened now belongs to it, and the keyboard goes back to it when the
/// dialog closes); null when none shows.
Gadget* FrontWindow();
Gadget* CreatePanel(int x, int y, int w, int h, Gadget* parent, int style, const std::string& title = "");
Gadget* CreateLabel(const std::string& text, int x, int y, int w, int h, Gadget* parent, int style = LABEL_LEFT);
Gadget* CreateButton(const std::string& text, int x, int y, int w, int h, Gadget* parent, int style = BUTTON_PUSH);
/// A one-line text field. It takes only characters that one byte holds
/// (Latin-1), the text that GadgetText gives back: a user edit that would
/// bring in any other character is refused whole and posts no action.
Gadget* CreateTextField(int x, int y, int w, int h, Gadget* parent, int style = 0);
Gadget* CreateTextArea(int x, int y, int w, int h, Gadget* parent, int style = 0);

/// A window's caption, or a control's text (a CR in a text area's text is a
/// line break).
void SetGadgetText(Gadget* gadget, const std::string& text);
/// A window's caption, or a control's current text (line breaks of a text
/// area come back as CR).
std::string GadgetText(Gadget* gadget);
/// Appends text at the end of a text area's text; "\r" ends a line.
void AddTextAreaText(Gadget* area, const std::string& text);
/// Appends a path at the end of a text area's text as the file system names
/// it (its own bytes, UTF-8), not as 8-bit text.
void AddTextAreaPath(Gadget* area, const std::string& path);
/// The name assistive tools read for the gadget (a field's label, or its
/// role where it has none), also its Qt object name, so that tests find the
/// gadget by it. Without one, a button's or label's own text is read.
void SetGadgetName(Gadget* gadget, const std::string& name);

/// A font by face name and point size; a missing face falls back to the
/// font system's substitute.
FontPtr LoadGuiFont(const std::string& name, double points, bool bold = false, bool italic = false,
                    bool underline = false, bool strikeout = false);
void SetGadgetFont(Gadget* gadget, const FontPtr& font);
void SetTextAreaFont(Gadget* area, const FontPtr& font);

/// Background colour (bg = 1) of a control.
void SetGadgetColor(Gadget* gadget, int r, int g, int b, int bg = 1);
void SetGadgetTextColor(Gadget* gadget, int r, int g, int b);

void ShowGadget(Gadget* gadget);
void HideGadget(Gadget* gadget);
void EnableGadget(Gadget* gadget);
/// On a panel: none of its controls takes mouse or keyboard input, while
/// their texts and colours stay readable.
void DisableGadget(Gadget* gadget);
/// Puts a control above its siblings: it is drawn over them and takes the
/// clicks where they overlap.
void RaiseGadget(Gadget* gadget);
/// Gives the control the keyboard focus.
void ActivateGadget(Gadget* gadget);
/// Activates the window and focuses its first tab-stop child (depth first),
/// else the window itself.
void ActivateWindow(Gadget* window);
/// Frees a window with all its children (or a single control).
void FreeGadget(Gadget* gadget);
/// QUERY_HWND: the handle the Win32 stand-ins (win32.hpp) take.
std::uintptr_t QueryGadget(Gadget* gadget, int what);

/// Registers bytes compiled into the program under a name, for "incbin::NAME".
void RegisterIncbin(const std::string& name, const unsigned char* data, std::size_t size);
/// "incbin::NAME" decodes the embedded picture of that name anew at every
/// call; null for an unknown name or a picture that does not decode.
PixmapPtr LoadPixmap(const std::string& path);
/// A window's icon, a panel's background tiled from the top-left, or a push
/// button's face, centred, with no text.
void SetGadgetPixmap(Gadget* gadget, const PixmapPtr& pixmap);

/// A timer thread that posts one EVENT_TIMERTICK per period, with the timer
/// as its source; it runs until the process ends.
Timer* CreateTimer(double hertz);

/// A modal file requester. filters: "DB file:css;All Files:*" (the first
/// selected); initialPath: a fixed path of the program's own ("data\"), a
/// folder or a file, or "/" for the dialog's default. Returns the chosen full
/// path as the file system holds it (to be used as it stands), or empty text
/// when cancelled. Never changes the current folder.
std::string RequestFile(const std::string& title, const std::string& filters, bool save,
                        const std::string& initialPath);

}  // namespace platform
