#pragma once
// A device context: where drawing goes (a window while it paints, a memory
// bitmap, a printer page) with its current pen, brush, font, colours and
// mapping mode. It wraps a QPainter; coordinates given to the drawing calls
// are logical units, converted to device pixels by the mapping mode, and the
// painter itself always works in device pixels.

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/objects.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QPaintDevice;
class QPainter;

namespace plat {

// Font measures in logical units.
struct TextMetrics {
    int height = 0; // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0; // height - character height
    int externalLeading = 0; // extra space the face asks for between lines
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = 0;
    bool italic = false;
    bool underlined = false;
    bool struckOut = false;
    std::uint8_t pitchAndFamily = 0; // low bit set = variable pitch, as the original
    std::uint8_t charSet = 0;
};

// Everything SaveDC keeps. A window whose class keeps one device context
// carries this from one paint to the next (State / SetState).
struct DCState {
    Pen pen;
    Brush brush;
    Font font;
    Rgb textColor = colors::kBlack;
    Rgb bkColor = colors::kWhite;
    BkMode bkMode = BkMode::Opaque;
    TextAlign textAlign = TextAlign::Left | TextAlign::Top;
    MapMode mapMode = MapMode::Text;
    Point windowOrg;
    Point viewportOrg;
    Size windowExt{1, 1};
    Size viewportExt{1, 1};
    Point brushOrg;           // device pixels
    Point currentPosition;    // logical
    std::optional<Rect> clip; // device pixels; none = the whole device
};

struct FontFace;

class DC {
public:
    // Paints on the device for the DC's lifetime (a widget inside its paint
    // event, an image, a printer). nullptr gives an information context for
    // the screen.
    explicit DC(QPaintDevice* device);
    ~DC();
    DC(const DC&) = delete;
    DC& operator=(const DC&) = delete;

    // The painter, in device pixels, for drawing the calls here do not cover.
    QPainter& Painter();

    // A printer's page break: painting ends on the current device, which then
    // holds the finished page, and goes on on `next` (the next page, of the
    // same size and resolution). The state, clip included, stays.
    void ContinueOn(QPaintDevice* next);

    // A memory DC: draws into the bitmap selected into it (a 1 x 1 monochrome
    // one at first), with the resolution of the reference DC (nullptr: the
    // screen).
    static std::unique_ptr<DC> CreateCompatible(const DC* reference);
    // Measures like the device but draws nowhere (a window outside its paint,
    // a printer before its job starts).
    static std::unique_ptr<DC> CreateInformation(const QPaintDevice* reference);

    bool IsMonochrome() const;
    int GetDeviceCaps(DeviceCap cap) const;

    // ---- objects: each returns the object it replaces (none on failure) ----
    Pen SelectObject(const Pen& pen);
    Brush SelectObject(const Brush& brush);
    Font SelectObject(const Font& font);
    // Memory DCs only; a bitmap can be selected into one memory DC at a time.
    Bitmap SelectObject(const Bitmap& bitmap);
    Pen CurrentPen() const;
    Font CurrentFont() const;

    // Pushes the state; returns its level (1, 2, ...). The selected bitmap is
    // not part of the state.
    int SaveDC();
    // Back to the given level (negative: relative, -1 = the last save).
    bool RestoreDC(int level);
    DCState State() const;
    void SetState(const DCState& state);

    // ---- colours and modes (each returns the previous value) ----
    Rgb SetTextColor(Rgb color);
    Rgb GetTextColor() const;
    Rgb SetBkColor(Rgb color);
    BkMode SetBkMode(BkMode mode);
    BkMode GetBkMode() const;
    TextAlign SetTextAlign(TextAlign align);
    // In device pixels, like the original: a pattern's top-left pixel lands on
    // every point (origin + 8k) of the device for an 8 x 8 pattern.
    Point SetBrushOrg(Point origin);
    Point GetBrushOrg() const;

    // ---- mapping ----
    MapMode SetMapMode(MapMode mode);
    MapMode GetMapMode() const;
    Point SetWindowOrg(Point origin);
    Point SetViewportOrg(Point origin);
    // Extents count only in the isotropic and anisotropic modes (false
    // otherwise, and for a zero extent). Isotropic shrinks the viewport
    // extent of the axis that would otherwise be larger on the device.
    bool SetWindowExt(Size extent);
    bool SetViewportExt(Size extent);
    Size GetWindowExt() const;
    Size GetViewportExt() const;
    Point LPtoDP(Point logical) const;
    Point DPtoLP(Point device) const;
    // Rectangles come back normalized (left <= right, top <= bottom).
    Rect LPtoDP(const Rect& logical) const;
    Rect DPtoLP(const Rect& device) const;

    // ---- clipping ----
    void IntersectClipRect(const Rect& logical);
    void RemoveClip();

    // ---- lines and shapes (outline with the pen, inside with the brush) ----
    Point MoveTo(Point p); // returns the previous position
    Point GetCurrentPosition() const;
    void LineTo(Point p); // the end point itself is not drawn
    void Polygon(std::span<const Point> points);
    // With the null pen the filled area is one pixel smaller on the right and
    // the bottom, as the original draws it.
    void Rectangle(const Rect& r);
    void RoundRect(const Rect& r, int cornerWidth, int cornerHeight);
    void Ellipse(const Rect& r);
    void FillRect(const Rect& r, const Brush& brush);
    void FrameRect(const Rect& r, const Brush& brush); // one logical unit wide
    void InvertRect(const Rect& r);
    // Fills with the current brush combined by the operation (PatCopy,
    // PatInvert, DstInvert, Blackness, Whiteness).
    bool PatBlt(const Rect& r, RasterOp op);
    // Only on image and bitmap devices; black elsewhere.
    Rgb GetPixel(Point p) const;

    // ---- bitmaps ----
    // Copies width x height logical units from (srcX, srcY) of the source
    // DC (an image or memory DC) to (x, y) here, combined by the operation.
    // A monochrome source paints its black pixels in this DC's text colour and
    // its white ones in the background colour.
    bool BitBlt(int x, int y, int width, int height, const DC& source, int srcX, int srcY,
                RasterOp op);
    bool StretchBlt(const Rect& dest, const DC& source, const Rect& src, RasterOp op);

    // ---- text (Windows-1252) ----
    // At (x, y) as the text alignment says; in opaque mode the text's cell is
    // filled with the background colour first.
    void TextOut(int x, int y, std::string_view text);
    // Like TextOut; Opaque fills the rectangle with the background colour
    // (whatever the mode), Clipped keeps the text inside it.
    void ExtTextOut(int x, int y, TextOutOptions options, const Rect* rect, std::string_view text);
    // Lays the text out in the rectangle; returns the text's height. With
    // CalcRect nothing is drawn and the rectangle's right and bottom are set
    // to the extent of the laid-out text.
    int DrawText(std::string_view text, Rect& rect, DrawTextFormat format);
    Size GetTextExtent(std::string_view text) const;
    TextMetrics GetTextMetrics() const;
    // The face the selected font really uses ("Liberation Sans").
    std::string GetTextFace() const;

private:
    friend std::vector<FontFace> EnumFontFaces(const DC& dc);
    struct Impl;
    explicit DC(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d_;
};

// A face the DC can draw with, described at 12 points on its device.
struct FontFace {
    LogFont description; // height in the DC's logical units, weight 400
    TextMetrics metrics;
    bool scalable = true; // any size may be asked for
};

// The faces there are to choose from, in alphabetical order: the Liberation
// faces (sans, serif and mono); every one of them scales.
std::vector<FontFace> EnumFontFaces(const DC& dc);

// A bitmap that can be selected into a memory DC made compatible with dc:
// monochrome when dc is a monochrome memory DC (as a new one is), else colour.
Bitmap CreateCompatibleBitmap(const DC& dc, int width, int height);

using HDC = DC*;

} // namespace plat
