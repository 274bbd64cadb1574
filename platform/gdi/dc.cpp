/*
 * Draws GDI-style lines, shapes, bitmaps and text through a QPainter. Callers pass logical
 * coordinates; the drawing calls map them to device pixels through the window and viewport of the
 * current DCState and give the painter pens, brushes and fonts made from that state. Impl holds
 * the state, the stack of saved states, the painter and the image or device it paints on. Starting
 * a painter on a target wipes its settings, so the clip is applied again whenever a DC moves to
 * another bitmap or device, while colours, pens and fonts are set again as things are drawn.
 */
#include "platform/gdi/dc.h"

#include "platform/gdi/objects_impl.h"
#include "platform/gdi/qt_bridge.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace plat {

namespace {

// a * b / c rounded half away from zero, clamped to int; 0 when c is 0.
// Wide enough that no extent or origin a caller passes can overflow.
int MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
    // A zero divisor gives 0, so a mapping with a zero extent collapses onto its origin instead of
    // trapping.
    if (c == 0) return 0;
    const __int128 p = static_cast<__int128>(a) * b;
    __int128 q = p / c;
    const __int128 r = p % c;
    const __int128 absR = r < 0 ? -r : r;
    const __int128 absC = c < 0 ? -static_cast<__int128>(c) : c;
    // Division cuts toward zero, so the quotient moves one step outward when the remainder is at
    // least half the divisor: 7 * 1 / 2 gives 3 rest 1 and becomes 4, and -7 * 1 / 2 becomes -4.
    if (2 * absR >= absC) q += ((p < 0) != (c < 0)) ? -1 : 1;
    if (q > INT32_MAX) return INT32_MAX;
    if (q < INT32_MIN) return INT32_MIN;
    return static_cast<int>(q);
}

// (v - fromOrg) * toExt / fromExt + toOrg, as one logical/device axis maps.
int MapAxis(int v, int fromOrg, int fromExt, int toExt, int toOrg) {
    // The subtraction and the later addition run in 64 bits so that extreme origins clamp instead
    // of wrapping. With v 30, fromOrg 10, fromExt 100, toExt 96 and toOrg 5, 20 * 96 / 100 rounds
    // to 19 and the result is 24.
    const std::int64_t scaled = MulDiv(std::int64_t{v} - fromOrg, toExt, fromExt);
    return static_cast<int>(std::clamp<std::int64_t>(scaled + toOrg, INT32_MIN, INT32_MAX));
}

// Zero counts as positive, so a product with this sign is never wiped out by it.
int Sign(int v) {
    return v < 0 ? -1 : 1;
}

// Right and bottom are exclusive in Rect, while QRect::right() and bottom() name the last pixel
// inside. Code that uses those two therefore adds 1 where it needs the edge itself.
QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// Pixels of the background colour become white, all others black (colour
// sources drawn into monochrome bitmaps).
QImage ToMono(const QImage& colour, Rgb paper) {
    // The alpha byte is masked off on both sides, so the match rests on the colour alone, and it
    // must be exact.
    const QRgb p = ToQColor(paper).rgb() & 0xffffff;
    return MapPixels(colour,
                     [p](QRgb c) { return (c & 0xffffff) == p ? 0xffffffffu : 0xff000000u; });
}

// The initial values are what a DC reports when there is neither a device nor a screen; the
// millimetres fit the pixels at 96 dpi (480 * 25.4 / 96 = 127).
struct DeviceInfo {
    int width = 640;
    int height = 480;
    int widthMm = 169;
    int heightMm = 127;
    int dpiX = 96;
    int dpiY = 96;
    int depth = 32;
};

// Asks the device first, then the primary screen, then falls back on the defaults. The dpi values
// are kept at 1 or more because they serve as divisors in the mapping.
DeviceInfo InfoOf(const QPaintDevice* device) {
    DeviceInfo i;
    if (device) {
        i.width = device->width();
        i.height = device->height();
        i.widthMm = device->widthMM();
        i.heightMm = device->heightMM();
        i.dpiX = std::max(1, device->logicalDpiX());
        i.dpiY = std::max(1, device->logicalDpiY());
        i.depth = device->depth();
        return i;
    }
    // The cast fails for a missing application object and for one without a GUI, and both cases
    // keep the defaults.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* screen = app->primaryScreen()) {
            i.width = screen->size().width();
            i.height = screen->size().height();
            i.dpiX = std::max(1, qRound(screen->logicalDotsPerInchX()));
            i.dpiY = std::max(1, qRound(screen->logicalDotsPerInchY()));
            // The size in millimetres is derived from the logical dpi, not asked of the screen, so
            // the two agree: 1920 pixels at 96 dpi give 1920 * 254 / 960 = 508.
            i.widthMm = i.width * 254 / (i.dpiX * 10);
            i.heightMm = i.height * 254 / (i.dpiY * 10);
            i.depth = screen->depth();
        }
    }
    return i;
}

QPainter::CompositionMode ModeOf(RasterOp op) {
    switch (op) {
    case RasterOp::SrcCopy:
        return QPainter::CompositionMode_Source;
    case RasterOp::SrcAnd:
        return QPainter::RasterOp_SourceAndDestination;
    case RasterOp::SrcPaint:
        return QPainter::RasterOp_SourceOrDestination;
    case RasterOp::SrcInvert:
        return QPainter::RasterOp_SourceXorDestination;
    case RasterOp::NotSrcCopy:
        return QPainter::RasterOp_NotSource;
    case RasterOp::DstInvert:
        return QPainter::RasterOp_NotDestination;
    // For the pattern operations the brush plays the part of the painter's source, so they share
    // the modes of the copy and the exclusive or.
    case RasterOp::PatCopy:
        return QPainter::CompositionMode_Source;
    case RasterOp::PatInvert:
        return QPainter::RasterOp_SourceXorDestination;
    // PatBlt fills these two with a fixed colour itself and does not come here for them.
    case RasterOp::Blackness:
    case RasterOp::Whiteness:
        return QPainter::CompositionMode_Source;
    }
    return QPainter::CompositionMode_Source;
}

// StretchBlt and BitBlt send the operations that fail this test to PatBlt, which in turn refuses
// those that pass it, so a new RasterOp that reads a source must be added here as well as in
// ModeOf.
bool UsesSource(RasterOp op) {
    return op == RasterOp::SrcCopy || op == RasterOp::SrcAnd || op == RasterOp::SrcPaint ||
           op == RasterOp::SrcInvert || op == RasterOp::NotSrcCopy;
}

// Restores the painter's composition mode when it goes.
class ModeScope {
public:
    ModeScope(QPainter& p, QPainter::CompositionMode mode) : p_(p) { p_.setCompositionMode(mode); }
    // Goes back to SourceOver, not to the mode found at construction, so scopes on one painter
    // must not be nested.
    ~ModeScope() { p_.setCompositionMode(QPainter::CompositionMode_SourceOver); }
    ModeScope(const ModeScope&) = delete;
    ModeScope& operator=(const ModeScope&) = delete;

private:
    QPainter& p_;
};

// The dash patterns of the styled pens, in pixels.
QList<qreal> DashesOf(PenStyle style) {
    // Qt counts dash lengths in pen widths, so these numbers are pixels only for a pen one pixel
    // wide. The empty list means an unbroken line.
    switch (style) {
    case PenStyle::Dash:
        return {18, 6};
    case PenStyle::Dot:
        return {3, 3};
    case PenStyle::DashDot:
        return {9, 6, 3, 6};
    case PenStyle::DashDotDot:
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

// One laid-out line of DrawText.
struct TextLine {
    QString text;
    int underline = -1; // index of the prefixed character, or -1
};

// The paragraphs of a DrawText text (one only for a single line); '&'
// prefixes come out, remembering which character they mark.
std::vector<TextLine> SplitParagraphs(const QString& all, bool single, bool prefix) {
    // Starts with one paragraph, so even an empty text yields a line and takes up one line height.
    std::vector<TextLine> paragraphs(1);
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QChar c = all[i];
        if (c == u'\r' || c == u'\n') {
            // A CR LF pair is one break; a lone CR or LF is one too.
            if (c == u'\r' && i + 1 < all.size() && all[i + 1] == u'\n') ++i;
            // In single-line mode the break is dropped and its neighbours join: "a", LF, "b"
            // becomes "ab".
            if (!single) paragraphs.emplace_back();
            continue;
        }
        if (prefix && c == u'&' && i + 1 < all.size()) {
            // Skips the '&' and keeps what follows: "&File" becomes "File" with index 0, and "&&"
            // becomes a plain '&' without a mark. The first mark of a paragraph wins, and an '&'
            // at the very end of the text stays as it is.
            ++i;
            if (all[i] != u'&' && paragraphs.back().underline < 0)
                paragraphs.back().underline = static_cast<int>(paragraphs.back().text.size());
        }
        paragraphs.back().text.append(all[i]);
    }
    return paragraphs;
}

} // namespace

QImage ColourizeMono(const QImage& mono, Rgb ink, Rgb paper) {
    const QRgb i = ToQColor(ink).rgb();
    const QRgb p = ToQColor(paper).rgb();
    // Splits at middle grey: the dark pixels take the ink colour and the light ones the paper
    // colour.
    return MapPixels(mono, [i, p](QRgb c) { return qGray(c) < 128 ? i : p; });
}

Qt::BrushStyle HatchStyleToQt(HatchStyle h) {
    switch (h) {
    case HatchStyle::Horizontal:
        return Qt::HorPattern;
    case HatchStyle::Vertical:
        return Qt::VerPattern;
    case HatchStyle::FDiagonal:
        return Qt::FDiagPattern;
    case HatchStyle::BDiagonal:
        return Qt::BDiagPattern;
    case HatchStyle::Cross:
        return Qt::CrossPattern;
    case HatchStyle::DiagCross:
        return Qt::DiagCrossPattern;
    }
    return Qt::HorPattern;
}

// A DC works in one of three ways: on an external device, on a selected bitmap (memory), or for
// measuring only (information). The painter exists in each of them, on scratch if nothing else is
// there.
struct DC::Impl {
    QPaintDevice* device = nullptr; // the external device, if any
    std::unique_ptr<QPainter> painter;
    QImage scratch; // target of information DCs and of the stock bitmap
    bool memory = false;
    bool information = false;
    // Lives outside DCState, so SaveDC and RestoreDC leave the selected bitmap alone.
    Bitmap bitmap;
    DeviceInfo info;
    DCState st;
    std::vector<DCState> saved;

    // The realized current font, for the font and device scale it was made for.
    mutable RealizedFont realized;
    mutable plat::Font realizedFor; // held, so its data cannot be reused meanwhile
    mutable int realizedHeight = 0;
    mutable int realizedWidth = 0;
    mutable int realizedCell = 0;

    Impl() {
        // Font() uses the font's data without a null test, so the font slot must never be empty.
        // Select and SetState keep to that as well.
        st.pen = GetStockPen(StockPen::Black);
        st.brush = GetStockBrush(StockBrush::White);
        st.font = GetStockFont(StockFont::System);
    }

    // ---- mapping ----
    int XToD(int x) const {
        return MapAxis(x, st.windowOrg.x, st.windowExt.cx, st.viewportExt.cx, st.viewportOrg.x);
    }
    int YToD(int y) const {
        return MapAxis(y, st.windowOrg.y, st.windowExt.cy, st.viewportExt.cy, st.viewportOrg.y);
    }
    int XToL(int x) const {
        return MapAxis(x, st.viewportOrg.x, st.viewportExt.cx, st.windowExt.cx, st.windowOrg.x);
    }
    int YToL(int y) const {
        return MapAxis(y, st.viewportOrg.y, st.viewportExt.cy, st.windowExt.cy, st.windowOrg.y);
    }
    int WidthToD(int w) const {
        // Lengths use the extents without sign or origin, so they stay positive where an axis runs
        // backwards.
        return MulDiv(w, std::llabs(st.viewportExt.cx), std::llabs(st.windowExt.cx));
    }
    int HeightToD(int h) const {
        return MulDiv(h, std::llabs(st.viewportExt.cy), std::llabs(st.windowExt.cy));
    }
    int WidthToL(int w) const {
        return MulDiv(w, std::llabs(st.windowExt.cx), std::llabs(st.viewportExt.cx));
    }
    int HeightToL(int h) const {
        return MulDiv(h, std::llabs(st.windowExt.cy), std::llabs(st.viewportExt.cy));
    }
    QPoint ToD(Point p) const { return QPoint(XToD(p.x), YToD(p.y)); }
    Rect ToD(const Rect& r) const {
        // An axis that runs upward swaps top and bottom in the mapping; Normalized puts them back
        // in order for the rectangle tests and QRect.
        return Rect{XToD(r.left), YToD(r.top), XToD(r.right), YToD(r.bottom)}.Normalized();
    }

    // Makes a logical unit equally long on both axes by shrinking the viewport extent that gives
    // the longer one, keeping its sign. With a window of 100 by 100, a viewport of 200 by 100 and
    // equal dpi, cx becomes 100 * 100 / 100 = 100.
    void AdjustIsotropic() {
        if (st.mapMode != MapMode::Isotropic) return;
        Size& w = st.windowExt;
        Size& v = st.viewportExt;
        // Inches per logical unit on each axis; the larger one shrinks.
        const double sx = std::abs(double(v.cx)) / std::abs(double(w.cx)) / info.dpiX;
        const double sy = std::abs(double(v.cy)) / std::abs(double(w.cy)) / info.dpiY;
        // Widened before multiplying, since the product of two extents need not fit in an int.
        const std::int64_t wx = std::llabs(w.cx), wy = std::llabs(w.cy);
        const std::int64_t vx = std::llabs(v.cx), vy = std::llabs(v.cy);
        if (sx > sy)
            v.cx = Sign(v.cx) * MulDiv(wx * vy, info.dpiX, wy * info.dpiY);
        else if (sy > sx)
            v.cy = Sign(v.cy) * MulDiv(wy * vx, info.dpiY, wx * info.dpiX);
        // Rounding can bring a very small extent down to 0, which would make the mapping back to
        // logical units impossible.
        if (v.cx == 0) v.cx = 1;
        if (v.cy == 0) v.cy = 1;
    }

    // A window or viewport extent: only in the modes that have them, never 0.
    bool SetExtent(Size& slot, Size extent) {
        // A refused call changes nothing. In Isotropic mode set the window extent before the
        // viewport extent: the other way round, the viewport has already been shrunk to suit the
        // old window extent.
        if ((st.mapMode != MapMode::Isotropic && st.mapMode != MapMode::Anisotropic) ||
            extent.cx == 0 || extent.cy == 0)
            return false;
        slot = extent;
        AdjustIsotropic();
        return true;
    }

    // ---- painter set-up ----
    // A clip the owner set on the painter before any of ours (the window
    // layer limits a paint to its update region) stays under every clip here.
    std::optional<QRegion> baseClip;
    // Marks that the owner's clip has been looked for. Without it, a clip set here earlier would
    // be taken for the owner's on the next call.
    bool baseClipTaken = false;

    void ApplyClip() {
        // An inactive painter cannot take a clip; the clip stays in the state and is applied when
        // the painter begins again.
        if (!painter->isActive()) return;
        if (!baseClipTaken) {
            baseClipTaken = true;
            if (painter->hasClipping()) baseClip = painter->clipRegion();
        }
        if (baseClip) {
            // Each call starts over from the owner's region, because intersecting with the clip
            // already in force could only narrow it and RestoreDC must be able to widen it.
            painter->setClipRegion(*baseClip);
            if (st.clip) painter->setClipRect(ToQRect(*st.clip), Qt::IntersectClip);
        } else if (st.clip) {
            painter->setClipRect(ToQRect(*st.clip));
        } else {
            painter->setClipping(false);
        }
    }

    // Limits the painter to a further rectangle until the matching restore.
    void PushClip(const QRect& r) {
        // Saves the whole painter state, so every call needs exactly one restore() on the painter,
        // on every path out of the caller.
        painter->save();
        painter->setClipRect(r, painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    }

    void PrepareBackground() {
        // The background colour fills the gaps of dashed pens and hatched brushes in Opaque mode.
        // It is set before drawing because the colour and mode setters change the state alone.
        painter->setBackground(QBrush(ToQColor(st.bkColor)));
        painter->setBackgroundMode(st.bkMode == BkMode::Opaque ? Qt::OpaqueMode
                                                               : Qt::TransparentMode);
        // The brush origin is taken as device pixels and is not mapped.
        painter->setBrushOrigin(QPoint(st.brushOrg.x, st.brushOrg.y));
        painter->setRenderHint(QPainter::Antialiasing, false);
    }

    int PenWidthD(const PenData& p) const {
        // A width of 0 or less means one pixel at any scale, and a positive width never falls
        // below one pixel. The horizontal scale decides for both directions.
        return p.width <= 0 ? 1 : std::max(1, WidthToD(p.width));
    }

    QPen QPenOf(const Pen& pen) const {
        const PenData* p = pen.Data();
        if (!p || p->style == PenStyle::Null) return QPen(Qt::NoPen);
        const int w = PenWidthD(*p);
        QPen q(ToQColor(p->color));
        // Qt draws a pen of width 0 as one pixel whatever the painter's transformation.
        q.setWidth(w == 1 ? 0 : w);
        q.setCapStyle(Qt::FlatCap);
        q.setJoinStyle(Qt::MiterJoin);
        const QList<qreal> dashes = DashesOf(p->style);
        // Dashes apply to pens one pixel wide; a wider styled pen draws an unbroken line.
        if (w == 1 && !dashes.isEmpty()) q.setDashPattern(dashes);
        return q;
    }

    // Takes both state colours, so the result holds only until the text or background colour
    // changes and is made afresh for each drawing.
    QBrush QBrushOf(const Brush& brush) const { return ToQBrush(brush, st.textColor, st.bkColor); }

    void Fill(const QRect& r, const Brush& brush) {
        if (r.isEmpty() || !brush || brush.Kind() == BrushKind::Null) return;
        PrepareBackground();
        painter->fillRect(r, QBrushOf(brush));
    }

    // ---- fonts ----
    const RealizedFont& Font() const {
        // The result refers to the one cached font. Changing the font or the mapping and calling
        // this again overwrites what an earlier reference shows.
        const FontData* f = st.font.Data();
        const LogFont& lf = f->description;
        // A font's data lives as long as a handle holds it, so the handle identifies it.
        const int h =
            lf.height == 0 ? 0 : Sign(lf.height) * std::max(1, HeightToD(std::abs(lf.height)));
        // Tiny sizes are held at one pixel because 0 is the value used for an unset width or
        // height.
        const int w = lf.width <= 0 ? 0 : std::max(1, WidthToD(lf.width));
        // The default cell height is given for 96 dpi and scaled to the device: 16 becomes 20 at
        // 120 dpi.
        const int cell = MulDiv(f->defaultCell96 > 0 ? f->defaultCell96 : 16, info.dpiY, 96);
        // The scaled sizes are part of the key, so a change of mapping realizes the font anew,
        // while repeated calls with the same state cost little.
        if (!(realizedFor == st.font) || realizedHeight != h || realizedWidth != w ||
            realizedCell != cell) {
            realized = RealizeFont(lf, h, w, cell);
            realizedFor = st.font;
            realizedHeight = h;
            realizedWidth = w;
            realizedCell = cell;
        }
        return realized;
    }

    int ExtentD(const QString& s) const {
        if (s.isEmpty()) return 0;
        // The width is summed in fractions and rounded once for the whole string, so the widths of
        // its pieces need not add up to it exactly.
        return qRound(QFontMetricsF(Font().qfont).horizontalAdvance(s));
    }

    // Hands each tab-separated part of a line to `part` with its offset from the
    // line's start (tabs stop every eight average characters; without
    // expandTabs the line is one part); returns the line's width.
    template <typename Part> int WalkTabs(const QString& s, bool expandTabs, Part part) const {
        if (!expandTabs || !s.contains(u'\t')) {
            part(s, 0);
            return ExtentD(s);
        }
        // At least 1, as it is a divisor below.
        const int stop = std::max(1, 8 * Font().aveCharWidth);
        const QStringList parts = s.split(u'\t');
        int total = 0;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            part(parts[i], total);
            total += ExtentD(parts[i]);
            // Moves to the next stop strictly beyond the text. With stops every 56 pixels, a part
            // ending at 20 continues at 56, and one ending exactly at 56 continues at 112.
            if (i + 1 < parts.size()) total = (total / stop + 1) * stop;
        }
        return total;
    }

    int TabbedExtentD(const QString& s, bool expandTabs) const {
        return WalkTabs(s, expandTabs, [](const QString&, int) {});
    }

    // Draws one line with its top-left corner at device (x, top).
    void DrawLineD(int x, int top, const QString& s, bool expandTabs, int underline) {
        const RealizedFont& f = Font();
        const int w = TabbedExtentD(s, expandTabs);
        // The band behind the text is filled here to the font's full height, and the painter is
        // then set to transparent so that it adds no background of its own.
        if (st.bkMode == BkMode::Opaque && w > 0)
            painter->fillRect(QRect(x, top, w, f.height), ToQColor(st.bkColor));
        painter->setFont(f.qfont);
        painter->setPen(ToQColor(st.textColor));
        painter->setBackgroundMode(Qt::TransparentMode);
        // QPainter places text by its baseline, so the ascent is added to the top edge the caller
        // gave.
        const int baseline = top + f.ascent;
        WalkTabs(s, expandTabs, [&](const QString& part, int cx) {
            if (!part.isEmpty()) painter->drawText(QPointF(x + cx, baseline), part);
        });
        // The upper test also covers a marked blank that WrapParagraph has cut from the end of the
        // line.
        if (underline >= 0 && underline < s.size()) {
            const int ux = x + ExtentD(s.left(underline));
            const int uw = std::max(1, ExtentD(s.mid(underline, 1)));
            painter->fillRect(QRect(ux, baseline + 1, uw, 1), ToQColor(st.textColor));
        }
    }

    // Word wrapping of one paragraph into `lines`: a line breaks after the
    // last blank that keeps it within `width` device pixels; a word wider
    // than that stays whole on its own line.
    void WrapParagraph(const TextLine& para, bool tabs, int width,
                       std::vector<TextLine>& lines) const {
        const QString& s = para.text;
        // The loop body runs at least once, so an empty paragraph still gives a line and keeps its
        // height.
        qsizetype start = 0;
        do {
            qsizetype end = start; // end of the longest fitting run of words
            qsizetype pos = start;
            while (pos < s.size()) {
                qsizetype wordEnd = pos;
                while (wordEnd < s.size() && s[wordEnd] == u' ')
                    ++wordEnd;
                while (wordEnd < s.size() && s[wordEnd] != u' ')
                    ++wordEnd;
                // The width is tested once the line has a word, so the first word is accepted at
                // any width. That guarantees progress; otherwise a word wider than the box would
                // loop forever. If "one two three" has room for "one two", the run stops there and
                // "three" starts the next line.
                if (end > start && TabbedExtentD(s.mid(start, wordEnd - start), tabs) > width)
                    break;
                end = wordEnd;
                pos = wordEnd;
            }
            if (end == start) end = s.size();
            TextLine line{s.mid(start, end - start), -1};
            // Turns the paragraph's index into one of this line; the other lines keep -1.
            if (para.underline >= start && para.underline < end)
                line.underline = static_cast<int>(para.underline - start);
            // Blanks at the end would count in the width and shift centred or right-aligned text.
            while (line.text.endsWith(u' '))
                line.text.chop(1);
            lines.push_back(std::move(line));
            start = end;
            // The blanks at a break belong to neither line. Only a paragraph's first line can
            // begin with blanks.
            while (start < s.size() && s[start] == u' ')
                ++start;
        } while (start < s.size());
    }

    // Gives the image whose pixels can be read back, or null for an information DC and for a
    // device that is not a QImage. A memory DC holding the stock bitmap uses scratch instead.
    QImage* TargetImage() const {
        if (memory)
            return bitmap && !bitmap.IsStock() ? &bitmap.Data()->image
                                               : const_cast<QImage*>(&scratch);
        if (information) return nullptr;
        if (device && device->devType() == QInternal::Image) return static_cast<QImage*>(device);
        return nullptr;
    }

    bool Monochrome() const { return memory && bitmap.IsMonochrome(); }

    // Copies the device rectangle `from` of the source onto the device
    // rectangle `to` here, stretched when their sizes differ, combined by
    // `op`; false when the source has no pixels to copy.
    bool Blit(const Rect& to, const Impl& source, const Rect& from, RasterOp op) {
        const QImage* image = source.TargetImage();
        if (!image) return false;
        // An empty rectangle on either side counts as done, not as a failure.
        if (to.IsEmpty() || from.IsEmpty()) return true;
        // The copy is detached from the source, so a DC can be copied onto itself even where the
        // rectangles overlap.
        QImage piece = image->copy(ToQRect(from));
        // The colours come from different DCs: one-bit pixels going to colour take this DC's text
        // and background colours, while colour pixels going to one bit are compared with the
        // source's background colour.
        const bool sourceMono = source.Monochrome();
        if (sourceMono && !Monochrome())
            piece = ColourizeMono(piece, st.textColor, st.bkColor);
        else if (!sourceMono && Monochrome())
            piece = ToMono(piece, source.st.bkColor);
        // Scaling comes after the colour conversion and picks nearest pixels, so it brings in no
        // blended colours.
        if (piece.size() != QSize(to.Width(), to.Height()))
            piece = piece.scaled(to.Width(), to.Height(), Qt::IgnoreAspectRatio,
                                 Qt::FastTransformation);
        ModeScope mode(*painter, ModeOf(op));
        painter->drawImage(QPoint(to.left, to.top), piece);
        return true;
    }
};

// ---- construction ----

DC::DC(QPaintDevice* device) : d_(std::make_unique<Impl>()) {
    d_->info = InfoOf(device);
    if (device) {
        d_->device = device;
        d_->painter = std::make_unique<QPainter>(device);
    } else {
        d_->information = true;
        // Gives the painter something to be active on, so font and state calls need no special
        // case for a missing device.
        d_->scratch = QImage(1, 1, QImage::Format_RGB32);
        d_->painter = std::make_unique<QPainter>(&d_->scratch);
    }
}

DC::DC(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}

DC::~DC() {
    // The painter is declared before scratch and bitmap and so is destroyed after them. Ending it
    // here keeps it from outliving the image it paints on.
    if (d_->painter && d_->painter->isActive()) d_->painter->end();
    // Frees the bitmap for selection into another DC.
    if (d_->memory && d_->bitmap && !d_->bitmap.IsStock()) d_->bitmap.Data()->selected = false;
}

QPainter& DC::Painter() {
    // An owner that limits painting through this must set its clip before the first call that
    // applies one here, because ApplyClip looks for the owner's clip just once.
    return *d_->painter;
}

void DC::ContinueOn(QPaintDevice* next) {
    // Carries the drawing state over to another target. The dpi and sizes stay those read at
    // construction, so the mapping fits only a device of the same resolution.
    if (d_->painter->isActive()) d_->painter->end();
    d_->device = next;
    d_->painter->begin(next);
    d_->baseClip.reset();
    d_->baseClipTaken = true; // the painter is the DC's own
    // begin() has reset the painter, so the clip of the state must be set again.
    d_->ApplyClip();
}

std::unique_ptr<DC> DC::CreateCompatible(const DC* reference) {
    auto impl = std::make_unique<Impl>();
    // Taking over the reference's resolution makes mapping modes and fonts come out the same size
    // on both DCs.
    impl->info = reference ? reference->d_->info : InfoOf(nullptr);
    impl->memory = true;
    impl->baseClipTaken = true; // its painter is its own
    // Until a bitmap is selected, drawing goes to the single pixel of scratch.
    impl->bitmap = GetStockBitmap();
    impl->scratch = QImage(1, 1, QImage::Format_RGB32);
    impl->scratch.fill(0xff000000u);
    impl->painter = std::make_unique<QPainter>(&impl->scratch);
    return std::unique_ptr<DC>(new DC(std::move(impl)));
}

std::unique_ptr<DC> DC::CreateInformation(const QPaintDevice* reference) {
    // Reads the reference's measures and keeps no pointer to it, so the reference may go away
    // afterwards.
    auto impl = std::make_unique<Impl>();
    impl->info = InfoOf(reference);
    impl->information = true;
    impl->baseClipTaken = true;
    impl->scratch = QImage(1, 1, QImage::Format_RGB32);
    impl->painter = std::make_unique<QPainter>(&impl->scratch);
    return std::unique_ptr<DC>(new DC(std::move(impl)));
}

Bitmap CreateCompatibleBitmap(const DC& dc, int width, int height) {
    // Follows the bitmap selected in a memory DC at this moment, so the order of selecting and
    // creating matters; a DC that is not a memory DC leads to a colour bitmap.
    return Bitmap::Create(width, height, dc.IsMonochrome());
}

bool DC::IsMonochrome() const {
    return d_->Monochrome();
}

int DC::GetDeviceCaps(DeviceCap cap) const {
    const DeviceInfo& i = d_->info;
    int depth = i.depth;
    // A memory DC reports its bitmap's depth instead of that of the device it was modelled on.
    if (d_->memory) depth = d_->bitmap.IsMonochrome() ? 1 : 24;
    switch (cap) {
    case DeviceCap::HorzRes:
        return i.width;
    case DeviceCap::VertRes:
        return i.height;
    case DeviceCap::HorzSize:
        return i.widthMm;
    case DeviceCap::VertSize:
        return i.heightMm;
    case DeviceCap::LogPixelsX:
        return i.dpiX;
    case DeviceCap::LogPixelsY:
        return i.dpiY;
    case DeviceCap::BitsPixel:
        return depth;
    case DeviceCap::Planes:
        return 1;
    case DeviceCap::NumColors:
        // Capped at 24 bits, as shifting by a depth of 32 would overflow an int; a depth of 8
        // gives 256.
        return depth >= 24 ? (1 << 24) : (1 << std::max(1, depth));
    }
    return 0;
}

// ---- objects ----

namespace {
// Puts an object in its slot of the state; the one it replaces, or none (and
// no change) for an empty object.
template <typename Object> Object Select(Object& slot, const Object& object) {
    // Refusing an empty object keeps the slot filled, which the drawing code relies on. An empty
    // result thus tells the caller that nothing was changed.
    if (!object) return {};
    return std::exchange(slot, object);
}
} // namespace

Pen DC::SelectObject(const Pen& pen) {
    return Select(d_->st.pen, pen);
}
Brush DC::SelectObject(const Brush& brush) {
    return Select(d_->st.brush, brush);
}
Font DC::SelectObject(const Font& font) {
    return Select(d_->st.font, font);
}

Bitmap DC::SelectObject(const Bitmap& bitmap) {
    if (!d_->memory || !bitmap) return {};
    // Already selected here: without this test the check below would refuse the DC its own bitmap.
    if (bitmap == d_->bitmap) return bitmap;
    BitmapData* data = bitmap.Data();
    // A bitmap can be in one DC at a time, since Qt allows a single active painter on an image.
    // The refusals come before the painter is ended, so they leave the DC as it was.
    if (!bitmap.IsStock() && data->selected) return {};
    Bitmap prev = d_->bitmap;
    // The painter must let go of the old image before it can begin on another.
    d_->painter->end();
    if (!prev.IsStock()) prev.Data()->selected = false;
    d_->bitmap = bitmap;
    if (bitmap.IsStock()) {
        d_->painter->begin(&d_->scratch);
    } else {
        data->selected = true;
        d_->painter->begin(&data->image);
    }
    // The clip belongs to the DC and not to the bitmap, so it is put on the restarted painter.
    d_->ApplyClip();
    return prev;
}

Pen DC::CurrentPen() const {
    return d_->st.pen;
}
Font DC::CurrentFont() const {
    return d_->st.font;
}

int DC::SaveDC() {
    d_->saved.push_back(d_->st);
    // Levels count from 1, so the first save returns 1.
    return static_cast<int>(d_->saved.size());
}

bool DC::RestoreDC(int level) {
    const int count = static_cast<int>(d_->saved.size());
    // Negative levels count back from the newest: with three saved, -1 means level 3 and -2 means
    // level 2. Level 0 fails the range test.
    const int target = level < 0 ? count + level + 1 : level;
    if (target < 1 || target > count) return false;
    d_->st = d_->saved[static_cast<std::size_t>(target - 1)];
    // Drops the restored level and all those above it, so a level can be restored once.
    d_->saved.resize(static_cast<std::size_t>(target - 1));
    d_->ApplyClip();
    return true;
}

DCState DC::State() const {
    return d_->st;
}

void DC::SetState(const DCState& state) {
    // Replaces the state as a whole, then repairs what the other methods rely on: filled pen,
    // brush and font slots and extents without a zero. The stack of saved states is not touched.
    d_->st = state;
    if (!d_->st.pen) d_->st.pen = GetStockPen(StockPen::Black);
    if (!d_->st.brush) d_->st.brush = GetStockBrush(StockBrush::White);
    if (!d_->st.font) d_->st.font = GetStockFont(StockFont::System);
    if (d_->st.windowExt.cx == 0 || d_->st.windowExt.cy == 0) d_->st.windowExt = {1, 1};
    if (d_->st.viewportExt.cx == 0 || d_->st.viewportExt.cy == 0) d_->st.viewportExt = {1, 1};
    d_->ApplyClip();
}

// ---- colours and modes ----

Rgb DC::SetTextColor(Rgb color) {
    // Like the setters below, it returns the old value so that a caller can put it back. The
    // painter is not touched until something is drawn.
    return std::exchange(d_->st.textColor, color);
}
Rgb DC::GetTextColor() const {
    return d_->st.textColor;
}
Rgb DC::SetBkColor(Rgb color) {
    return std::exchange(d_->st.bkColor, color);
}
BkMode DC::SetBkMode(BkMode mode) {
    return std::exchange(d_->st.bkMode, mode);
}
BkMode DC::GetBkMode() const {
    return d_->st.bkMode;
}
TextAlign DC::SetTextAlign(TextAlign align) {
    return std::exchange(d_->st.textAlign, align);
}
Point DC::SetBrushOrg(Point origin) {
    return std::exchange(d_->st.brushOrg, origin);
}
Point DC::GetBrushOrg() const {
    return d_->st.brushOrg;
}

// ---- mapping ----

MapMode DC::SetMapMode(MapMode mode) {
    DCState& st = d_->st;
    const MapMode prev = st.mapMode;
    st.mapMode = mode;
    const int dx = d_->info.dpiX;
    const int dy = d_->info.dpiY;
    // These modes set one inch of units against one inch of pixels, with y running upward because
    // of the negative extent. At 96 dpi LoMetric maps y = 254 to 96 pixels above the origin.
    auto fixed = [&](int unitsPerInch) {
        st.windowExt = {unitsPerInch, unitsPerInch};
        st.viewportExt = {dx, -dy};
    };
    switch (mode) {
    case MapMode::Text:
        st.windowExt = {1, 1};
        st.viewportExt = {1, 1};
        break;
    case MapMode::LoMetric:
        fixed(254);
        break;
    case MapMode::HiMetric:
        fixed(2540);
        break;
    case MapMode::LoEnglish:
        fixed(100);
        break;
    case MapMode::HiEnglish:
        fixed(1000);
        break;
    case MapMode::Twips:
        fixed(1440);
        break;
    case MapMode::Isotropic:
        // Starts out with the extents of LoMetric; from here on SetWindowExt and SetViewportExt
        // may change them.
        fixed(254);
        d_->AdjustIsotropic();
        break;
    case MapMode::Anisotropic:
        // Keeps the extents of the mode before, so a caller can start from a fixed mode and alter
        // it.
        break;
    }
    return prev;
}

MapMode DC::GetMapMode() const {
    return d_->st.mapMode;
}
Point DC::SetWindowOrg(Point origin) {
    // The clip needs no update when the mapping moves, because it is kept in device pixels.
    return std::exchange(d_->st.windowOrg, origin);
}
Point DC::SetViewportOrg(Point origin) {
    return std::exchange(d_->st.viewportOrg, origin);
}

bool DC::SetWindowExt(Size extent) {
    return d_->SetExtent(d_->st.windowExt, extent);
}
bool DC::SetViewportExt(Size extent) {
    return d_->SetExtent(d_->st.viewportExt, extent);
}

Size DC::GetWindowExt() const {
    return d_->st.windowExt;
}
Size DC::GetViewportExt() const {
    return d_->st.viewportExt;
}
Point DC::LPtoDP(Point p) const {
    // Both directions round to whole units, so a point sent there and back can differ slightly.
    return {d_->XToD(p.x), d_->YToD(p.y)};
}
Point DC::DPtoLP(Point p) const {
    return {d_->XToL(p.x), d_->YToL(p.y)};
}
Rect DC::LPtoDP(const Rect& r) const {
    return d_->ToD(r);
}
Rect DC::DPtoLP(const Rect& r) const {
    return Rect{d_->XToL(r.left), d_->YToL(r.top), d_->XToL(r.right), d_->YToL(r.bottom)}
        .Normalized();
}

// ---- clipping ----

void DC::IntersectClipRect(const Rect& logical) {
    const Rect r = d_->ToD(logical);
    // Clips only ever narrow here; a wider one takes RemoveClip or RestoreDC.
    d_->st.clip = d_->st.clip ? d_->st.clip->Intersect(r) : r;
    d_->ApplyClip();
}

void DC::RemoveClip() {
    // The owner's region, if there was one, stays in force.
    d_->st.clip.reset();
    d_->ApplyClip();
}

// ---- lines and shapes ----

Point DC::MoveTo(Point p) {
    // The position is kept in logical units, so a later change of mapping moves the point it
    // stands for on the device.
    return std::exchange(d_->st.currentPosition, p);
}
Point DC::GetCurrentPosition() const {
    return d_->st.currentPosition;
}

void DC::LineTo(Point p) {
    // The position moves on even when no pen draws or the line has no length, so a chain of calls
    // stays connected.
    const Point from = std::exchange(d_->st.currentPosition, p);
    QPen pen = d_->QPenOf(d_->st.pen);
    if (pen.style() == Qt::NoPen) return;
    d_->PrepareBackground();
    const QPoint a = d_->ToD(from);
    const QPoint b = d_->ToD(p);
    if (a == b) return;
    d_->painter->setPen(pen);
    d_->painter->drawLine(a, b);
}

void DC::Polygon(std::span<const Point> points) {
    if (points.size() < 2) return;
    QPolygon poly;
    for (Point p : points)
        poly << d_->ToD(p);
    d_->PrepareBackground();
    d_->painter->setPen(d_->QPenOf(d_->st.pen));
    d_->painter->setBrush(d_->QBrushOf(d_->st.brush));
    // With the odd-even rule, areas that an outline crossing itself encloses twice stay unfilled.
    d_->painter->drawPolygon(poly, Qt::OddEvenFill);
}

void DC::Rectangle(const Rect& r) {
    const Rect d = d_->ToD(r);
    if (d.IsEmpty()) return;
    const PenData* pen = d_->st.pen.Data();
    const QRect q = ToQRect(d);
    if (!pen || pen->style == PenStyle::Null) {
        // Without a pen the fill stops one pixel short on the right and bottom: a box of 10 by 10
        // pixels fills 9 by 9.
        d_->Fill(q.adjusted(0, 0, -1, -1), d_->st.brush);
        return;
    }
    const int w = d_->PenWidthD(*pen);
    // The frame is painted as four strips lying wholly inside the box, so a thick pen does not
    // spill over its edges. A box of 10 by 6 with a pen of 2 leaves 6 by 2 for the brush.
    if (pen->style == PenStyle::Solid || pen->style == PenStyle::InsideFrame || w > 1) {
        d_->Fill(q.adjusted(w, w, -w, -w), d_->st.brush);
        const QColor c = ToQColor(pen->color);
        QPainter& p = *d_->painter;
        // For a box thinner than the pen, the strips stop at the size of the box.
        const int cw = std::min(w, q.width());
        const int ch = std::min(w, q.height());
        p.fillRect(QRect(q.left(), q.top(), q.width(), ch), c);
        p.fillRect(QRect(q.left(), q.bottom() - ch + 1, q.width(), ch), c);
        p.fillRect(QRect(q.left(), q.top(), cw, q.height()), c);
        p.fillRect(QRect(q.right() - cw + 1, q.top(), cw, q.height()), c);
        return;
    }
    // What remains are dashed pens one pixel wide, whose pattern needs a real stroke by the
    // painter.
    d_->Fill(q.adjusted(1, 1, -1, -1), d_->st.brush);
    d_->PrepareBackground();
    d_->painter->setPen(d_->QPenOf(d_->st.pen));
    d_->painter->setBrush(Qt::NoBrush);
    // A QPainter outline reaches one pixel beyond the width and height it is given, hence the -1
    // here and in the two shapes below.
    d_->painter->drawRect(q.adjusted(0, 0, -1, -1));
}

void DC::RoundRect(const Rect& r, int cornerWidth, int cornerHeight) {
    const Rect d = d_->ToD(r);
    if (d.IsEmpty()) return;
    d_->PrepareBackground();
    d_->painter->setPen(d_->QPenOf(d_->st.pen));
    d_->painter->setBrush(d_->QBrushOf(d_->st.brush));
    // The corner sizes are full widths and heights of the corner ellipse, while Qt wants radii, so
    // they are halved.
    d_->painter->drawRoundedRect(QRectF(ToQRect(d).adjusted(0, 0, -1, -1)),
                                 d_->WidthToD(cornerWidth) / 2.0, d_->HeightToD(cornerHeight) / 2.0,
                                 Qt::AbsoluteSize);
}

void DC::Ellipse(const Rect& r) {
    const Rect d = d_->ToD(r);
    if (d.IsEmpty()) return;
    d_->PrepareBackground();
    d_->painter->setPen(d_->QPenOf(d_->st.pen));
    d_->painter->setBrush(d_->QBrushOf(d_->st.brush));
    d_->painter->drawEllipse(ToQRect(d).adjusted(0, 0, -1, -1));
}

void DC::FillRect(const Rect& r, const Brush& brush) {
    // No pen takes part, and the right and bottom edges stay outside the fill.
    d_->Fill(ToQRect(d_->ToD(r)), brush);
}

void DC::FrameRect(const Rect& r, const Brush& brush) {
    const QRect q = ToQRect(d_->ToD(r));
    if (q.isEmpty()) return;
    // One logical unit wide, at least one pixel.
    const int w = std::min(q.width(), std::max(1, d_->WidthToD(1)));
    const int h = std::min(q.height(), std::max(1, d_->HeightToD(1)));
    d_->Fill(QRect(q.left(), q.top(), q.width(), h), brush);
    d_->Fill(QRect(q.left(), q.bottom() - h + 1, q.width(), h), brush);
    d_->Fill(QRect(q.left(), q.top(), w, q.height()), brush);
    d_->Fill(QRect(q.right() - w + 1, q.top(), w, q.height()), brush);
}

void DC::InvertRect(const Rect& r) {
    const QRect q = ToQRect(d_->ToD(r));
    if (q.isEmpty()) return;
    // This mode ignores the fill colour and flips what is there, so a second call on the same
    // rectangle undoes the first.
    ModeScope mode(*d_->painter, QPainter::RasterOp_NotDestination);
    d_->painter->fillRect(q, Qt::black);
}

bool DC::PatBlt(const Rect& r, RasterOp op) {
    const QRect q = ToQRect(d_->ToD(r));
    // An operation that needs a source is refused before the empty test, so it fails for an empty
    // rectangle too.
    if (UsesSource(op)) return false;
    if (q.isEmpty()) return true;
    QPainter& p = *d_->painter;
    switch (op) {
    case RasterOp::Blackness:
        p.fillRect(q, Qt::black);
        break;
    case RasterOp::Whiteness:
        p.fillRect(q, Qt::white);
        break;
    case RasterOp::DstInvert: {
        ModeScope mode(p, QPainter::RasterOp_NotDestination);
        p.fillRect(q, Qt::black);
        break;
    }
    default: {
        // A null brush paints nothing, yet the call still succeeds.
        if (d_->st.brush.Kind() == BrushKind::Null) break;
        d_->PrepareBackground();
        ModeScope mode(p, ModeOf(op));
        p.fillRect(q, d_->QBrushOf(d_->st.brush));
        break;
    }
    }
    return true;
}

Rgb DC::GetPixel(Point p) const {
    const QImage* img = d_->TargetImage();
    const QPoint q = d_->ToD(p);
    // Black also stands for "no answer": outside the image, or on a DC whose pixels cannot be
    // read.
    if (!img || !img->valid(q)) return colors::kBlack;
    return FromQColor(QColor(img->pixel(q)));
}

// ---- bitmaps ----

bool DC::StretchBlt(const Rect& dest, const DC& source, const Rect& src, RasterOp op) {
    // Here the source DC and its rectangle are ignored. Otherwise each rectangle is mapped by its
    // own DC, and Blit stretches where the sizes differ.
    if (!UsesSource(op)) return PatBlt(dest, op);
    return d_->Blit(d_->ToD(dest), *source.d_, source.d_->ToD(src), op);
}

bool DC::BitBlt(int x, int y, int width, int height, const DC& source, int srcX, int srcY,
                RasterOp op) {
    const Rect dest{x, y, x + width, y + height};
    if (!UsesSource(op)) return PatBlt(dest, op);
    // Same device size at the source, whatever its mapping.
    const Rect dd = d_->ToD(dest);
    // Only the corner goes through the source's mapping. If 10 units are 20 pixels wide here, 20
    // source pixels are copied one to one.
    const Point s = source.LPtoDP(Point{srcX, srcY});
    return d_->Blit(dd, *source.d_, Rect{s.x, s.y, s.x + dd.Width(), s.y + dd.Height()}, op);
}

// ---- text ----

void DC::TextOut(int x, int y, std::string_view text) {
    ExtTextOut(x, y, TextOutOptions::None, nullptr, text);
}

void DC::ExtTextOut(int x, int y, TextOutOptions options, const Rect* rect, std::string_view text) {
    QPainter& p = *d_->painter;
    // The rectangle is filled even when the text is empty, which lets callers use this as a plain
    // colour fill.
    if (rect && Has(options, TextOutOptions::Opaque))
        p.fillRect(ToQRect(d_->ToD(*rect)), ToQColor(d_->st.bkColor));
    const QString s = ToQt(text);
    if (s.isEmpty()) return;
    const RealizedFont& f = d_->Font();
    const QPoint at = d_->ToD(Point{x, y});
    const int w = d_->ExtentD(s);
    // The horizontal choice sits in the bits of 6 and the vertical one in the bits of 24. Each
    // field is compared as a whole, since a value may use both of its bits.
    const auto align = static_cast<std::uint8_t>(d_->st.textAlign);
    int left = at.x();
    if ((align & 6) == static_cast<std::uint8_t>(TextAlign::Center))
        left -= w / 2;
    else if ((align & 6) == static_cast<std::uint8_t>(TextAlign::Right))
        left -= w;
    int top = at.y();
    if ((align & 24) == static_cast<std::uint8_t>(TextAlign::Baseline))
        top -= f.ascent;
    else if ((align & 24) == static_cast<std::uint8_t>(TextAlign::Bottom))
        top -= f.height;
    const bool clipped = rect && Has(options, TextOutOptions::Clipped);
    if (clipped) {
        d_->PushClip(ToQRect(d_->ToD(*rect)));
    }
    const BkMode mode = d_->st.bkMode;
    // The rectangle already has its background; letting DrawLineD fill its band too could paint
    // outside it. The mode is put back right after the line is drawn.
    if (rect && Has(options, TextOutOptions::Opaque)) d_->st.bkMode = BkMode::Transparent;
    d_->DrawLineD(left, top, s, false, -1);
    d_->st.bkMode = mode;
    if (clipped) p.restore();
}

int DC::DrawText(std::string_view text, Rect& rect, DrawTextFormat format) {
    const bool single = Has(format, DrawTextFormat::SingleLine);
    // SingleLine wins over WordBreak.
    const bool wrap = Has(format, DrawTextFormat::WordBreak) && !single;
    const bool tabs = Has(format, DrawTextFormat::ExpandTabs);
    const bool prefix = !Has(format, DrawTextFormat::NoPrefix);
    const RealizedFont& f = d_->Font();
    const int lineHeight =
        f.height + (Has(format, DrawTextFormat::ExternalLeading) ? f.externalLeading : 0);
    // Layout is done in device pixels, where the font is measured; results are turned back into
    // logical units at the end.
    const Rect box = d_->ToD(rect);

    std::vector<TextLine> lines;
    for (TextLine& para : SplitParagraphs(ToQt(text), single, prefix)) {
        if (wrap)
            d_->WrapParagraph(para, tabs, box.Width(), lines);
        else
            lines.push_back(std::move(para));
    }

    int maxWidth = 0;
    for (const TextLine& l : lines)
        maxWidth = std::max(maxWidth, d_->TabbedExtentD(l.text, tabs));
    const int totalHeight = lineHeight * static_cast<int>(lines.size());

    if (Has(format, DrawTextFormat::CalcRect)) {
        // The signs tell which way each axis grows, so the rectangle extends right and down on the
        // device. In LoMetric at 96 dpi, 32 pixels are 85 units: bottom becomes top - 85 and the
        // call returns 85. Nothing is drawn.
        const int sx = Sign(d_->st.viewportExt.cx) * Sign(d_->st.windowExt.cx);
        const int sy = Sign(d_->st.viewportExt.cy) * Sign(d_->st.windowExt.cy);
        rect.right = rect.left + sx * d_->WidthToL(maxWidth);
        rect.bottom = rect.top + sy * d_->HeightToL(totalHeight);
        return d_->HeightToL(totalHeight);
    }

    int top = box.top;
    // Vertical placement applies to single-line text; wrapped text starts at the top. A line of 16
    // pixels in a box of 30 begins 7 down, and one taller than the box sticks out on both sides.
    if (single && Has(format, DrawTextFormat::VCenter))
        top = box.top + (box.Height() - lineHeight) / 2;
    else if (single && Has(format, DrawTextFormat::Bottom))
        top = box.bottom - lineHeight;

    QPainter& p = *d_->painter;
    const bool clip = !Has(format, DrawTextFormat::NoClip);
    if (clip) {
        d_->PushClip(ToQRect(box));
    }
    for (const TextLine& l : lines) {
        const int w = d_->TabbedExtentD(l.text, tabs);
        int left = box.left;
        if (Has(format, DrawTextFormat::Center))
            left = box.left + (box.Width() - w) / 2;
        else if (Has(format, DrawTextFormat::Right))
            left = box.right - w;
        d_->DrawLineD(left, top, l.text, tabs, l.underline);
        top += lineHeight;
    }
    if (clip) p.restore();
    // The full height of the text is returned, including lines that the clip has hidden.
    return d_->HeightToL(totalHeight);
}

Size DC::GetTextExtent(std::string_view text) const {
    // Measures the text as one line: tabs are not expanded and '&' counts as a character.
    const int w = d_->ExtentD(ToQt(text));
    return {d_->WidthToL(w), d_->HeightToL(d_->Font().height)};
}

TextMetrics DC::GetTextMetrics() const {
    const RealizedFont& f = d_->Font();
    const LogFont& lf = d_->st.font.Description();
    TextMetrics m;
    m.height = d_->HeightToL(f.height);
    m.ascent = d_->HeightToL(f.ascent);
    m.descent = d_->HeightToL(f.descent);
    m.internalLeading = d_->HeightToL(f.internalLeading);
    m.externalLeading = d_->HeightToL(f.externalLeading);
    m.aveCharWidth = d_->WidthToL(f.aveCharWidth);
    m.maxCharWidth = d_->WidthToL(f.maxCharWidth);
    // The weight is that of the realized font, while italic, underline and strikeout repeat what
    // was asked for.
    m.weight = f.qfont.weight();
    m.italic = lf.italic;
    m.underlined = lf.underline;
    m.struckOut = lf.strikeOut;
    const bool fixed = QFontInfo(f.qfont).fixedPitch();
    // The family bits come from the description, and bit 0 is set for variable pitch, not for
    // fixed. A family of 0x30 gives 0x34 for a fixed font and 0x35 for a variable one.
    m.pitchAndFamily =
        static_cast<std::uint8_t>((lf.pitchAndFamily & 0xf0) | (fixed ? 0 : 1) | 0x04);
    m.charSet = lf.charSet;
    return m;
}

std::vector<FontFace> EnumFontFaces(const DC& dc) {
    using namespace pitchfamily;
    static const struct {
        const char* face;
        std::uint8_t pitchfamily;
    } kFaces[] = {{"Liberation Mono", kFixedPitch | kModern},
                  {"Liberation Sans", kVariablePitch | kSwiss},
                  {"Liberation Serif", kVariablePitch | kRoman}};
    // Measuring on a separate DC with the same resolution and state gives metrics in the caller's
    // logical units without disturbing the caller's font.
    auto probe = DC::CreateInformation(nullptr);
    probe->d_->info = dc.d_->info;
    probe->SetState(dc.State());
    const int lpy = dc.GetDeviceCaps(DeviceCap::LogPixelsY);
    // 12 points of character height in device pixels, then in logical units.
    const int deviceHeight = MulDiv(12, lpy, 72);
    // The difference of two mapped points cancels the origins. At 96 dpi, 12 points are 16 pixels,
    // which in Text mode are 16 units.
    const Point a = dc.DPtoLP(Point{0, 0});
    const Point b = dc.DPtoLP(Point{0, deviceHeight});
    const int logicalHeight = std::max(1, std::abs(b.y - a.y));
    std::vector<FontFace> faces;
    for (const auto& f : kFaces) {
        FontFace face;
        face.description.face = f.face;
        // Negative asks for character height rather than cell height; the minimum of 1 above keeps
        // it from becoming 0, the default size.
        face.description.height = -logicalHeight;
        face.description.pitchAndFamily = f.pitchfamily;
        probe->SelectObject(Font::Create(face.description));
        face.metrics = probe->GetTextMetrics();
        faces.push_back(std::move(face));
    }
    return faces;
}

std::string DC::GetTextFace() const {
    // Names the family of the realized font, not the one written in the description.
    return FromQt(d_->Font().family);
}

} // namespace plat
