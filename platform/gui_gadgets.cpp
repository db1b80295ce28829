/// @brief The controls over Qt 6 Widgets: labels, buttons, text fields and
/// text areas; every gadget's text and colours.
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QValidator>
#include <algorithm>
#include <optional>

#include "platform/events.hpp"
#include "platform/gui_internal.hpp"
#include "platform/gui_line_text.hpp"

namespace platform {
namespace {

/// Text of a disabled field or text area: grey as a disabled control's, but
/// dark enough to read, since a read-only display may stay disabled for
/// good.
const QColor kDisabledFieldText(96, 96, 96);

/// A text area whose edits by the program post no action. A one-line text
/// that changes only a few characters at a time is drawn through its
/// LineText, and the document takes just those characters, so that it
/// always holds the text shown (which assistive tools read).
class TextArea : public QPlainTextEdit {
 public:
  bool programEdit = false;

  /// Marks the area's edits as the program's while it lives.
  class ProgramEdit {
   public:
    explicit ProgramEdit(TextArea* area) : area_(area) { area_->programEdit = true; }
    ~ProgramEdit() { area_->programEdit = false; }
    ProgramEdit(const ProgramEdit&) = delete;
    ProgramEdit& operator=(const ProgramEdit&) = delete;

   private:
    TextArea* area_;
  };

  /// As the program left it: cursor at the start, nothing selected, not
  /// scrolled. Setting a text brings an area to this state.
  bool AtRest() const {
    const QTextCursor cursor = textCursor();
    return cursor.position() == 0 && !cursor.hasSelection() &&
           verticalScrollBar()->value() == verticalScrollBar()->minimum() &&
           horizontalScrollBar()->value() == horizontalScrollBar()->minimum();
  }

  /// Sets the text and returns the part of the viewport that shows a change.
  QRect SetText(const QString& text) {
    const bool atRest = AtRest();
    if (atRest && !text.contains(QLatin1Char('\n'))) {
      if (const std::optional<LineText::Change> change = line_.Show(text, contentOffset())) {
        ReplaceCharacters(text, change->first, change->end);
        return change->rect;
      }
    }
    line_.Reset();
    if (atRest && toPlainText() == text) return {};
    Replace(text);
    return viewport()->rect();
  }

  /// Shows a part of the viewport that SetText changed at once.
  void ShowChange(const QRect& changed) {
    if (line_.Flush(changed)) return;
    viewport()->repaint(changed);
    line_.Repainted();
  }

  /// Forgets the line's place, after the program changed the document.
  void ForgetLine() { line_.Reset(); }

 protected:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::Paint) line_.Reset();
    return QPlainTextEdit::event(event);
  }
  bool viewportEvent(QEvent* event) override {
    if (event->type() != QEvent::Paint) line_.Reset();
    return QPlainTextEdit::viewportEvent(event);
  }
  void paintEvent(QPaintEvent* event) override {
    if (line_.Paint(event->region())) return;
    QPlainTextEdit::paintEvent(event);
  }

 private:
  void Replace(const QString& text) {
    const ProgramEdit edit(this);
    setPlainText(text);
  }

  /// Puts the characters [first, end) of `text`, which LineText has just
  /// drawn, into the document. They keep the line's place and widths, so
  /// the area's own redraw of the line, which the edit would ask for, is
  /// left out.
  void ReplaceCharacters(const QString& text, qsizetype first, qsizetype end) {
    if (first == end) return;
    const QSignalBlocker quiet(document()->documentLayout());
    // As with setPlainText, a text set by the program is no step to undo.
    const bool undo = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    {
      const ProgramEdit edit(this);
      // The new characters go in after the old ones, which then go: the
      // area's cursor, at the start, stays there (a cursor where text is
      // inserted moves past it), and the area at rest. One edit for the
      // document's readers.
      QTextCursor cursor(document());
      cursor.beginEditBlock();
      cursor.setPosition(static_cast<int>(end));
      cursor.insertText(text.mid(first, end - first));
      cursor.setPosition(static_cast<int>(first));
      cursor.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
      cursor.removeSelectedText();
      cursor.endEditBlock();
    }
    document()->setUndoRedoEnabled(undo);
  }

  LineText line_{this};
};

/// A CR, or CR LF, is a line break of a text area.
QString AreaText(const std::string& text) {
  QString s = ToQt(text);
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

void SetDisabledText(QWidget* widget) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Disabled, QPalette::Text, kDisabledFieldText);
  widget->setPalette(palette);
}

/// Sets a colour role in every colour group, or in the active ones only, so
/// that a disabled control can still show its disabled text.
void SetRole(QWidget* widget, QPalette::ColorRole role, const QColor& colour, bool allGroups) {
  QPalette palette = widget->palette();
  if (allGroups) {
    palette.setColor(role, colour);
  } else {
    palette.setColor(QPalette::Active, role, colour);
    palette.setColor(QPalette::Inactive, role, colour);
  }
  widget->setPalette(palette);
}

}  // namespace

Gadget* CreateLabel(const std::string& text, int x, int y, int w, int h, Gadget* parent, int style) {
  if (!CanHold(parent)) return nullptr;
  auto* label = new QLabel(ToQt(text));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  const Qt::Alignment horizontal = (style & LABEL_CENTER)  ? Qt::AlignHCenter
                                   : (style & LABEL_RIGHT) ? Qt::AlignRight
                                                           : Qt::AlignLeft;
  label->setAlignment(horizontal | Qt::AlignTop);
  // A label takes no clicks: they reach the control beneath it, as they do
  // through a static label, so a label laid over a button leaves the button
  // as clickable as before.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return Attach(new Gadget(Gadget::Kind::Label, style, parent), label, x, y, w, h);
}

Gadget* CreateButton(const std::string& text, int x, int y, int w, int h, Gadget* parent, int style) {
  if (!CanHold(parent)) return nullptr;
  auto* gadget = new Gadget(Gadget::Kind::Button, style, parent);
  auto* button = new QPushButton(ToQt(text));
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, [gadget] {
    if (!InputBlocked(gadget)) PostEvent(EVENT_GADGETACTION, gadget);
  });
  return Attach(gadget, button, x, y, w, h);
}

namespace {

/// Takes only text whose every character a byte holds (Latin-1), the text
/// that GadgetText gives back unchanged. An edit that would bring in any
/// other character, typed, pasted, dropped or from an input method, is
/// refused whole: the field stays as it was and posts no action, so that it
/// never shows a character that the program does not keep.
class Latin1Validator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    const bool bytes = std::all_of(input.cbegin(), input.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
    return bytes ? Acceptable : Invalid;
  }
};

}  // namespace

Gadget* CreateTextField(int x, int y, int w, int h, Gadget* parent, int style) {
  if (!CanHold(parent)) return nullptr;
  auto* gadget = new Gadget(Gadget::Kind::TextField, style, parent);
  auto* field = new QLineEdit;
  SetDisabledText(field);
  field->setValidator(new Latin1Validator(field));
  // textEdited comes from the user's edits only, one per edit (a paste is one).
  QObject::connect(field, &QLineEdit::textEdited, [gadget] { PostEvent(EVENT_GADGETACTION, gadget); });
  return Attach(gadget, field, x, y, w, h);
}

Gadget* CreateTextArea(int x, int y, int w, int h, Gadget* parent, int style) {
  if (!CanHold(parent)) return nullptr;
  auto* gadget = new Gadget(Gadget::Kind::TextArea, style, parent);
  auto* area = new TextArea;
  SetDisabledText(area);
  area->setLineWrapMode((style & TEXTAREA_WORDWRAP) ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  area->setReadOnly(style & TEXTAREA_READONLY);
  // Tab and Shift+Tab move the focus on, as in a dialog's multi-line edit
  // control, also out of an editable area: the programs never read a text
  // area's text back, so a typed Tab character would serve nothing, while
  // the keys are a keyboard user's only way to the window's buttons.
  area->setTabChangesFocus(true);
  QObject::connect(area, &QPlainTextEdit::textChanged, [gadget, area] {
    if (!area->programEdit) PostEvent(EVENT_GADGETACTION, gadget);
  });
  return Attach(gadget, area, x, y, w, h);
}

void SetGadgetText(Gadget* gadget, const std::string& text) {
  if (!Live(gadget)) return;
  QWidget* widget = gadget->widget;
  switch (gadget->kind) {
    case Gadget::Kind::Window:
      widget->setWindowTitle(ToQt(text));
      break;
    case Gadget::Kind::Panel:
      if (auto* box = qobject_cast<QGroupBox*>(widget)) box->setTitle(ToQt(text));
      break;
    case Gadget::Kind::Label:
      static_cast<QLabel*>(widget)->setText(ToQt(text));
      break;
    case Gadget::Kind::Button:
      static_cast<QPushButton*>(widget)->setText(ToQt(text));
      break;
    case Gadget::Kind::TextField: {
      auto* field = static_cast<QLineEdit*>(widget);
      const QString shown = ToQt(text);
      // The same text again changes nothing to draw (a caller may set a
      // field's text many times a second, mostly unchanged).
      if (shown == field->text() && field->cursorPosition() == 0 && !field->hasSelectedText()) return;
      field->setText(shown);
      // A text too long for the field shows from its start, not its end.
      field->setCursorPosition(0);
      break;
    }
    case Gadget::Kind::TextArea: {
      // A text area's text lies in its opaque viewport: repainting only
      // that keeps the panels beneath from being drawn again.
      auto* area = static_cast<TextArea*>(widget);
      const QRect changed = area->SetText(AreaText(text));
      if (!changed.isEmpty() && area->isVisible()) area->ShowChange(changed);
      return;
    }
  }
  // A control shows its new text at once, not at the next message handling:
  // a caller may set a text and then sleep without handling messages.
  if (gadget->kind == Gadget::Kind::Window || !widget->isVisible()) return;
  widget->repaint();
}

std::string GadgetText(Gadget* gadget) {
  if (!Live(gadget)) return {};
  QWidget* widget = gadget->widget;
  switch (gadget->kind) {
    case Gadget::Kind::Window:
      return FromQt(widget->windowTitle());
    case Gadget::Kind::Panel:
      if (auto* box = qobject_cast<QGroupBox*>(widget)) return FromQt(box->title());
      return {};
    case Gadget::Kind::Label:
      return FromQt(static_cast<QLabel*>(widget)->text());
    case Gadget::Kind::Button:
      return FromQt(static_cast<QPushButton*>(widget)->text());
    case Gadget::Kind::TextField:
      return FromQt(static_cast<QLineEdit*>(widget)->text());
    case Gadget::Kind::TextArea:
      return FromQt(static_cast<QPlainTextEdit*>(widget)->toPlainText().replace(QLatin1Char('\n'), QLatin1Char('\r')));
  }
  return {};
}

namespace {

void AppendToArea(Gadget* area, const QString& text) {
  if (!Live(area) || area->kind != Gadget::Kind::TextArea) return;
  auto* widget = static_cast<TextArea*>(area->widget);
  widget->ForgetLine();
  const TextArea::ProgramEdit edit(widget);
  QTextCursor cursor(widget->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text);
}

}  // namespace

void AddTextAreaText(Gadget* area, const std::string& text) { AppendToArea(area, AreaText(text)); }

void AddTextAreaPath(Gadget* area, const std::string& path) {
  AppendToArea(area, QFile::decodeName(QByteArray::fromStdString(path)));
}

void SetGadgetColor(Gadget* gadget, int r, int g, int b, int bg) {
  if (!Live(gadget)) return;
  if (!bg) return SetGadgetTextColor(gadget, r, g, b);
  const QColor colour(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
  QWidget* widget = gadget->widget;
  switch (gadget->kind) {
    case Gadget::Kind::Panel:
      gadget->background = colour;
      PanelBackgroundChanged(gadget);
      break;
    case Gadget::Kind::Window:
    case Gadget::Kind::Label:
      SetRole(widget, QPalette::Window, colour, true);
      widget->setAutoFillBackground(true);
      break;
    case Gadget::Kind::Button:
      SetRole(widget, QPalette::Button, colour, true);
      break;
    case Gadget::Kind::TextField:
    case Gadget::Kind::TextArea:
      SetRole(widget, QPalette::Base, colour, true);
      break;
  }
}

void SetGadgetTextColor(Gadget* gadget, int r, int g, int b) {
  if (!Live(gadget)) return;
  const QColor colour(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
  switch (gadget->kind) {
    case Gadget::Kind::Window:
    case Gadget::Kind::Panel:
    case Gadget::Kind::Label:
      SetRole(gadget->widget, QPalette::WindowText, colour, false);
      break;
    case Gadget::Kind::Button:
      SetRole(gadget->widget, QPalette::ButtonText, colour, false);
      break;
    case Gadget::Kind::TextField:
    case Gadget::Kind::TextArea:
      SetRole(gadget->widget, QPalette::Text, colour, false);
      break;
  }
}

}  // namespace platform
