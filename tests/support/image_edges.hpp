/// @brief Colours of a window's picture along its edges, for the tests that
/// a panel's background reaches each edge of the window it fills.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace vantorin::testing {

/// Mean colour of a rectangle of the image.
inline QColor Mean(const QImage& image, const QRect& area) {
  long r = 0, g = 0, b = 0, n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      r += c.red(), g += c.green(), b += c.blue(), ++n;
    }
  }
  return QColor(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n));
}

inline int Difference(const QColor& a, const QColor& b) {
  return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

/// The largest difference between an outermost pixel line of the image and
/// the band a few pixels further in: a strip of another colour along an edge
/// (the window's own grey, a frame line, the far end of a tiled picture)
/// stands out from the smooth backgrounds.
inline int WorstEdge(const QImage& image, std::string& which) {
  const int w = image.width(), h = image.height();
  const std::pair<const char*, std::pair<QRect, QRect>> edges[] = {
      {"left", {QRect(0, 0, 1, h), QRect(2, 0, 4, h)}},
      {"right", {QRect(w - 1, 0, 1, h), QRect(w - 6, 0, 4, h)}},
      {"top", {QRect(0, 0, w, 1), QRect(0, 2, w, 4)}},
      {"bottom", {QRect(0, h - 1, w, 1), QRect(0, h - 6, w, 4)}},
  };
  int worst = 0;
  for (const auto& [name, lines] : edges) {
    const int d = Difference(Mean(image, lines.first), Mean(image, lines.second));
    if (d > worst) worst = d, which = name;
  }
  return worst;
}

}  // namespace vantorin::testing
