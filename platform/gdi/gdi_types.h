#pragma once
// Plain value types of the drawing layer: points, sizes, rectangles, colours
// and the option sets the drawing calls take. No Qt here, so window and logic
// code can hold them freely.

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace plat {

struct Point {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(Point, Point) = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend constexpr bool operator==(Size, Size) = default;
};

// A rectangle that covers [left, right) x [top, bottom): the right and bottom
// edges are outside, as every drawing call here counts them.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr Rect Offset(int dx, int dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    constexpr Rect Inflate(int dx, int dy) const {
        return {left - dx, top - dy, right + dx, bottom + dy};
    }
    // The common part; an empty rectangle (all zero) when they do not meet.
    constexpr Rect Intersect(const Rect& o) const {
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
               std::min(bottom, o.bottom)};
        return r.IsEmpty() ? Rect{} : r;
    }
    // Left <= right and top <= bottom.
    constexpr Rect Normalized() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// A colour as a red, green, blue triple.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

namespace colors {
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kGray{128, 128, 128};
inline constexpr Rgb kLightGray{192, 192, 192};
inline constexpr Rgb kDarkGray{64, 64, 64};
} // namespace colors

// Bit sets over an enum class: a | b, a & b, and Has(set, bit).
template <typename E>
concept FlagEnum = std::is_enum_v<E> && requires {
    E::kFlagSet;
};

template <FlagEnum E> constexpr E operator|(E a, E b) {
    using U = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<U>(a) | static_cast<U>(b));
}
template <FlagEnum E> constexpr E operator&(E a, E b) {
    using U = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<U>(a) & static_cast<U>(b));
}
template <FlagEnum E> constexpr bool Has(E set, E bit) {
    using U = std::underlying_type_t<E>;
    return (static_cast<U>(set) & static_cast<U>(bit)) != 0;
}

// Whether the background behind text, hatched brushes and styled lines is
// filled with the background colour.
enum class BkMode { Transparent = 1, Opaque = 2 };

// How logical coordinates map to device pixels. The fixed modes have the y
// axis pointing up (logical y grows towards the top of the page).
enum class MapMode {
    Text = 1,        // one unit = one device pixel, y down
    LoMetric = 2,    // 0.1 mm
    HiMetric = 3,    // 0.01 mm
    LoEnglish = 4,   // 0.01 inch
    HiEnglish = 5,   // 0.001 inch
    Twips = 6,       // 1/1440 inch
    Isotropic = 7,   // window/viewport extents, same scale on both axes
    Anisotropic = 8, // window/viewport extents, free
};

// Raster operations of blits and pattern fills: how source (S), pattern
// (the current brush, P) and destination (D) pixels combine.
enum class RasterOp {
    SrcCopy,    // S
    SrcAnd,     // S and D
    SrcPaint,   // S or D
    SrcInvert,  // S xor D
    NotSrcCopy, // not S
    DstInvert,  // not D
    PatCopy,    // P
    PatInvert,  // P xor D
    Blackness,  // 0
    Whiteness,  // 1
};

enum class DeviceCap {
    HorzRes,    // width in pixels
    VertRes,    // height in pixels
    HorzSize,   // width in millimetres
    VertSize,   // height in millimetres
    LogPixelsX, // pixels per logical inch
    LogPixelsY,
    BitsPixel,
    Planes,
    NumColors,
};

// Reference point of TextOut: horizontal and vertical part.
enum class TextAlign : std::uint8_t {
    Left = 0,
    Right = 2,
    Center = 6,
    Top = 0,
    Bottom = 8,
    Baseline = 24,
    kFlagSet = 0,
};

// Options of DrawText.
enum class DrawTextFormat : std::uint32_t {
    Left = 0,
    Top = 0,
    Center = 0x1,
    Right = 0x2,
    VCenter = 0x4, // only with SingleLine
    Bottom = 0x8,  // only with SingleLine
    WordBreak = 0x10,
    SingleLine = 0x20,
    ExpandTabs = 0x40,
    NoClip = 0x100,
    ExternalLeading = 0x200,
    CalcRect = 0x400, // measure only: the rectangle is set to the text's extent
    NoPrefix = 0x800, // '&' is drawn as it stands
    kFlagSet = 0,
};

// Options of ExtTextOut.
enum class TextOutOptions : std::uint8_t {
    None = 0,
    Opaque = 0x2,  // fill the rectangle with the background colour first
    Clipped = 0x4, // clip the text to the rectangle
    kFlagSet = 0,
};

} // namespace plat
