/// @brief The modal file requester over Qt's file dialog, and the test seam
/// that answers it instead.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "platform/gui_internal.hpp"
#include "platform/testing.hpp"
#include "platform/text.hpp"

namespace platform {
namespace {

std::function<std::string(const testing::FileRequest&)>& Answer() {
  static std::function<std::string(const testing::FileRequest&)> answer;
  return answer;
}

/// "DB file:css;All Files:*" → "DB file (*.css)", "All Files (*)"; a filter
/// may list several extensions separated by commas.
QStringList DialogFilters(const std::string& filters) {
  QStringList out;
  for (const QString& entry : ToQt(filters).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const qsizetype colon = entry.indexOf(QLatin1Char(':'));
    const QString name = colon < 0 ? entry : entry.left(colon);
    QStringList patterns;
    for (const QString& ext : entry.mid(colon < 0 ? entry.size() : colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      patterns << (ext.trimmed() == QLatin1String("*") ? QStringLiteral("*") : QStringLiteral("*.") + ext.trimmed());
    }
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    out << name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return out;
}

/// The start is a fixed path of the program's own ("data\"), so "\" is its
/// folder separator. "/" names no folder of the programs' own: the dialog
/// then opens where it opens by default. Anything else is relative to the
/// current folder.
QString StartPath(const std::string& initialPath) {
  if (initialPath.empty() || initialPath == "/" || initialPath == "\\") return {};
  return QDir::current().absoluteFilePath(ToQt(NativePath(initialPath)));
}

}  // namespace

std::string RequestFile(const std::string& title, const std::string& filters, bool save,
                        const std::string& initialPath) {
  if (Answer()) return Answer()(testing::FileRequest{title, filters, initialPath, save});
  const QStringList list = DialogFilters(filters);
  QString selected = list.isEmpty() ? QString() : list.front();
  const QString filter = list.join(QStringLiteral(";;"));
  // The window in front, not merely the active one: a window shown just
  // before may not be active yet, and the window manager hands the keyboard
  // back to the dialog's owner when the dialog closes.
  Gadget* front = FrontWindow();
  QWidget* owner = front ? front->widget : QApplication::activeWindow();
  const QString path =
      save ? QFileDialog::getSaveFileName(owner, ToQt(title), StartPath(initialPath), filter, &selected)
           : QFileDialog::getOpenFileName(owner, ToQt(title), StartPath(initialPath), filter, &selected);
  if (owner) {
    owner->raise();
    owner->activateWindow();
  }
  // The path goes to the file calls as the file system's own bytes, used as
  // they stand: names outside Latin-1 still open and a "\" stays a "\".
  return path.isEmpty() ? std::string() : QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString();
}

namespace testing {
void SetRequestFileAnswer(std::function<std::string(const FileRequest&)> answer) { Answer() = std::move(answer); }
}  // namespace testing

}  // namespace platform
