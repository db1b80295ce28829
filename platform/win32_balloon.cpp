/// @brief Balloon tips: a control's tip as a balloon-shaped popup that watches
/// the control, and the test seams that read the tips back.
#include "platform/win32_balloon.hpp"

#include <QApplication>
#include <QBitmap>
#include <QEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <map>

#include "platform/gui_internal.hpp"
#include "platform/testing.hpp"

namespace platform::win32 {
namespace {

struct Tip {
  std::string title, text;
};
class Balloon;
/// The tip of a control and the balloon that shows it (gone with the control).
struct ControlTip {
  Tip tip;
  QPointer<Balloon> balloon;
};
std::map<HWND, ControlTip> tips;  // by control

/// Shape and timing of a balloon tip, in pixels and milliseconds.
constexpr int kPadding = 8;
constexpr int kRadius = 7;
constexpr int kStemHeight = 14;
constexpr int kStemWidth = 14;
/// How far right of the body's left edge the stem's tip stands by default.
constexpr int kStemInset = 18;
/// The tooltip control's initial delay: the double-click time.
constexpr int kInitialDelayMs = 500;

/// A balloon tip: a frameless popup shaped as a rounded body with a stem
/// whose tip touches the control just below the mouse, showing the warning
/// icon, the bold title and the text in tooltip colours. It watches its
/// control: it pops up once the mouse has rested on it for the initial
/// delay and goes when the mouse leaves, on a click, or when the control
/// hides. The shape is a window mask, so it holds without a compositor.
class Balloon final : public QWidget {
 public:
  Balloon(QWidget* control, bool always)
      : QWidget(control, Qt::ToolTip | Qt::FramelessWindowHint), control_(control), always_(always) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette colours = QToolTip::palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    setPalette(colours);
    setFont(DefaultControlFont());
    QFont bold = font();
    bold.setBold(true);
    title_.setFont(bold);
    for (QLabel* label : {&title_, &text_}) label->setTextFormat(Qt::PlainText);  // "&" and "<" as they are
    const int iconSize = QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
    icon_.setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(iconSize, iconSize));
    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    grid->addWidget(&icon_, 0, 0);
    grid->addWidget(&title_, 0, 1);
    grid->addWidget(&text_, 1, 0, 1, 2);
    delay_.setSingleShot(true);
    delay_.setInterval(kInitialDelayMs);
    QObject::connect(&delay_, &QTimer::timeout, this, [this] { Pop(); });
    control->installEventFilter(this);
  }

  void SetContent(const Tip& tip, bool warning) {
    title_.setText(ToQt(tip.title));
    text_.setText(ToQt(tip.text));
    icon_.setVisible(warning);
  }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Enter:
        cursor_ = static_cast<QEnterEvent*>(event)->globalPosition().toPoint();
        delay_.start();
        break;
      case QEvent::Leave:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::Hide:
        delay_.stop();
        hide();
        break;
      default:
        break;
    }
    return false;
  }

  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    // Unsmoothed, so that the border covers exactly the mask's edge pixels.
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.setBrush(palette().color(QPalette::Window));
    painter.drawPath(Outline());
  }

 private:
  /// The body and the stem as one outline, drawn with a one-pixel pen.
  QPainterPath Outline() const {
    const int bodyTop = stemUp_ ? kStemHeight : 0;
    const int bodyBottom = stemUp_ ? height() - 1 : height() - 1 - kStemHeight;
    QPainterPath body;
    body.addRoundedRect(QRectF(0, bodyTop, width() - 1, bodyBottom - bodyTop), kRadius, kRadius);
    // A slanted stem: its tip stands above (below) the left end of its base,
    // which lies a pixel inside the body so that the two join.
    const qreal tipY = stemUp_ ? 0 : height() - 1;
    const qreal baseY = stemUp_ ? bodyTop + 1 : bodyBottom - 1;
    QPainterPath stem;
    stem.moveTo(stemX_, tipY);
    stem.lineTo(stemX_ + kStemWidth, baseY);
    stem.lineTo(stemX_, baseY);
    stem.closeSubpath();
    return body.united(stem);
  }

  /// Shows the balloon with the stem's tip just below the control, under the
  /// mouse; above the control, stem down, where the screen has no room below.
  void Pop() {
    if (!control_->isVisible() || (!always_ && !control_->window()->isActiveWindow())) return;
    const QRect area = control_->screen()->availableGeometry();
    const QRect controlRect(control_->mapToGlobal(QPoint(0, 0)), control_->size());
    const int anchorX = std::clamp(cursor_.x(), controlRect.left(), controlRect.right());
    for (bool up : {true, false}) {
      stemUp_ = up;
      layout()->setContentsMargins(kPadding, kPadding + (up ? kStemHeight : 0), kPadding,
                                   kPadding + (up ? 0 : kStemHeight));
      layout()->activate();
      if (!up || controlRect.bottom() + 1 + height() <= area.bottom() + 1) break;
    }
    const int top = stemUp_ ? controlRect.bottom() + 1 : controlRect.top() - height();
    const int left = std::clamp(anchorX - kStemInset, area.left(), std::max(area.left(), area.right() + 1 - width()));
    stemX_ = std::clamp(anchorX - left, kRadius, width() - 1 - kRadius - kStemWidth);
    move(left, top);
    QBitmap mask(size());
    mask.fill(Qt::color0);
    QPainter painter(&mask);
    painter.setPen(QPen(Qt::color1, 1));
    painter.setBrush(Qt::color1);
    painter.drawPath(Outline());
    painter.end();
    setMask(mask);
    show();
  }

  QWidget* control_;
  bool always_;
  QLabel icon_, title_, text_;
  QTimer delay_;
  QPoint cursor_;
  bool stemUp_ = true;
  int stemX_ = kStemInset;
};

}  // namespace

void SetBalloonTip(HWND control, QWidget* widget, bool always, const std::string& title,
                   const std::string& text, bool warning) {
  ControlTip& entry = tips[control];
  entry.tip = Tip{title, text};
  if (!entry.balloon) {
    entry.balloon = new Balloon(widget, always);
    // The balloon goes with its control, and the tip with it: a control made
    // later at the freed one's handle starts without a tip.
    QObject::connect(entry.balloon, &QObject::destroyed, [control] { tips.erase(control); });
  }
  entry.balloon->SetContent(entry.tip, warning);
}

namespace testing {
std::string TipTitle(HWND control) {
  const auto found = tips.find(control);
  return found == tips.end() ? std::string() : found->second.tip.title;
}
std::string TipText(HWND control) {
  const auto found = tips.find(control);
  return found == tips.end() ? std::string() : found->second.tip.text;
}
QWidget* TipBalloon(HWND control) {
  const auto found = tips.find(control);
  return found == tips.end() ? nullptr : found->second.balloon.data();
}
}  // namespace testing

}  // namespace platform::win32
