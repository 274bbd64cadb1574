/*
 * Builds the pens, brushes, fonts and bitmaps that a device context selects. Each object is a
 * handle on a shared record that a factory fills before handing the object out, so copies are
 * cheap and refer to the same record. A factory that cannot do its work returns a handle without a
 * record, and the getters here answer for such a handle with null, zero or empty values. Stock
 * objects differ by a flag in the record and are built once, on first request.
 */
#include "platform/gdi/objects.h"

#include "platform/gdi/objects_impl.h"

#include <QBuffer>
#include <QImageReader>
#include <cstdint>

namespace plat {

namespace {

constexpr int kMaxBitmapSide = 16384;
// 2^26 pixels, which is 256 MiB at the four bytes a pixel takes here. 16384 x 4096 just passes;
// 16384 x 16384 keeps to the side limit but fails this one.
constexpr std::int64_t kMaxBitmapPixels = std::int64_t{1} << 26;

// Also turns away zero and negative sides, so code that runs after it can compute strides and
// offsets from positive numbers.
bool BitmapSizeOk(int w, int h) {
    return w >= 1 && h >= 1 && w <= kMaxBitmapSide && h <= kMaxBitmapSide &&
           std::int64_t{w} * h <= kMaxBitmapPixels;
}

} // namespace

// ---- pens ----

Pen Pen::Create(PenStyle style, int width, Rgb color) {
    Pen p;
    // A negative width is stored as 0. The record is const, so pens that share it cannot change
    // under each other.
    p.data_ = std::make_shared<const PenData>(PenData{style, width < 0 ? 0 : width, color, false});
    return p;
}
PenStyle Pen::Style() const {
    return data_ ? data_->style : PenStyle::Null;
}
int Pen::Width() const {
    return data_ ? data_->width : 0;
}
Rgb Pen::Color() const {
    return data_ ? data_->color : Rgb{};
}
bool Pen::IsStock() const {
    return data_ && data_->stock;
}

Pen MakeStockPen(PenStyle style, Rgb color) {
    Pen p;
    p.data_ = std::make_shared<const PenData>(PenData{style, 0, color, true});
    return p;
}

// ---- brushes ----

Brush Brush::Solid(Rgb color) {
    Brush b;
    auto d = std::make_shared<BrushData>();
    d->kind = BrushKind::Solid;
    d->color = color;
    b.data_ = std::move(d);
    return b;
}

Brush Brush::Hatched(HatchStyle hatch, Rgb color) {
    Brush b;
    auto d = std::make_shared<BrushData>();
    d->kind = BrushKind::Hatched;
    d->hatch = hatch;
    d->color = color;
    b.data_ = std::move(d);
    return b;
}

Brush Brush::Pattern(const Bitmap& bitmap) {
    Brush b;
    // An empty bitmap gives a brush without a record, whose Kind() is Null.
    if (!bitmap) return b;
    auto d = std::make_shared<BrushData>();
    d->kind = BrushKind::Pattern;
    // A deep copy: drawing into the bitmap later leaves the brush's pattern as it was.
    d->pattern = bitmap.Image().copy();
    // The flag has to travel with the pixels, because a monochrome bitmap is held as 32-bit RGB
    // too and its depth would not tell.
    d->monochrome = bitmap.IsMonochrome();
    b.data_ = std::move(d);
    return b;
}

BrushKind Brush::Kind() const {
    return data_ ? data_->kind : BrushKind::Null;
}
Rgb Brush::Color() const {
    return data_ ? data_->color : Rgb{};
}
bool Brush::IsStock() const {
    return data_ && data_->stock;
}

Brush MakeStockBrush(BrushKind kind, Rgb color) {
    Brush b;
    auto d = std::make_shared<BrushData>();
    d->kind = kind;
    d->color = color;
    d->stock = true;
    b.data_ = std::move(d);
    return b;
}

// ---- fonts ----

Font Font::Create(const LogFont& description) {
    Font f;
    // The 0 stands where MakeStockFont puts its default cell height; a created font brings none of
    // its own.
    f.data_ = std::make_shared<const FontData>(FontData{description, 0, false});
    return f;
}
const LogFont& Font::Description() const {
    // Static, so the reference returned for a font without a record stays valid. Otherwise the
    // reference lasts only as long as some handle keeps the record.
    static const LogFont none;
    return data_ ? data_->description : none;
}
bool Font::IsStock() const {
    return data_ && data_->stock;
}

Font MakeStockFont(const LogFont& description, int defaultCell96) {
    Font f;
    f.data_ = std::make_shared<const FontData>(FontData{description, defaultCell96, true});
    return f;
}

// ---- bitmaps ----

Bitmap Bitmap::Create(int width, int height, bool monochrome) {
    Bitmap b;
    if (!BitmapSizeOk(width, height)) return b;
    auto d = std::make_shared<BitmapData>();
    // Monochrome bitmaps get the same 32-bit format; only the flag tells them apart.
    d->image = QImage(width, height, QImage::Format_RGB32);
    if (d->image.isNull()) return b;
    // QImage leaves new pixels uninitialized, so every bitmap is set to opaque black here.
    d->image.fill(0xff000000u);
    d->monochrome = monochrome;
    b.data_ = std::move(d);
    return b;
}

Bitmap Bitmap::FromMonoBits(int width, int height, std::span<const std::uint8_t> bits) {
    if (!BitmapSizeOk(width, height)) return {};
    // Rows are padded to whole 16-bit words: a width of 16 takes 2 bytes, a width of 17 takes (32
    // / 16) * 2 = 4.
    const std::size_t stride = static_cast<std::size_t>((width + 15) / 16) * 2;
    // Input that is too short gives an empty bitmap; surplus bytes are ignored.
    if (bits.size() < stride * static_cast<std::size_t>(height)) return {};
    Bitmap b = Create(width, height, true);
    if (!b) return b;
    QImage& img = b.data_->image;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const std::uint8_t* row = bits.data() + stride * static_cast<std::size_t>(y);
        for (int x = 0; x < width; ++x) {
            // The highest bit is the leftmost pixel: x = 10 reads byte 1 shifted right by 5. A set
            // bit is white.
            const bool set = (row[x / 8] >> (7 - x % 8)) & 1;
            line[x] = set ? 0xffffffffu : 0xff000000u;
        }
    }
    return b;
}

Bitmap Bitmap::FromBmp(std::span<const std::byte> bytes) {
    // Wraps the caller's bytes without copying them, which works because the buffer and the reader
    // end with this call.
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    // Checking the size before read() rejects an oversized picture before its pixels are decoded.
    const QSize size = reader.size();
    if (!size.isValid() || !BitmapSizeOk(size.width(), size.height())) return {};
    QImage image = reader.read();
    if (image.isNull()) return {};
    // Only a picture that decodes to one bit per pixel becomes monochrome; one with more depth
    // stays colour even if it shows just black and white.
    return FromImage(image, image.depth() == 1);
}

Bitmap Bitmap::FromBmp(std::string_view bytes) {
    return FromBmp(std::as_bytes(std::span<const char>(bytes.data(), bytes.size())));
}

Bitmap Bitmap::FromImage(const QImage& image, bool monochrome) {
    Bitmap b;
    if (image.isNull() || !BitmapSizeOk(image.width(), image.height())) return b;
    auto d = std::make_shared<BitmapData>();
    // a monochrome bitmap holds pure black and pure white (dark pixels black)
    d->image = monochrome ? ColourizeMono(image, colors::kBlack, colors::kWhite)
                          : image.convertToFormat(QImage::Format_RGB32);
    d->monochrome = monochrome;
    b.data_ = std::move(d);
    return b;
}

int Bitmap::Width() const {
    return data_ ? data_->image.width() : 0;
}
int Bitmap::Height() const {
    return data_ ? data_->image.height() : 0;
}
bool Bitmap::IsMonochrome() const {
    return data_ && data_->monochrome;
}
bool Bitmap::IsStock() const {
    return data_ && data_->stock;
}
const QImage& Bitmap::Image() const {
    static const QImage none;
    return data_ ? data_->image : none;
}

Bitmap MakeStockBitmap() {
    Bitmap b = Bitmap::Create(1, 1, true);
    b.data_->stock = true;
    return b;
}

// ---- stock objects ----

Brush GetStockBrush(StockBrush which) {
    // The statics keep one record per stock brush for the whole run; callers get handles that
    // share it.
    static const Brush white = MakeStockBrush(BrushKind::Solid, colors::kWhite);
    static const Brush ltgray = MakeStockBrush(BrushKind::Solid, colors::kLightGray);
    static const Brush gray = MakeStockBrush(BrushKind::Solid, colors::kGray);
    static const Brush dkgray = MakeStockBrush(BrushKind::Solid, colors::kDarkGray);
    static const Brush black = MakeStockBrush(BrushKind::Solid, colors::kBlack);
    static const Brush null = MakeStockBrush(BrushKind::Null, colors::kBlack);
    switch (which) {
    case StockBrush::White:
        return white;
    case StockBrush::LtGray:
        return ltgray;
    case StockBrush::Gray:
        return gray;
    case StockBrush::DkGray:
        return dkgray;
    case StockBrush::Black:
        return black;
    case StockBrush::Null:
        return null;
    }
    // Reached only by a value outside the enumeration, which gets the null brush.
    return null;
}

Pen GetStockPen(StockPen which) {
    static const Pen white = MakeStockPen(PenStyle::Solid, colors::kWhite);
    static const Pen black = MakeStockPen(PenStyle::Solid, colors::kBlack);
    static const Pen null = MakeStockPen(PenStyle::Null, colors::kBlack);
    switch (which) {
    case StockPen::White:
        return white;
    case StockPen::Black:
        return black;
    case StockPen::Null:
        return null;
    }
    return null;
}

Font GetStockFont(StockFont which) {
    // Stock fonts have height 0 and take their cell height (at 96 dpi, scaled
    // to the device) from here: the system font is 16 pixels high and bold,
    // the ANSI fonts 13.
    auto make = [](const char* face, int weight, std::uint8_t pitchfamily, int cell96) {
        LogFont lf;
        lf.face = face;
        lf.weight = weight;
        lf.pitchAndFamily = pitchfamily;
        return MakeStockFont(lf, cell96);
    };
    using namespace pitchfamily;
    static const Font system = make("System", fontweight::kBold, kVariablePitch | kSwiss, 16);
    static const Font kAnsiFixed = make("Courier", fontweight::kNormal, kFixedPitch | kModern, 13);
    static const Font kAnsiVar = make("Helv", fontweight::kNormal, kVariablePitch | kSwiss, 13);
    static const Font kDeviceDefault =
        make("System", fontweight::kBold, kVariablePitch | kSwiss, 16);
    static const Font kSystemFixed =
        make("Fixedsys", fontweight::kNormal, kFixedPitch | kModern, 15);
    static const Font kOemFixed = make("Terminal", fontweight::kNormal, kFixedPitch | kModern, 12);
    switch (which) {
    case StockFont::System:
        return system;
    case StockFont::AnsiFixed:
        return kAnsiFixed;
    case StockFont::AnsiVar:
        return kAnsiVar;
    case StockFont::DeviceDefault:
        return kDeviceDefault;
    case StockFont::SystemFixed:
        return kSystemFixed;
    case StockFont::OemFixed:
        return kOemFixed;
    }
    // A value outside the enumeration gets the system font, so the result always has a
    // description.
    return system;
}

Bitmap GetStockBitmap() {
    // Every caller shares this one record, and with it the same single pixel.
    static const Bitmap one = MakeStockBitmap();
    return one;
}

} // namespace plat
