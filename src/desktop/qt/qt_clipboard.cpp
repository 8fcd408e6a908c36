/*
 * Puts text on the system clipboard from the main thread, using its own copy of the string, and
 * fails when Qt offers no clipboard.
 */
#include "desktop/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace quillmar::desktop::qt {

Status QtClipboard::write_text(const std::string& text) {
  return main_.call_status([text]() -> Status {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return error("the clipboard is not available");
    clipboard->setText(QString::fromStdString(text), QClipboard::Clipboard);
    return {};
  });
}

}  // namespace quillmar::desktop::qt
