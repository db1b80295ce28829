/// @brief A text area's one-line fast text path: a new text is shown by
/// drawing only the character cells that changed, from glyph images made
/// once, with no layout and no paint event.
#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

class QPlainTextEdit;
class QPainter;
class QRegion;

namespace platform {

/// A one-line area may have a digit or two of its text changed many times a
/// second (a running clock); drawing the whole line through the area's paint
/// each time costs far more than the change. The area still gives its
/// document the changed characters, and Resets this path whenever anything
/// but a paint reaches it.
///
/// A character may replace another here only where the line stays as it is
/// around it: same advance, and its ink within its own cell. Each cell is then
/// the area's background with one glyph, drawn exactly as the whole line's
/// drawing draws it at that sub-pixel position. The whole line lies within
/// the viewport: a line wider than the area, or moved out of it, is left to
/// the area.
class LineText {
 public:
  explicit LineText(QPlainTextEdit* area) : area_(area) {}

  /// What Show changed: the characters [first, end) of the new text (none
  /// when first == end), and the part of the viewport that shows them.
  struct Change {
    qsizetype first = 0;
    qsizetype end = 0;
    QRect rect;
  };

  /// Shows `text` and returns what changed against the line shown before,
  /// which the caller puts into the document; or nothing when this path
  /// cannot show it, and then the caller sets the whole text. `origin` is
  /// where the document's top-left lies in the viewport. The area must be as
  /// the program left it (cursor at the start, not scrolled) and its
  /// document must hold the text shown before.
  std::optional<Change> Show(const QString& text, QPointF origin);
  /// Paints the cells that `region` covers; false, painting nothing, when
  /// `region` reaches outside the line's cells.
  bool Paint(const QRegion& region);
  /// Draws the cells in `rect` (a part of the viewport that Show returned)
  /// straight into the window's backing store and hands them to the window
  /// system, without the paint events of a repaint; false, doing nothing,
  /// when the caller has to repaint `rect` instead: something lies over the
  /// cells, the window does not show, or the area has not been repainted
  /// since the last Reset.
  bool Flush(const QRect& rect);
  /// The caller has repainted the area: whatever a Reset may have left
  /// waiting for a paint in the window's copy of it (a new colour, font,
  /// size or state) is drawn, and Flush may draw straight into it.
  void Repainted() { repainted_ = true; }

  /// Forgets the line's place: anything but a paint may have moved it. The
  /// glyph images stay while everything they were drawn with does.
  void Reset();

 private:
  struct Cell {
    qreal x = 0;        // the glyph's origin in the viewport
    qreal advance = 0;  // to the next character's origin
  };

  bool Measure(QPointF origin);
  QRect CellRect(const Cell& cell) const;
  /// The cell image of `c` at `cell`'s sub-pixel position; null when its ink
  /// leaves the cell.
  const QImage& Glyph(QChar c, const Cell& cell);
  /// Draws the cells that meet `rect`, moved by `offset`.
  void DrawCells(QPainter& painter, const QRect& rect, QPoint offset);

  QPlainTextEdit* area_;
  bool measured_ = false;
  bool repainted_ = false;  // since the last Reset
  QString shown_;
  std::vector<Cell> cells_;
  QRect line_;  // every cell together

  // What the glyph images were drawn with (with the sub-pixel position,
  // which is part of their key).
  qreal baseline_ = 0;
  int height_ = 0;
  QFont font_;
  QColor text_;
  QColor base_;
  QHash<quint32, QImage> glyphs_;
};

}  // namespace platform
