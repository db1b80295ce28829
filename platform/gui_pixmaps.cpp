/// @brief Pictures compiled into the program ("incbin::NAME"), decoded with
/// libpng at every use, and their three uses: window icon, tiled panel
/// background, push-button face.
#include <png.h>

#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPushButton>
#include <QWidget>
#include <cstring>
#include <map>
#include <string_view>

#include "platform/gui_internal.hpp"

namespace platform {
namespace {

struct Embedded {
  const unsigned char* data;
  std::size_t size;
};

std::map<std::string, Embedded>& Registry() {
  static std::map<std::string, Embedded> registry;
  return registry;
}

constexpr std::string_view kIncbinPrefix = "incbin::";

/// RGB or RGBA as the picture has it; null when the bytes are no PNG.
std::shared_ptr<Pixmap> Decode(const Embedded& bytes) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data, bytes.size)) return nullptr;
  const bool alpha = png.format & PNG_FORMAT_FLAG_ALPHA;
  png.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  QImage image(static_cast<int>(png.width), static_cast<int>(png.height),
               alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  if (image.isNull()) {
    png_image_free(&png);
    return nullptr;
  }
  if (!png_image_finish_read(&png, nullptr, image.bits(), static_cast<png_int_32>(image.bytesPerLine()), nullptr)) {
    return nullptr;  // finish_read frees the decoder on failure too
  }
  auto pixmap = std::make_shared<Pixmap>();
  pixmap->image = std::move(image);
  return pixmap;
}

/// A window icon that hands out its one picture. Qt's own engine keeps every
/// picture it hands out in the process-wide pixmap cache, under a key of that
/// picture; with a picture decoded anew for each window, each window's icon
/// would stay in the cache after the window is gone, until the cache is full
/// (10 MB).
class WindowIconEngine : public QIconEngine {
 public:
  explicit WindowIconEngine(QPixmap picture) : picture_(std::move(picture)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
    painter->drawPixmap(rect, picture_);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    if (size == picture_.size()) return picture_;
    return picture_.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {picture_.size()}; }
  QIconEngine* clone() const override { return new WindowIconEngine(picture_); }

 private:
  QPixmap picture_;
};

}  // namespace

void RegisterIncbin(const std::string& name, const unsigned char* data, std::size_t size) {
  Registry()[name] = Embedded{data, size};
}

PixmapPtr LoadPixmap(const std::string& path) {
  if (path.compare(0, kIncbinPrefix.size(), kIncbinPrefix) != 0) return nullptr;
  const auto found = Registry().find(path.substr(kIncbinPrefix.size()));
  if (found == Registry().end()) return nullptr;
  return Decode(found->second);
}

void SetGadgetPixmap(Gadget* gadget, const PixmapPtr& pixmap) {
  if (!GadgetFromHandle(reinterpret_cast<std::uintptr_t>(gadget))) return;
  const QPixmap picture = pixmap ? QPixmap::fromImage(pixmap->image) : QPixmap();
  switch (gadget->kind) {
    case Gadget::Kind::Window:
      gadget->widget->setWindowIcon(picture.isNull() ? QIcon() : QIcon(new WindowIconEngine(picture)));
      break;
    case Gadget::Kind::Panel:
      gadget->tile = picture;
      PanelBackgroundChanged(gadget);
      break;
    case Gadget::Kind::Button: {
      // The face replaces the caption, centred on the button.
      auto* button = static_cast<QPushButton*>(gadget->widget);
      button->setText(QString());
      button->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
      button->setIconSize(picture.size());
      break;
    }
    default:
      break;
  }
}

}  // namespace platform
