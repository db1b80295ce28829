/// @brief The Win32 calls of layered windows and balloon tips over the GUI
/// layer: the extended-style word is kept per window, a layered window's alpha
/// becomes its opacity, and a balloon tip becomes a balloon-shaped popup that
/// watches its control.
#include "platform/win32.hpp"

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
#include <memory>
#include <vector>

#include "platform/gui_internal.hpp"
#include "platform/testing.hpp"

namespace platform::win32 {
namespace {

/// A tooltip made by CreateWindowExA: the control it belongs to, and the
/// title that TTM_SETTITLEA gave it.
struct Tooltip {
  HWND control = 0;
  std::uint32_t style = 0;
  std::string title;
  std::uintptr_t icon = 0;
};

std::map<HWND, std::unique_ptr<Tooltip>> tooltips;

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

std::vector<testing::LayeredCall>& Calls() {
  static std::vector<testing::LayeredCall> calls;
  return calls;
}
bool recordCalls = false;

/// Any stand-in for GetModuleHandleA(NULL): nothing reads it back.
constexpr std::uintptr_t kModuleHandle = 0x400000;

Gadget* Window(HWND hwnd) {
  Gadget* gadget = GadgetFromHandle(hwnd);
  return gadget && gadget->kind == Gadget::Kind::Window ? gadget : nullptr;
}

/// Whether the window system can show a window's opacity. The offscreen
/// platform draws no windows and warns on every request.
bool HasOpacity() {
  static const bool has = QGuiApplication::platformName() != QLatin1String("offscreen");
  return has;
}

/// Shows a window at `alpha` (-1: opaque, no longer layered); the window keeps
/// the alpha byte either way.
void ShowAlpha(Gadget* window, int alpha) {
  window->alpha = alpha;
  if (HasOpacity()) window->widget->setWindowOpacity(alpha < 0 ? 1.0 : alpha / 255.0);
}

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

LONG GetWindowLongA(HWND hwnd, int index) {
  Gadget* window = Window(hwnd);
  return window && index == GWL_EXSTYLE ? window->exStyle : 0;
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
  Gadget* window = Window(hwnd);
  if (!window || index != GWL_EXSTYLE) return 0;
  const LONG previous = window->exStyle;
  window->exStyle = value;
  if ((previous & WS_EX_LAYERED) && !(value & WS_EX_LAYERED)) {
    // No longer layered: the window is opaque again.
    ShowAlpha(window, -1);
  }
  window->widget->setAttribute(Qt::WA_TransparentForMouseEvents,
                               (value & WS_EX_LAYERED) && (value & WS_EX_TRANSPARENT));
  return previous;
}

bool SetLayeredWindowAttributes(HWND hwnd, COLORREF key, std::uint8_t alpha, std::uint32_t flags) {
  if (recordCalls) Calls().push_back({hwnd, key, alpha, flags});
  Gadget* window = Window(hwnd);
  if (!window || !(window->exStyle & WS_EX_LAYERED)) return false;
  // A fade may send the same alpha thousands of times over; the window
  // system hears of each new alpha once.
  if ((flags & LWA_ALPHA) && window->alpha != alpha) ShowAlpha(window, alpha);
  return true;
}

HWND CreateWindowExA(std::uint32_t /*exStyle*/, const char* className, const char* /*windowName*/,
                     std::uint32_t style, int /*x*/, int /*y*/, int /*w*/, int /*h*/, HWND parent,
                     std::uintptr_t /*menu*/, std::uintptr_t /*instance*/, void* /*param*/) {
  if (!className || std::string(className) != "tooltips_class32") return 0;
  auto tooltip = std::make_unique<Tooltip>();
  tooltip->control = parent;
  tooltip->style = style;
  const HWND handle = reinterpret_cast<HWND>(tooltip.get());
  tooltips[handle] = std::move(tooltip);
  return handle;
}

bool GetClientRect(HWND hwnd, RECT* rect) {
  Gadget* gadget = GadgetFromHandle(hwnd);
  if (!gadget || !rect) return false;
  const QSize size = (gadget->client ? gadget->client : gadget->widget)->size();
  *rect = RECT{0, 0, size.width(), size.height()};
  return true;
}

std::intptr_t SendMessageA(HWND hwnd, std::uint32_t msg, std::uintptr_t wparam, std::intptr_t lparam) {
  const auto found = tooltips.find(hwnd);
  if (found == tooltips.end()) return 0;
  Tooltip& tooltip = *found->second;
  if (msg == TTM_SETTITLEA) {
    const char* title = reinterpret_cast<const char*>(lparam);
    tooltip.title = title ? title : "";
    tooltip.icon = wparam;
    return 1;
  }
  if (msg == TTM_ADDTOOLA) {
    const auto* info = reinterpret_cast<const TOOLINFOA*>(lparam);
    if (!info) return 0;
    const HWND control = (info->uFlags & TTF_IDISHWND) ? info->uId : tooltip.control;
    Gadget* gadget = GadgetFromHandle(control);
    if (!gadget) return 0;
    ControlTip& entry = tips[control];
    entry.tip = Tip{tooltip.title, info->lpszText ? info->lpszText : ""};
    if (!entry.balloon) entry.balloon = new Balloon(gadget->widget, tooltip.style & TTS_ALWAYSTIP);
    entry.balloon->SetContent(entry.tip, tooltip.icon == TTI_WARNING);
    return 1;
  }
  return 0;
}

std::uintptr_t GetModuleHandleA(const char* name) { return name ? 0 : kModuleHandle; }

namespace testing {
void RecordLayeredCalls(bool on) { recordCalls = on; }
const std::vector<LayeredCall>& LayeredCalls() { return Calls(); }
void ClearLayeredCalls() { Calls().clear(); }
double WindowOpacity(HWND hwnd) {
  const Gadget* window = Window(hwnd);
  if (!window) return 1.0;
  if (HasOpacity()) return window->widget->windowOpacity();
  return window->alpha < 0 ? 1.0 : window->alpha / 255.0;
}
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
