/// @brief Vantorin View: shows a saved profile as an HTML page in the browser.
#include "platform/system.hpp"
#include "viewer/viewer_flow.hpp"

int main() {
  platform::InstallExceptionHandler();
  return vantorin::ViewerMain();
}
