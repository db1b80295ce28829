/// @brief Catches a short-lived change on the screen, which a script that
/// starts a screenshot program per look can miss on a busy machine: takes a
/// rectangle of a window's client area as it shows now, says "ready" on
/// standard output, then looks at it again every few milliseconds until it
/// differs and writes what it then shows as a PPM picture. Exit status 0 on
/// a change, 1 when none came within the time given, 2 on bad arguments.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

struct Area {
  int x, y;
  unsigned w, h;
};

/// The rectangle's pixels as 0xRRGGBB, from the screen (overlapping windows
/// included, as a screenshot of the whole screen shows them).
std::vector<unsigned long> Grab(Display* display, const Area& area) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y, area.w, area.h, AllPlanes, ZPixmap);
  std::vector<unsigned long> pixels;
  if (image == nullptr) return pixels;
  pixels.reserve(static_cast<std::size_t>(area.w) * area.h);
  for (unsigned y = 0; y < area.h; ++y) {
    for (unsigned x = 0; x < area.w; ++x) pixels.push_back(XGetPixel(image, static_cast<int>(x), static_cast<int>(y)));
  }
  XDestroyImage(image);
  return pixels;
}

bool WritePpm(const char* path, const Area& area, const std::vector<unsigned long>& pixels) {
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr) return false;
  std::fprintf(out, "P6\n%u %u\n255\n", area.w, area.h);
  for (unsigned long pixel : pixels) {
    const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                                  static_cast<unsigned char>(pixel)};
    std::fwrite(rgb, 1, sizeof rgb, out);
  }
  return std::fclose(out) == 0;
}

// Looks at the rectangle until it changes; the exit status of the program.
int Watch(Display* display, char** argv) {
  const Window window = std::strtoul(argv[1], nullptr, 0);
  Area area{0, 0, static_cast<unsigned>(std::atoi(argv[4])), static_cast<unsigned>(std::atoi(argv[5]))};
  Window child = 0;
  if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), std::atoi(argv[2]), std::atoi(argv[3]),
                             &area.x, &area.y, &child)) {
    std::fprintf(stderr, "watch_change: window %s is not on the screen\n", argv[1]);
    return 2;
  }
  const std::vector<unsigned long> before = Grab(display, area);
  if (before.empty()) {
    std::fprintf(stderr, "watch_change: the area lies outside the screen\n");
    return 2;
  }
  std::puts("ready");
  std::fflush(stdout);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[6]));
  while (std::chrono::steady_clock::now() < deadline) {
    const std::vector<unsigned long> now = Grab(display, area);
    if (!now.empty() && now != before) return WritePpm(argv[7], area, now) ? 0 : 2;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::fprintf(stderr, "watch_change: no change within %s s\n", argv[6]);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: watch_change WINDOW_ID DX DY WIDTH HEIGHT SECONDS OUT.ppm\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "watch_change: no display\n");
    return 2;
  }
  // Closed before the end, so that a leak checker in a sanitized build has
  // nothing to report and the status stays the watch's own.
  const int status = Watch(display, argv);
  XCloseDisplay(display);
  return status;
}
