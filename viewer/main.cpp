/// @brief Vantorin View: shows a saved profile as an HTML page in the browser.
#include "platform/exception_box.hpp"
#include "platform/system.hpp"
#include "viewer/viewer_flow.hpp"

int main(int argc, char** argv) {
  platform::ShowExceptionBoxIfAsked(argc, argv);
  platform::InstallExceptionHandler();
  return vantorin::ViewerMain();
}
