/*
 * Converts the drawing layer's text, colours, brushes and fonts into Qt values, and text and
 * colours back again. Text crosses as UTF-8 in both directions, while brushes and fonts are read
 * through the shared data behind their handles.
 */
#include "platform/gdi/qt_bridge.h"

#include "platform/gdi/objects_impl.h"
#include "platform/kernel/codepage.h"

#include <algorithm>

namespace plat {

QString ToQt(std::string_view ansi) {
    return QString::fromStdString(AnsiToUtf8(ansi));
}
std::string FromQt(const QString& text) {
    return Utf8ToAnsi(text.toStdString());
}

QColor ToQColor(Rgb color) {
    return QColor(color.r, color.g, color.b);
}

Rgb FromQColor(const QColor& color) {
    return {static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
            static_cast<std::uint8_t>(color.blue())};
}

QBrush ToQBrush(const Brush& brush, Rgb text, Rgb background) {
    const BrushData* b = brush.Data();
    if (!b) return QBrush(Qt::NoBrush);
    switch (b->kind) {
    case BrushKind::Solid:
        return QBrush(ToQColor(b->color));
    case BrushKind::Hatched:
        return QBrush(ToQColor(b->color), HatchStyleToQt(b->hatch));
    case BrushKind::Pattern:
        return QBrush(b->monochrome ? ColourizeMono(b->pattern, text, background) : b->pattern);
    case BrushKind::Null:
        return QBrush(Qt::NoBrush);
    }
    return QBrush(Qt::NoBrush);
}

QFont ToQFont(const Font& font, int dpiY) {
    // The local copy keeps the shared data alive while d points into it.
    const Font f = font ? font : GetStockFont(StockFont::System);
    const FontData* d = f.Data();
    const int dpi = std::max(1, dpiY);
    // Adding 48, half of 96, rounds to the nearest pixel: a cell of 15 at 120 dpi gives (1800 +
    // 48) / 96 = 19.
    const int cell = (std::max(1, d->defaultCell96 > 0 ? d->defaultCell96 : 16) * dpi + 48) / 96;
    return RealizeFont(d->description, d->description.height, std::max(0, d->description.width),
                       cell)
        .qfont;
}

} // namespace plat
