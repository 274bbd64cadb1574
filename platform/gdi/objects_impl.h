#pragma once
// Inside the drawing layer: what the object handles hold, and how a logical
// font becomes a Qt font with its metrics. Not for callers outside gdi/.

#include "platform/gdi/objects.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QString>
#include <fontconfig/fontconfig.h>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct PenData {
    PenStyle style = PenStyle::Solid;
    int width = 0;
    Rgb color;
    bool stock = false;
};

struct BrushData {
    BrushKind kind = BrushKind::Solid;
    Rgb color;
    HatchStyle hatch = HatchStyle::Horizontal;
    QImage pattern; // RGB32
    bool monochrome = false;
    bool stock = false;
};

struct FontData {
    LogFont description;
    int defaultCell96 = 0; // cell height at 96 dpi when the height is 0 (stock fonts)
    bool stock = false;
};

struct BitmapData {
    QImage image; // RGB32
    bool monochrome = false;
    bool stock = false;
    bool selected = false; // selected into a memory DC (one at a time)
};

// A font made for one device size: the Qt font and the metrics in device
// pixels, the way the organizer's layouts expect them (cell height = ascent +
// descent from the face's Windows metrics, average width weighted over the
// lower-case letters and the space).
struct RealizedFont {
    QFont qfont;
    QString family; // the face actually used
    int ppem = 0;   // character height = Qt pixel size
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
};

// The files of the installed faces of `family`, as fontconfig lists them in
// `config` (the current configuration when null): one file for each style,
// the newest version of a face installed twice. Empty when there are none.
std::vector<std::string> FindFaceFiles(std::string_view family, FcConfig* config = nullptr);

// Makes sure the Liberation faces are known to Qt (loaded once from the files
// FindFaceFiles finds); returns the Qt family name for a requested face: its substitute when
// that exists, else a Liberation face chosen by pitch and family.
QString ResolveFontFamily(const LogFont& description);

// requestedHeight and requestedWidth are already in device pixels (signs
// kept); defaultCell is the cell height used when the height is 0.
RealizedFont RealizeFont(const LogFont& description, int requestedHeight, int requestedWidth,
                         int defaultCell);

// The image in RGB32 with every pixel replaced by `map(pixel)`.
template <typename Map> QImage MapPixels(const QImage& image, Map map) {
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = map(line[x]);
    }
    return out;
}

// Dark pixels of a monochrome image become `ink`, light ones `paper`.
QImage ColourizeMono(const QImage& mono, Rgb ink, Rgb paper);
Qt::BrushStyle HatchStyleToQt(HatchStyle hatch);

} // namespace plat
