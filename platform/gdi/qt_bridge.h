#pragma once
// The drawing objects as Qt sees them, for the window layer: control fonts,
// class background brushes, colours of widgets, and text.

#include "platform/gdi/objects.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <string>
#include <string_view>

namespace plat {

// Text between Qt and the Windows-1252 the drawing and window calls take.
QString ToQt(std::string_view ansi);
std::string FromQt(const QString& text);

QColor ToQColor(Rgb color);
Rgb FromQColor(const QColor& color);

// The brush as it paints: a monochrome pattern takes the text colour for its
// black pixels and the background colour for its white ones; a hatch's gaps
// stay empty. The null brush gives Qt::NoBrush.
QBrush ToQBrush(const Brush& brush, Rgb text = colors::kBlack, Rgb background = colors::kWhite);

// The font as a DC in the text mapping mode of a device with dpiY pixels per
// inch would draw it (a control's font): the face chosen as the DC chooses it,
// the pixel size of its character height. No font gives the stock system font.
QFont ToQFont(const Font& font, int dpiY = 96);

} // namespace plat
