#pragma once
// Drawing objects: pens, brushes, fonts and bitmaps. Each is a small handle
// over shared data, freed when the last handle goes; selecting one into a DC
// hands back the one it replaces. A default-constructed handle is "none":
// selecting it changes nothing.

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/logfont.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class QImage;

namespace plat {

struct PenData;
struct BrushData;
struct FontData;
struct BitmapData;

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Null, InsideFrame };

class Pen {
public:
    Pen() = default;
    // Width in logical units of the DC it is drawn in; 0 = one device pixel.
    // Styled (dashed, dotted) pens wider than one pixel draw solid.
    static Pen Create(PenStyle style, int width, Rgb color);

    explicit operator bool() const { return data_ != nullptr; }
    PenStyle Style() const;
    int Width() const;
    Rgb Color() const;
    bool IsStock() const;
    const PenData* Data() const { return data_.get(); }
    friend bool operator==(const Pen& a, const Pen& b) { return a.data_ == b.data_; }

private:
    friend Pen MakeStockPen(PenStyle, Rgb);
    std::shared_ptr<const PenData> data_;
};

enum class HatchStyle { Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross };
enum class BrushKind { Solid, Hatched, Pattern, Null };

class Bitmap;

class Brush {
public:
    Brush() = default;
    static Brush Solid(Rgb color);
    static Brush Hatched(HatchStyle hatch, Rgb color);
    // Tiles the bitmap (8 x 8 for the classic patterns, any size works) from
    // the DC's brush origin. The pixels are copied: later drawing into the
    // bitmap does not change the brush. A monochrome bitmap paints its black
    // pixels in the DC's text colour and its white ones in the background
    // colour. An empty bitmap gives no brush.
    static Brush Pattern(const Bitmap& bitmap);

    explicit operator bool() const { return data_ != nullptr; }
    BrushKind Kind() const;
    Rgb Color() const;
    bool IsStock() const;
    const BrushData* Data() const { return data_.get(); }
    friend bool operator==(const Brush& a, const Brush& b) { return a.data_ == b.data_; }

private:
    friend Brush MakeStockBrush(BrushKind, Rgb);
    std::shared_ptr<const BrushData> data_;
};

class Font {
public:
    Font() = default;
    // The face is matched when the font is selected into a DC (see
    // FontSubstitute), the size then follows the DC's mapping mode.
    static Font Create(const LogFont& description);

    explicit operator bool() const { return data_ != nullptr; }
    const LogFont& Description() const;
    bool IsStock() const;
    const FontData* Data() const { return data_.get(); }
    friend bool operator==(const Font& a, const Font& b) { return a.data_ == b.data_; }

private:
    friend Font MakeStockFont(const LogFont&, int);
    std::shared_ptr<const FontData> data_;
};

// A bitmap: its pixels can be drawn into through a memory DC. Copies of the
// handle share the pixels.
class Bitmap {
public:
    Bitmap() = default;
    // Black pixels; a monochrome bitmap has one bit per pixel (black/white).
    // Nothing for a size outside 1..16384 on a side or 2^26 pixels in all.
    static Bitmap Create(int width, int height, bool monochrome);
    // A monochrome bitmap from packed rows of bits, most significant bit
    // first, each row padded to a multiple of 16 bits; a 1 bit is white, a 0
    // bit black. Nothing when the bytes do not cover every row.
    static Bitmap FromMonoBits(int width, int height, std::span<const std::uint8_t> bits);
    // A bitmap from the bytes of a BMP file (a resource); nothing when they are
    // not one. A 1-bit BMP stays monochrome.
    static Bitmap FromBmp(std::span<const std::byte> bytes);
    static Bitmap FromBmp(std::string_view bytes);
    static Bitmap FromImage(const QImage& image, bool monochrome = false);

    explicit operator bool() const { return data_ != nullptr; }
    int Width() const;
    int Height() const;
    bool IsMonochrome() const;
    bool IsStock() const;
    // The pixels (RGB32; monochrome bitmaps hold only black and white).
    const QImage& Image() const;
    BitmapData* Data() const { return data_.get(); }
    friend bool operator==(const Bitmap& a, const Bitmap& b) { return a.data_ == b.data_; }

private:
    friend Bitmap MakeStockBitmap();
    std::shared_ptr<BitmapData> data_;
};

enum class StockBrush { White, LtGray, Gray, DkGray, Black, Null };
enum class StockPen { White, Black, Null };
enum class StockFont { System, AnsiFixed, AnsiVar, DeviceDefault, SystemFixed, OemFixed };

// Stock objects exist for the whole run and are shared by every caller.
Brush GetStockBrush(StockBrush which);
Pen GetStockPen(StockPen which);
Font GetStockFont(StockFont which);
// The 1 x 1 monochrome bitmap a new memory DC starts with.
Bitmap GetStockBitmap();

// The face a requested face name stands for: its entry in WIN.INI
// [FontSubstitutes] (at most 31 characters), else the name itself.
// Windows-1252 in and out; the lookup ignores case. A fresh prefix maps "Helv"
// to "Liberation Sans", "Tms Rmn" to "Liberation Serif" and "Courier" to
// "Liberation Mono". Fonts are matched through it when selected into a DC.
std::string FontSubstitute(std::string_view face);

} // namespace plat
