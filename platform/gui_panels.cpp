/// @brief Group and plain panels: their backgrounds (a colour or a tiled
/// picture, lined up across nested panels), and blocking their controls'
/// input while keeping them readable.
#include <QGroupBox>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "platform/gui_internal.hpp"

namespace platform {
namespace {

/// Insets of a group panel's client area inside its frame.
constexpr QMargins kGroupInsets{4, 12, 4, 4};

int Wrap(int value, int period) { return (value % period + period) % period; }

class GroupPanel : public QGroupBox {
 public:
  GroupPanel(Gadget* gadget, const QString& title) : QGroupBox(title), gadget_(gadget) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    PaintPanelBackground(this, gadget_, gadget_->client->pos());
    // The layouts hide an untitled group's frame past the window's edges, as
    // far as the frame they were made for reaches; with a thinner frame its
    // line would show as a strip near an edge.
    if (!title().isEmpty()) QGroupBox::paintEvent(event);
  }

 private:
  Gadget* gadget_;
};

class PlainPanel : public QWidget {
 public:
  explicit PlainPanel(Gadget* gadget) : gadget_(gadget) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    // Without a background of its own the panel shows that of the panel it
    // lies in, lined up with it: it looks see-through, yet covers what lies
    // beneath it, such as labels created later at the same place.
    const Gadget* source = gadget_;
    while (source && source->tile.isNull() && !source->background) source = source->parent;
    if (!source || !source->widget) return;
    PaintPanelBackground(this, source, PanelAnchor(source, this->window()) - mapTo(this->window(), QPoint(0, 0)));
  }

 private:
  Gadget* gadget_;
};

/// Gives blocked controls no focus and restores the others' focus policy.
void RefreshFocus(Gadget* gadget) {
  if (!gadget->client) {
    const bool blocked = InputBlocked(gadget);
    gadget->widget->setFocusPolicy(blocked ? Qt::NoFocus : gadget->focusPolicy);
    if (blocked && gadget->widget->hasFocus()) gadget->widget->clearFocus();
  }
  for (Gadget* child : gadget->children) RefreshFocus(child);
}

}  // namespace

/// Paints a panel's colour, or its picture tiled right and down from the
/// client's top-left `origin`. Above and left of that corner the picture's
/// first row and column go on instead of its far edges, which would show as
/// a seam along the panel's top or left.
void PaintPanelBackground(QWidget* widget, const Gadget* gadget, QPoint origin) {
  if (gadget->tile.isNull() && !gadget->background) return;
  QPainter painter(widget);
  const QRect all = widget->rect();
  if (gadget->tile.isNull()) return painter.fillRect(all, *gadget->background);
  const QPixmap& tile = gadget->tile;
  const int x0 = std::clamp(origin.x(), all.left(), all.right() + 1);
  const int y0 = std::clamp(origin.y(), all.top(), all.bottom() + 1);
  const auto tiled = [&](const QRect& area, const QPixmap& pixmap) {
    if (area.isEmpty()) return;
    const QPoint at(Wrap(area.x() - origin.x(), pixmap.width()), Wrap(area.y() - origin.y(), pixmap.height()));
    painter.drawTiledPixmap(area, pixmap, at);
  };
  tiled(QRect(QPoint(x0, y0), all.bottomRight()), tile);
  tiled(QRect(QPoint(x0, all.top()), QPoint(all.right(), y0 - 1)), tile.copy(0, 0, tile.width(), 1));
  tiled(QRect(QPoint(all.left(), y0), QPoint(x0 - 1, all.bottom())), tile.copy(0, 0, 1, tile.height()));
  const QRect corner(all.topLeft(), QPoint(x0 - 1, y0 - 1));
  if (!corner.isEmpty()) painter.fillRect(corner, tile.toImage().pixelColor(0, 0));
}

/// Where a panel's picture starts, in the coordinates of `widget`.
QPoint PanelAnchor(const Gadget* panel, const QWidget* widget) {
  const QWidget* origin = panel->client ? panel->client : panel->widget;
  return origin->mapTo(widget, QPoint(0, 0));
}

void SetPanelInput(Gadget* panel, bool blocked) {
  panel->inputBlocked = blocked;
  panel->client->setAttribute(Qt::WA_TransparentForMouseEvents, blocked);
  RefreshFocus(panel);
}

void PanelBackgroundChanged(Gadget* panel) {
  // A window paints the background of the panel that fills it beyond the
  // panel's edges.
  const bool fillsWindow = panel->parent && panel->parent->kind == Gadget::Kind::Window;
  (fillsWindow ? panel->parent->widget : panel->widget)->update();
}

bool InputBlocked(const Gadget* gadget) {
  for (const Gadget* p = gadget->parent; p; p = p->parent) {
    if (p->inputBlocked) return true;
  }
  return false;
}

Gadget* CreatePanel(int x, int y, int w, int h, Gadget* parent, int style, const std::string& title) {
  if (!CanHold(parent)) return nullptr;
  auto* gadget = new Gadget(Gadget::Kind::Panel, style, parent);
  QWidget* widget;
  if (style & PANEL_GROUP) {
    auto* box = new GroupPanel(gadget, ToQt(title));
    gadget->client = new QWidget(box);
    gadget->client->setGeometry(QRect(0, 0, std::max(w, 0), std::max(h, 0)).marginsRemoved(kGroupInsets));
    widget = box;
  } else {
    widget = gadget->client = new PlainPanel(gadget);  // a plain panel shows no title
  }
  return Attach(gadget, widget, x, y, w, h);
}

}  // namespace platform
