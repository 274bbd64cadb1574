/*
 * Wraps Qt's clipboard, converting text with ToQtLines on the way in and FromQtLines on the way
 * out; a missing clipboard gives false or no value.
 */
#include "platform/user/clipboard.h"

#include "platform/user/window_impl.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace plat {

bool SetClipboardText(std::string_view ansi) {
    QClipboard* c = QGuiApplication::clipboard();
    if (!c) return false;
    c->setText(ToQtLines(ansi));
    return true;
}

std::optional<std::string> GetClipboardText() {
    QClipboard* c = QGuiApplication::clipboard();
    if (!c) return std::nullopt;
    const QMimeData* m = c->mimeData();
    if (!m || !m->hasText()) return std::nullopt;
    return FromQtLines(m->text());
}

// Stricter than GetClipboardText: empty text counts as unavailable here, while there it is
// returned as an empty string.
bool IsClipboardFormatAvailable(unsigned format) {
    if (format != CfText) return false;
    QClipboard* c = QGuiApplication::clipboard();
    const QMimeData* m = c ? c->mimeData() : nullptr;
    return m && m->hasText() && !m->text().isEmpty();
}

void EmptyClipboard() {
    if (QClipboard* c = QGuiApplication::clipboard()) c->clear();
}

} // namespace plat
