/// @brief Draws the program's six pictures and writes them as PNG bytes into
/// a C++ source that registers them as "incbin::" pictures.
///
/// Usage: image_maker OUT.cpp [PNG-FOLDER]. Everything is computed from
/// fixed formulas, so every build makes the same pictures; with a folder the
/// PNG files are written there too, to look at them.
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Colour {
  double r, g, b;
};

Colour Mix(Colour a, Colour b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour Hex(std::uint32_t rgb) {
  return {double(rgb >> 16 & 255), double(rgb >> 8 & 255), double(rgb & 255)};
}

class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), pixels_(static_cast<std::size_t>(w) * h, Colour{0, 0, 0}) {}
  int width() const { return w_; }
  int height() const { return h_; }
  Colour& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * w_ + x]; }

  void Fill(const std::function<Colour(double x, double y)>& shade) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) at(x, y) = shade(x + 0.5, y + 0.5);
  }

  /// Blends a colour over every pixel by the covered share of the shape,
  /// measured on a 4 x 4 grid of samples per pixel (smooth edges).
  void Cover(const std::function<bool(double x, double y)>& inside, Colour colour) {
    constexpr int kSamples = 4;
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        int hits = 0;
        for (int sy = 0; sy < kSamples; ++sy)
          for (int sx = 0; sx < kSamples; ++sx)
            hits += inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples);
        if (hits) at(x, y) = Mix(at(x, y), colour, hits / double(kSamples * kSamples));
      }
    }
  }

  /// 8-bit RGB rows, with an ordered dither of under one level against
  /// banding (a 4 x 4 Bayer matrix, which compresses well).
  std::vector<unsigned char> Bytes() const {
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<unsigned char> out;
    out.reserve(pixels_.size() * 3);
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        const Colour c = pixels_[static_cast<std::size_t>(y) * w_ + x];
        const double d = (kBayer[y % 4][x % 4] + 0.5) / 16 - 0.5;
        for (double v : {c.r, c.g, c.b}) out.push_back(static_cast<unsigned char>(std::clamp(std::lround(v + d), 0L, 255L)));
      }
    }
    return out;
  }

 private:
  int w_, h_;
  std::vector<Colour> pixels_;
};

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  const double t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

using Polyline = std::vector<std::array<double, 2>>;

/// True within half a pen width of any of the polylines (round caps).
bool OnStroke(const std::vector<Polyline>& lines, double pen, double x, double y) {
  for (const Polyline& line : lines)
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
      if (SegmentDistance(x, y, line[i][0], line[i][1], line[i + 1][0], line[i + 1][1]) <= pen / 2) return true;
  return false;
}

/// An arc of the ellipse around (cx, cy), angles in degrees, y downwards.
Polyline Arc(double cx, double cy, double rx, double ry, double from, double to) {
  Polyline arc;
  constexpr int kSteps = 24;
  for (int i = 0; i <= kSteps; ++i) {
    const double a = (from + (to - from) * i / kSteps) * 3.14159265358979 / 180;
    arc.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return arc;
}

/// The letters of "STOP" as pen strokes in a box of width w, height h at
/// (x, y).
std::vector<Polyline> Letter(char c, double x, double y, double w, double h) {
  const double r = w / 2, q = h / 4;
  switch (c) {
    case 'S': {
      Polyline top = Arc(x + r, y + q, r, q, -20, -270);
      Polyline bottom = Arc(x + r, y + 3 * q, r, q, -90, 160);
      return {top, bottom};
    }
    case 'T':
      return {{{x, y}, {x + w, y}}, {{x + r, y}, {x + r, y + h}}};
    case 'O':
      return {Arc(x + r, y + h / 2, r, h / 2, 0, 360)};
    case 'P': {
      Polyline bowl{{x, y + h}, {x, y}, {x + r, y}};
      Polyline loop = Arc(x + r, y + h * 0.27, r, h * 0.27, -90, 90);
      loop.push_back({x, y + h * 0.54});
      bowl.insert(bowl.end(), loop.begin(), loop.end());
      return {bowl};
    }
    default:
      return {};
  }
}

bool InPolygon(const std::vector<std::array<double, 2>>& poly, double x, double y) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    if ((poly[i][1] > y) != (poly[j][1] > y) &&
        x < (poly[j][0] - poly[i][0]) * (y - poly[i][1]) / (poly[j][1] - poly[i][1]) + poly[i][0])
      in = !in;
  }
  return in;
}

std::vector<std::array<double, 2>> Octagon(double cx, double cy, double radius) {
  std::vector<std::array<double, 2>> poly;
  for (int i = 0; i < 8; ++i) {
    const double a = (22.5 + 45 * i) * 3.14159265358979 / 180;
    poly.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
  }
  return poly;
}

// ---- The pictures -------------------------------------------------------

/// Window icon: a blue tile with a bold white "V" and a warm bar under it,
/// drawn with thick strokes so that it still reads at 16 x 16.
Canvas Icon() {
  Canvas c(64, 64);
  c.Fill([](double x, double y) { return Mix(Hex(0x2d7fd0), Hex(0x163f7a), (x + y) / 128); });
  c.Cover([](double x, double y) { return x < 3 || y < 3 || x > 61 || y > 61; }, Hex(0x0f2c57));
  const std::vector<Polyline> v{{{16, 13}, {32, 41}, {48, 13}}};
  c.Cover([&](double x, double y) { return OnStroke(v, 11, x, y); }, Hex(0xffffff));
  c.Cover([](double x, double y) { return x >= 14 && x <= 50 && y >= 50.5 && y <= 55.5; }, Hex(0xf59e2b));
  return c;
}

/// A calm vertical gradient with a faint diagonal weave: the main window and
/// the "Invalid Profile" box.
Canvas MainBackground() {
  Canvas c(480, 572);
  c.Fill([](double x, double y) {
    Colour base = Mix(Hex(0xe4ecf4), Hex(0xbccbdc), y / 572);
    const double glow = std::exp(-((x - 90) * (x - 90) + (y - 60) * (y - 60)) / (2 * 180.0 * 180.0));
    base = Mix(base, Hex(0xf6f9fc), 0.45 * glow);
    const double weave = (static_cast<int>(x + y) % 7 == 0) || (static_cast<int>(x - y + 700) % 7 == 0);
    return Mix(base, Hex(0x8ea3bb), 0.06 * weave);
  });
  return c;
}

/// Pale sage with fine horizontal rules: the verify window.
Canvas VerifyBackground() {
  Canvas c(440, 620);
  c.Fill([](double x, double y) {
    Colour base = Mix(Hex(0xe9f1ec), Hex(0xc6d8cd), y / 620);
    base = Mix(base, Hex(0xf4f8f5), 0.25 * (1 - x / 440));
    const bool rule = static_cast<int>(y) % 4 == 0;
    return Mix(base, Hex(0x93ad9d), rule ? 0.07 : 0.0);
  });
  return c;
}

/// Warm paper with a faint squared grid: the help and about windows.
Canvas HelpBackground() {
  Canvas c(680, 780);
  c.Fill([](double x, double y) {
    Colour base = Mix(Hex(0xf6f1e6), Hex(0xe0d5bf), y / 780);
    const bool grid = static_cast<int>(x) % 24 == 0 || static_cast<int>(y) % 24 == 0;
    return Mix(base, Hex(0xc2b08d), grid ? 0.10 : 0.0);
  });
  return c;
}

/// Soft lavender light from the centre with a sparse dot screen: the profile
/// view and the name dialog.
Canvas DialogBackground() {
  Canvas c(520, 520);
  c.Fill([](double x, double y) {
    const double d = std::hypot(x - 260, y - 230) / 370;
    Colour base = Mix(Hex(0xf0eff8), Hex(0xcbc8e3), std::min(1.0, d));
    const bool dot = static_cast<int>(x) % 8 == 4 && static_cast<int>(y) % 8 == 4;
    return Mix(base, Hex(0x8c86bd), dot ? 0.12 : 0.0);
  });
  return c;
}

/// The STOP face: a red octagon with a white rim and white letters on the
/// grey of a button.
Canvas StopFace() {
  Canvas c(57, 56);
  c.Fill([](double, double y) { return Mix(Hex(0xf2f2f2), Hex(0xdcdcdc), y / 56); });
  const double cx = 28.5, cy = 28;
  const auto rim = Octagon(cx, cy, 27.5), face = Octagon(cx, cy, 25.5), inner = Octagon(cx, cy, 23);
  c.Cover([&](double x, double y) { return InPolygon(rim, x, y); }, Hex(0x7d0c16));
  c.Cover([&](double x, double y) { return InPolygon(face, x, y); }, Hex(0xffffff));
  c.Cover([&](double x, double y) { return InPolygon(inner, x, y); }, Hex(0xd01c2a));
  std::vector<Polyline> letters;
  const double top = 21.5, h = 13, w = 8.2, gap = 2.6;
  double x = cx - (4 * w + 3 * gap) / 2;
  for (char ch : std::string("STOP")) {
    for (auto& stroke : Letter(ch, x, top, w, h)) letters.push_back(stroke);
    x += w + gap;
  }
  c.Cover([&](double px, double py) { return OnStroke(letters, 2.6, px, py); }, Hex(0xffffff));
  return c;
}

std::vector<unsigned char> Png(const Canvas& canvas) {
  const std::vector<unsigned char> rgb = canvas.Bytes();
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(canvas.width());
  image.height = static_cast<png_uint_32>(canvas.height());
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr)) return {};
  std::vector<unsigned char> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

struct Picture {
  const char* name;
  Canvas (*draw)();
};

constexpr Picture kPictures[] = {
    {"icona.png", Icon},
    {"sfondoz1.png", MainBackground},
    {"sfondoz1v.png", VerifyBackground},
    {"sfondoz9.png", HelpBackground},
    {"sfondoz7.png", DialogBackground},
    {"_stop.png", StopFace},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: image_maker OUT.cpp [PNG-FOLDER]\n";
    return 2;
  }
  std::ofstream source(argv[1]);
  source << "// Made by bench/images/image_maker at build time.\n"
            "#include \"bench/images/images.hpp\"\n#include \"platform/gui.hpp\"\n\nnamespace {\n";
  int index = 1;
  for (const Picture& picture : kPictures) {
    const std::vector<unsigned char> png = Png(picture.draw());
    if (png.empty()) {
      std::cerr << "image_maker: cannot encode " << picture.name << "\n";
      return 1;
    }
    if (argc > 2) {
      std::ofstream(std::string(argv[2]) + "/" + picture.name, std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    source << "const unsigned char image" << index++ << "[] = {";
    for (std::size_t i = 0; i < png.size(); ++i) source << (i == 0 ? "\n" : i % 24 ? "," : ",\n") << int(png[i]);
    source << "};\n";
  }
  source << "}  // namespace\n\nvoid vantorin::RegisterImages() {\n";
  index = 1;
  for (const Picture& picture : kPictures) {
    source << "  platform::RegisterIncbin(\"" << picture.name << "\", image" << index << ", sizeof image" << index
           << ");\n";
    ++index;
  }
  source << "}\n";
  return source.good() ? 0 : 1;
}
