/// @brief A text area's one-line fast text path: changed character cells
/// drawn from glyph images made once.
#include "platform/gui_line_text.hpp"

#include <QBackingStore>
#include <QFontMetricsF>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegion>
#include <QTextBlock>
#include <QTextLayout>
#include <cmath>

namespace platform {
namespace {

/// Glyph positions are kept in 64ths of a pixel.
constexpr qreal kSubPixels = 64;

bool SameAdvance(qreal a, qreal b) { return std::abs(a - b) < 0.5 / kSubPixels; }

/// True when a widget of the same window that is drawn after `widget` (a
/// later sibling of it or of a parent) lies over `rect`, in `widget`'s
/// coordinates. Unlike QWidget::visibleRegion, this also counts widgets that
/// do not fill their whole rectangle.
bool Covered(const QWidget* widget, QRect rect) {
  for (; !widget->isWindow(); widget = widget->parentWidget()) {
    rect.translate(widget->pos());
    const QObjectList& siblings = widget->parentWidget()->children();
    for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(widget)) + 1; i < siblings.size(); ++i) {
      const auto* sibling = qobject_cast<const QWidget*>(siblings[i]);
      if (sibling && !sibling->isWindow() && sibling->isVisible() && sibling->geometry().intersects(rect)) return true;
    }
  }
  return false;
}

}  // namespace

void LineText::Reset() {
  measured_ = false;
  repainted_ = false;
}

bool LineText::Measure(QPointF origin) {
  QTextDocument* doc = area_->document();
  QWidget* viewport = area_->viewport();
  // A focused area may show its cursor; only a solid background is one
  // colour under every glyph.
  const QBrush& base = viewport->palette().brush(viewport->backgroundRole());
  if (doc->blockCount() != 1 || area_->hasFocus() || area_->devicePixelRatio() != 1 ||
      !viewport->autoFillBackground() || base.style() != Qt::SolidPattern) {
    return false;
  }
  const QTextBlock block = doc->firstBlock();
  const QTextLayout* layout = block.layout();
  if (!layout || layout->lineCount() != 1) return false;

  // As the area draws its text: its document's font, in its text colour of
  // the moment (grey while disabled), on its background, in cells as tall
  // as the viewport.
  const QTextLine line = layout->lineAt(0);
  const QPointF at = origin + layout->position();
  const qreal baseline = at.y() + line.y() + line.ascent();
  const QFont font = doc->defaultFont();
  const QColor text = area_->palette().text().color();
  if (font != font_ || text != text_ || base.color() != base_ || baseline != baseline_ ||
      viewport->height() != height_) {
    glyphs_.clear();
    font_ = font;
    text_ = text;
    base_ = base.color();
    baseline_ = baseline;
    height_ = viewport->height();
  }
  shown_ = block.text();
  cells_.assign(static_cast<std::size_t>(shown_.size()), Cell{});
  const QFontMetricsF metrics(font_);
  line_ = QRect();
  for (qsizetype i = 0; i < shown_.size(); ++i) {
    Cell& cell = cells_[static_cast<std::size_t>(i)];
    const qreal x = line.cursorToX(static_cast<int>(i));
    cell.x = at.x() + x;
    cell.advance = line.cursorToX(static_cast<int>(i + 1)) - x;
    // Kerning or shaping moves glyphs off their plain advances: such a line
    // is left to the layout.
    if (!SameAdvance(cell.advance, metrics.horizontalAdvance(shown_[i])) || Glyph(shown_[i], cell).isNull()) {
      return false;
    }
    line_ |= CellRect(cell);
  }
  // Cells are drawn without the viewport's clip when they go straight to
  // the window.
  if (!viewport->rect().contains(line_)) return false;
  measured_ = true;
  return true;
}

QRect LineText::CellRect(const Cell& cell) const {
  const int left = static_cast<int>(std::floor(cell.x));
  const int right = static_cast<int>(std::ceil(cell.x + cell.advance));
  return {left, 0, right - left, height_};
}

const QImage& LineText::Glyph(QChar c, const Cell& cell) {
  const auto phase = static_cast<quint32>(std::lround((cell.x - std::floor(cell.x)) * kSubPixels));
  const quint32 key = (static_cast<quint32>(c.unicode()) << 8) | phase;
  const auto found = glyphs_.constFind(key);
  if (found != glyphs_.constEnd()) return *found;

  // Drawn with room on both sides, then kept only when all of its ink lies
  // in the pixel columns that no neighbour's cell shares.
  const QRect rect = CellRect(cell);
  const int room = font_.pixelSize() > 0 ? font_.pixelSize() : 2 * rect.width();
  QImage wide(rect.width() + 2 * room, height_, QImage::Format_RGB32);
  wide.fill(base_);
  {
    QPainter painter(&wide);
    painter.setFont(font_);
    painter.setPen(text_);
    painter.drawText(QPointF(room + cell.x - rect.left(), baseline_), QString(c));
  }
  const int inkLeft = room + static_cast<int>(std::ceil(cell.x)) - rect.left();
  const int inkRight = room + static_cast<int>(std::floor(cell.x + cell.advance)) - rect.left();
  const QRgb background = base_.rgb();
  bool inside = true;
  for (int y = 0; y < wide.height() && inside; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(wide.constScanLine(y));
    for (int x = 0; x < wide.width(); ++x) {
      if ((x < inkLeft || x >= inkRight) && row[x] != background) {
        inside = false;
        break;
      }
    }
  }
  return *glyphs_.insert(key, inside ? wide.copy(room, 0, rect.width(), height_) : QImage());
}

std::optional<LineText::Change> LineText::Show(const QString& text, QPointF origin) {
  if (!measured_ && !Measure(origin)) return std::nullopt;
  if (text.size() != shown_.size()) return std::nullopt;
  const QFontMetricsF metrics(font_);
  Change change;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == shown_[i]) continue;
    const Cell& cell = cells_[static_cast<std::size_t>(i)];
    if (!SameAdvance(metrics.horizontalAdvance(text[i]), cell.advance) || Glyph(text[i], cell).isNull()) {
      return std::nullopt;
    }
    if (change.first == change.end) change.first = i;
    change.end = i + 1;
    change.rect |= CellRect(cell);
  }
  if (change.first != change.end) shown_ = text;
  return change;
}

void LineText::DrawCells(QPainter& painter, const QRect& rect, QPoint offset) {
  for (qsizetype i = 0; i < shown_.size(); ++i) {
    const Cell& cell = cells_[static_cast<std::size_t>(i)];
    const QRect cellRect = CellRect(cell);
    if (cellRect.intersects(rect)) painter.drawImage(cellRect.topLeft() + offset, Glyph(shown_[i], cell));
  }
}

bool LineText::Paint(const QRegion& region) {
  const QRect rect = region.boundingRect();
  if (!measured_ || !line_.contains(rect)) return false;
  QPainter painter(area_->viewport());
  DrawCells(painter, rect, QPoint());
  return true;
}

bool LineText::Flush(const QRect& rect) {
  QWidget* viewport = area_->viewport();
  QWidget* window = viewport->window();
  QBackingStore* store = window->backingStore();
  QWindow* handle = window->windowHandle();
  if (!measured_ || !line_.contains(rect) || !store || !handle || !handle->isExposed() ||
      !viewport->updatesEnabled()) {
    return false;
  }
  // Whatever reset the line (a new colour, font, size, state) may have left
  // the window's copy of the area waiting for a paint: the first text after
  // it goes through a repaint, which draws all that is waiting.
  if (!repainted_ || Covered(viewport, rect)) return false;
  const QPoint offset = viewport->mapTo(window, QPoint());
  const QRegion region(rect.translated(offset));
  store->beginPaint(region);
  {
    QPainter painter(store->paintDevice());
    DrawCells(painter, rect, offset);
  }
  store->endPaint();
  store->flush(region, handle);
  return true;
}

}  // namespace platform
