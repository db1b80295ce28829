/// @brief Vantorin's entry: the start-up order, the event loop with its
/// action table, ending the program and the web pages.
#pragma once

namespace vantorin {

/// The program: start-up, then the event loop; never returns.
[[noreturn]] void BenchmarkMain();
/// Start-up up to the event loop: pictures, platform, fonts, splash, verify
/// window, system information, main window, timer.
void StartUp();
/// Acts on the current event (after WaitEvent) as the event loop does.
void HandleEvent();
/// Ends the process at once with status 0; running workers end with it.
[[noreturn]] void QuitProgram();

void OpenResultsPage();
void OpenUpdatePage();
void OpenDonationPage();

}  // namespace vantorin
