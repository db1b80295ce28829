/// @brief The Help and About windows.
#include "bench/help_about.hpp"

#include <span>
#include <string>

#include "bench/app_state.hpp"
#include "bench/modal_window.hpp"
#include "bench/settings.hpp"
#include "platform/events.hpp"

namespace vantorin {
namespace {

using namespace platform;

/// One piece of a window's text: the words, then that many line breaks (CR).
struct TextPiece {
  const char* text;
  int lineBreaks;
};

// Added to the help area in this order, each piece followed by one CR; an empty text yields a
// blank line.
constexpr TextPiece kHelpPieces[] = {
    {" Vantorin 2010 V3.0.2 - Release Date : 02/2010", 1},
    {" Developer : Quendrel", 1},
    {"", 1},
    {" LOAD : ", 1},
    {" Allows you to view files with data and results of benchmarks.", 1},
    {" Note: the file is valid only when it is displayed by this application.", 1},
    {" SAVE : ", 1},
    {" Allows you to save a file with results and data between computer systems.", 1},
    {" Note: Can not edit file in any way.", 1},
    {" PRIMES SELECT : ", 1},
    {" Allows you to select the amount of Prime Numbers used in Vantorin,", 1},
    {" the application is optimized to hhdl automatically up to 48 Cores.", 1},
    {" (The load is balanced on all Cores detected)", 1},
    {" PUBLISH : ", 1},
    {" Opens the web page that allows the upload the .css file.", 1},
    {" Note: The .Css files are in 'Data' folder.", 1},
    {" STOP : ", 1},
    {" Allow stopping instantaneously Vantorin.", 1},
    {" VERIFY : ", 1},
    // The total below is the text as released, though each core is checked
    // against 55,394,685.
    {" Check that total number of primes found matches 21,336,326 ", 1},
    {" Note: Anomalies will be displayed in red instead of green.", 1},
    {" UPDATES : ", 1},
    {" Allows you to check online updates of Vantorin.", 1},
    {" DONATE : ", 1},
    {" Please, make a donation for improves performances and functions.", 1},
};

/// The about text up to the donation address, which is built from webHost.
constexpr TextPiece kAboutPieces[] = {
    {" Vantorin 2010 V 3.0.2 - Release Date : 02/2010", 1},
    {" Developer : Quendrel", 2},
    {"Despite Vantorin looks like a simple software, its development requires a lot of expertise ", 1},
    {"and it took many hours of work  to be user friendly.", 2},
    {"In v.3.0.2 corrected some GUI minor bugs.", 1},
    {"In v.3.0.2 corrected minor bugs of system info.", 1},
    {"In v.3.0.2 has been improved the balance of flow between different cores.", 1},
    {"In v.3.0.2 has been improved memory managment allocations.", 1},
    {"In v.3.0.2 has been improved the accuracy of elapsed time display.", 2},
    {"In v.3.0.2 has been added KOVR (External Module To Test System Stability)", 2},
    {"", 2},
    {"Your donation will help to develop future versions of Vantorin included", 1},
    {"constant updates.", 2},
    {"Support Vantorin with a free donation :", 1},
};
// Line breaks after the donation address, which ends the about text.
constexpr int kDonationLineBreaks = 6;

// Appends the text and its trailing CRs in one call, so a piece and its line breaks arrive
// together; with zero breaks only the text is added.
void AddPiece(Gadget* area, const std::string& text, int lineBreaks) {
  AddTextAreaText(area, text + std::string(static_cast<std::size_t>(lineBreaks), '\r'));
}

// Adds the pieces in the order of the span, one AddTextAreaText call per piece.
void AddPieces(Gadget* area, std::span<const TextPiece> pieces) {
  for (const TextPiece& piece : pieces) AddPiece(area, piece.text, piece.lineBreaks);
}

}  // namespace

void ShowHelp() {
  // Pending events are handled before the modal frame is built.
  Pump();
  const ModalFrame frame = CreateModalFrame(
      {"HELP Vantorin 2010 V3.0.2", {232, 241, 637, 468}, WINDOW_TITLEBAR, {0, 0, 637, 445}, PANEL_PLAIN, "sfondoz9.png"});
  // Created with no flags, unlike the about area, which is read-only and word-wrapped.
  Gadget* text = CreateTextArea(14, 14, 603, 372, frame.panel, 0);
  SetGadgetName(text, "Help text");
  Gadget* ok = CreateButton("OK", 275, 400, 75, 23, frame.panel, BUTTON_PUSH);
  SetGadgetName(ok, "OK");
  // The text goes in before the font is set and before the window runs, so the window opens
  // already filled.
  AddPieces(text, kHelpPieces);
  SetTextAreaFont(text, boldFont);
  // Returns after the OK button or any window's close box ends the modal loop; the frame is freed
  // by then.
  RunModal(frame.window, {.okButton = ok, .onAnyWindowClose = true});
}

void ShowAbout() {
  Pump();
  // Centred rather than placed; the panel is 25 pixels shorter than the window.
  const ModalFrame frame = CreateModalFrame({" ABOUT Vantorin V 3.0.2 2010 ", {0, 0, 680, 805},
                                             WINDOW_TITLEBAR | WINDOW_CENTER, {0, 0, 680, 780}, PANEL_PLAIN,
                                             "sfondoz9.png"});
  Gadget* text = CreateTextArea(5, 5, 660, 730, frame.panel, TEXTAREA_WORDWRAP | TEXTAREA_READONLY);
  SetGadgetName(text, "About text");
  // The fixed pieces end with the donation prompt, so the address built next follows directly on
  // its own line.
  AddPieces(text, kAboutPieces);
  // The address comes from WebPageAddress rather than a fixed piece; six CRs follow it.
  AddPiece(text, WebPageAddress(kDonationPagePath), kDonationLineBreaks);
  // Unlike the help window, the OK button is created after the text is filled in.
  Gadget* ok = CreateButton("OK", 285, 738, 80, 30, frame.panel, BUTTON_PUSH);
  SetGadgetName(ok, "OK");
  SetTextAreaFont(text, boldFont);
  // Same ending as the help window: OK or any close box dismisses it.
  RunModal(frame.window, {.okButton = ok, .onAnyWindowClose = true});
}

}  // namespace vantorin
