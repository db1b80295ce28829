/// @brief What assistive tools read and hear of a widget: its text through
/// Qt's accessibility interfaces, and the text changes Qt announces.
#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTest>

namespace vantorin::testing {

/// The text a screen reader reads of a text widget: its value, which must
/// be the whole text of its text interface too (a null string when they
/// differ).
inline QString AccessibleText(QObject* widget) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  if (!accessible || !accessible->textInterface()) return {};
  const QString value = accessible->text(QAccessible::Value);
  QAccessibleTextInterface* text = accessible->textInterface();
  return text->text(0, text->characterCount()) == value ? value : QString();
}

/// Collects the objects whose text changes Qt announces, as a screen reader
/// attached to the program hears them, for as long as it lives. Qt announces
/// only to a platform with an accessibility bridge: none offscreen, and under
/// X once the accessibility bus answers (tests/platform/with_screen_reader.sh,
/// which asks for the bridge through QT_LINUX_ACCESSIBILITY_ALWAYS_ON).
class Announcements {
 public:
  Announcements() {
    Heard().clear();
    previous_ = QAccessible::installUpdateHandler(&Hear);
    if (Expected()) active_ = QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000);
  }
  ~Announcements() { QAccessible::installUpdateHandler(previous_); }
  Announcements(const Announcements&) = delete;
  Announcements& operator=(const Announcements&) = delete;

  /// True where a screen reader is meant to listen: the bridge must then
  /// be active.
  static bool Expected() { return qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"); }
  bool Active() const { return active_; }
  /// True when a text change of `object` was announced since the last Clear.
  bool Changed(const QObject* object) const { return Heard().contains(object); }
  void Clear() { Heard().clear(); }

 private:
  static QSet<const QObject*>& Heard() {
    static QSet<const QObject*> heard;
    return heard;
  }
  static void Hear(QAccessibleEvent* event) {
    switch (event->type()) {
      case QAccessible::TextInserted:
      case QAccessible::TextRemoved:
      case QAccessible::TextUpdated:
      case QAccessible::ValueChanged:
        Heard().insert(event->object());
        break;
      default:
        break;
    }
  }

  QAccessible::UpdateHandler previous_ = nullptr;
  bool active_ = false;
};

}  // namespace vantorin::testing
