// Drawing objects: the stored font record, bitmaps from BMP bytes, stock
// objects, selecting and saving DC state, and the remaining shapes.
#include "platform/gdi/dc.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using plat::Rgb;

// Writes the low byte first, the byte order BMP uses, whatever the host's order is. Bits above the
// sixteenth are dropped.
void Put16(std::string& s, int v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>((v >> 8) & 0xff);
}
// Four bytes, low byte first: 54 becomes 36 00 00 00. The 64-bit parameter keeps the shifts well
// defined, and what does not fit in 32 bits is cut off.
void Put32(std::string& s, std::int64_t v) {
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xff);
}

// A BMP file: rows bottom-up, each padded to 4 bytes.
std::string Bmp(int w, int h, int bits, const std::vector<std::uint8_t>& palette,
                const std::vector<std::vector<std::uint8_t>>& rowsTopDown) {
    std::string pixels;
    // Callers list rows from the top. A positive height in the header means the bottom row comes
    // first, so the rows are walked backwards.
    for (auto it = rowsTopDown.rbegin(); it != rowsTopDown.rend(); ++it) {
        std::string row(it->begin(), it->end());
        // Two 24-bit pixels take 6 bytes, so such a row gets 2 zero bytes to reach 8.
        while (row.size() % 4)
            row += '\0';
        pixels += row;
    }
    // The file header is 14 bytes and the info header 40, followed by the palette. The sum is also
    // the offset of the pixels: 54 without a palette, 62 with the two 4-byte entries of the
    // monochrome case.
    const int header = 14 + 40 + static_cast<int>(palette.size());
    std::string s = "BM";
    // The order of the writes from here on is the file layout itself: file size, a reserved zero,
    // the pixel offset, then the info header beginning with its own size. Moving a line shifts the
    // fields after it.
    Put32(s, header + static_cast<int>(pixels.size()));
    Put32(s, 0);
    Put32(s, header);
    Put32(s, 40);
    Put32(s, w);
    Put32(s, h);
    Put16(s, 1);
    Put16(s, bits);
    Put32(s, 0);
    Put32(s, static_cast<int>(pixels.size()));
    Put32(s, 2835);
    Put32(s, 2835);
    // Number of palette entries in use. Zero stands for the default of the bit depth, which for 24
    // bits means no palette.
    Put32(s, bits == 1 ? 2 : 0);
    Put32(s, 0);
    s.append(palette.begin(), palette.end());
    return s + pixels;
}

// Drops the alpha byte so that a pixel can be compared directly with an Rgb constant.
Rgb At(const QImage& img, int x, int y) {
    const QRgb c = img.pixel(x, y);
    return {static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
            static_cast<std::uint8_t>(qBlue(c))};
}

} // namespace

// Pins the byte layout of the stored record: 50 bytes, of which the first 18 hold the numbers and
// flags and the last 32 the face name.
TEST(Objects, LogFontRecordBytes) {
    plat::LogFont lf;
    lf.height = -13;
    lf.width = 5;
    lf.weight = 700;
    lf.italic = true;
    lf.strikeOut = true;
    lf.outPrecision = 3;
    lf.clipPrecision = 2;
    lf.quality = plat::fontquality::kProof;
    lf.pitchAndFamily = plat::pitchfamily::kVariablePitch | plat::pitchfamily::kSwiss;
    lf.face = "Helv";
    const auto bytes = plat::EncodeLogFont(lf);
    // The numbers are 16-bit with the low byte first: -13 is F3 FF and 700 is BC 02. Fields left
    // unset, such as the four bytes after the width, are written as zeros.
    const std::array<std::uint8_t, 22> head = {0xF3, 0xFF, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00,
                                               0xBC, 0x02, 0x01, 0x00, 0x01, 0x00, 0x03, 0x02,
                                               0x02, 0x22, 'H',  'e',  'l',  'v'};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    // The 28 bytes after "Helv" must be zero, so equal fonts give equal records with no stray
    // memory in them.
    EXPECT_TRUE(
        std::all_of(bytes.begin() + 22, bytes.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(plat::DecodeLogFont(bytes), lf);

    // A face without its NUL stops at 32 bytes; a long face is cut to 31 on writing.
    auto full = bytes;
    // Overwrites the whole name field from offset 18, leaving no terminator for the decoder to
    // find.
    std::fill(full.begin() + 18, full.end(), 'x');
    EXPECT_EQ(plat::DecodeLogFont(full)->face, std::string(32, 'x'));
    lf.face = std::string(40, 'y');
    EXPECT_EQ(plat::DecodeLogFont(plat::EncodeLogFont(lf))->face, std::string(31, 'y'));
    // Wrong sizes and nonsense weights.
    EXPECT_FALSE(plat::DecodeLogFont(std::span(bytes).first(49)));
    // Bytes 8 and 9 hold the weight, here 0x7FFF or 32767. The record is still accepted, with the
    // weight read as 0.
    full[8] = 0xFF;
    full[9] = 0x7F;
    EXPECT_EQ(plat::DecodeLogFont(full)->weight, 0);
}

TEST(Objects, BitmapsFromBmpBytes) {
    // 2 x 2, 24 bits: red, green / blue, white (BGR order in the file).
    const std::string colour =
        Bmp(2, 2, 24, {}, {{0, 0, 255, 0, 255, 0}, {255, 0, 0, 255, 255, 255}});
    // The file holds the blue and white row first, so blue at (0, 1) shows that the loader puts
    // the rows back in top-down order.
    const plat::Bitmap b = plat::Bitmap::FromBmp(colour);
    ASSERT_TRUE(b);
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(b.Height(), 2);
    EXPECT_FALSE(b.IsMonochrome());
    EXPECT_EQ(At(b.Image(), 0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(b.Image(), 1, 0), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(b.Image(), 0, 1), (Rgb{0, 0, 255}));

    // 8 x 1, 1 bit, palette black / white: 0x0F = 4 black then 4 white.
    const std::string mono = Bmp(8, 1, 1, {0, 0, 0, 0, 255, 255, 255, 0}, {{0x0F}});
    const plat::Bitmap m = plat::Bitmap::FromBmp(mono);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m.IsMonochrome());
    // Pixels 3 and 4 lie on either side of the colour change in 0x0F, which shows that the highest
    // bit is the leftmost pixel.
    EXPECT_EQ(At(m.Image(), 3, 0), plat::colors::kBlack);
    EXPECT_EQ(At(m.Image(), 4, 0), plat::colors::kWhite);

    // Damaged files give no bitmap.
    EXPECT_FALSE(plat::Bitmap::FromBmp(std::string("BM not a bitmap")));
    // 20 bytes end inside the 54 bytes of headers, before the sizes and depth can all be read.
    EXPECT_FALSE(plat::Bitmap::FromBmp(std::string_view(colour).substr(0, 20)));
    // The header promises 100000 x 100000 pixels but no row follows, so the size in the header
    // must not be taken at its word.
    EXPECT_FALSE(plat::Bitmap::FromBmp(Bmp(100000, 100000, 24, {}, {})));
    EXPECT_FALSE(plat::Bitmap::Create(0, 5, false));
    // 16 monochrome pixels need 2 bytes a row, so two rows need at least 4 and 3 are too few.
    EXPECT_FALSE(plat::Bitmap::FromMonoBits(16, 2, std::vector<std::uint8_t>(3)));
}

// Stock objects compare equal from one call to the next. IsStock tells where a brush came from,
// not its colour: a solid brush made in the same gray does not count.
TEST(Objects, StockObjectsAreSharedAndKnown) {
    EXPECT_EQ(plat::GetStockBrush(plat::StockBrush::Gray),
              plat::GetStockBrush(plat::StockBrush::Gray));
    EXPECT_TRUE(plat::GetStockBrush(plat::StockBrush::LtGray).IsStock());
    EXPECT_FALSE(plat::Brush::Solid(plat::colors::kGray).IsStock());
    struct Case {
        plat::StockBrush which;
        Rgb color;
    };
    const Case cases[] = {{plat::StockBrush::White, {255, 255, 255}},
                          {plat::StockBrush::LtGray, {192, 192, 192}},
                          {plat::StockBrush::Gray, {128, 128, 128}},
                          {plat::StockBrush::DkGray, {64, 64, 64}},
                          {plat::StockBrush::Black, {0, 0, 0}}};
    for (const Case& c : cases)
        EXPECT_EQ(plat::GetStockBrush(c.which).Color(), c.color);
    EXPECT_EQ(plat::GetStockBrush(plat::StockBrush::Null).Kind(), plat::BrushKind::Null);
    EXPECT_EQ(plat::GetStockPen(plat::StockPen::Null).Style(), plat::PenStyle::Null);
    EXPECT_EQ(plat::GetStockPen(plat::StockPen::White).Color(), plat::colors::kWhite);

    QImage img(4, 4, QImage::Format_RGB32);
    plat::DC dc(&img);
    // The face and height are read back through a DC, because that is where a logical font is
    // resolved to an installed one.
    dc.SelectObject(plat::GetStockFont(plat::StockFont::AnsiFixed));
    EXPECT_EQ(dc.GetTextFace(), "Liberation Mono");
    dc.SelectObject(plat::GetStockFont(plat::StockFont::AnsiVar));
    EXPECT_EQ(dc.GetTextFace(), "Liberation Sans");
    EXPECT_EQ(dc.GetTextMetrics().height, 13);
}

TEST(Objects, SelectingAndSavingState) {
    QImage img(4, 4, QImage::Format_RGB32);
    plat::DC dc(&img);
    EXPECT_TRUE(dc.CurrentFont().IsStock());
    EXPECT_FALSE(dc.SelectObject(plat::Pen())); // "none" changes nothing
    // The refused pen leaves the one a new DC starts with, stock black.
    EXPECT_EQ(dc.CurrentPen(), plat::GetStockPen(plat::StockPen::Black));
    EXPECT_FALSE(dc.SelectObject(plat::GetStockBitmap())); // not a memory DC

    const plat::Pen red = plat::Pen::Create(plat::PenStyle::Dash, 0, {255, 0, 0});
    dc.SelectObject(red);
    dc.SetTextColor({1, 2, 3});
    // SaveDC returns the new depth, counted from 1. Level 1 holds the red pen, text colour (1, 2,
    // 3) and the default background and map modes.
    const int level = dc.SaveDC();
    EXPECT_EQ(level, 1);
    dc.SelectObject(plat::GetStockPen(plat::StockPen::White));
    dc.SetTextColor({9, 9, 9});
    dc.SetBkMode(plat::BkMode::Transparent);
    dc.SetMapMode(plat::MapMode::Twips);
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SetMapMode(plat::MapMode::LoMetric);
    // A negative argument counts back from the latest save: -1 undoes LoMetric and returns to the
    // Twips of level 2.
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetMapMode(), plat::MapMode::Twips);
    // A positive argument names the level itself. Restoring it brings back the values from before
    // the first save and uses that level up.
    EXPECT_TRUE(dc.RestoreDC(level));
    EXPECT_EQ(dc.CurrentPen(), red);
    EXPECT_EQ(dc.GetTextColor(), (Rgb{1, 2, 3}));
    EXPECT_EQ(dc.GetBkMode(), plat::BkMode::Opaque);
    EXPECT_EQ(dc.GetMapMode(), plat::MapMode::Text);
    EXPECT_FALSE(dc.RestoreDC(1)); // nothing saved any more

    // A class DC carries its state into the next paint.
    dc.SetMapMode(plat::MapMode::Twips);
    // The state is copied out, so it can be set on a DC over a different image, the pen included.
    const plat::DCState kept = dc.State();
    QImage next(4, 4, QImage::Format_RGB32);
    plat::DC again(&next);
    again.SetState(kept);
    EXPECT_EQ(again.GetMapMode(), plat::MapMode::Twips);
    EXPECT_EQ(again.CurrentPen(), red);
}

TEST(Objects, HatchesShapesAndClipping) {
    QImage img(60, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The block ends the DC before the image is read, so the checks below see finished
        // drawing.
        plat::DC dc(&img);
        // Horizontal hatch in red over a transparent background.
        dc.SetBkMode(plat::BkMode::Transparent);
        dc.FillRect({0, 0, 20, 20},
                    plat::Brush::Hatched(plat::HatchStyle::Horizontal, {255, 0, 0}));
        // Opaque: the gaps between the hatch lines take the background colour.
        dc.SetBkMode(plat::BkMode::Opaque);
        dc.SetBkColor({0, 0, 255});
        dc.FillRect({0, 20, 20, 30}, plat::Brush::Hatched(plat::HatchStyle::Vertical, {255, 0, 0}));
        // Ellipse and round rectangle: outline black, inside the brush.
        dc.SelectObject(plat::GetStockBrush(plat::StockBrush::Gray));
        dc.Ellipse({20, 0, 40, 20});
        dc.RoundRect({40, 0, 60, 20}, 6, 6);
        // A triangle, filled.
        const std::array<plat::Point, 3> tri = {plat::Point{0, 30}, {20, 30}, {0, 50}};
        // The slanted side runs along x + y = 50. That puts the probe (4, 34) inside and (16, 46)
        // outside.
        dc.Polygon(tri);
        // Drawing outside the clip rectangle leaves no trace.
        dc.IntersectClipRect({30, 30, 40, 40});
        // The fill covers 25 to 55 both ways, but the clip should leave 30 to 40.
        dc.FillRect({25, 25, 55, 55}, plat::GetStockBrush(plat::StockBrush::Black));
        dc.RemoveClip();
    }
    int redRows = 0;
    for (int y = 0; y < 20; ++y)
        redRows += At(img, 10, y) == Rgb{255, 0, 0};
    // More than one red row but not all 20 proves lines with gaps, without fixing the spacing of
    // the pattern.
    EXPECT_GT(redRows, 1);
    EXPECT_LT(redRows, 20);
    int red = 0, blue = 0;
    for (int x = 0; x < 20; ++x) {
        red += At(img, x, 25) == Rgb{255, 0, 0};
        blue += At(img, x, 25) == Rgb{0, 0, 255};
    }
    EXPECT_GT(red, 1);
    // Red and blue together account for all 20 pixels, so no white background and no blended
    // colour is left in the opaque hatch.
    EXPECT_EQ(red + blue, 20);
    EXPECT_EQ(At(img, 30, 10), plat::colors::kGray);  // ellipse centre
    EXPECT_EQ(At(img, 20, 0), plat::colors::kWhite);  // ellipse leaves its corners
    EXPECT_EQ(At(img, 50, 10), plat::colors::kGray);  // round rectangle inside
    EXPECT_EQ(At(img, 40, 0), plat::colors::kWhite);  // rounded corner
    EXPECT_EQ(At(img, 50, 0), plat::colors::kBlack);  // top edge
    EXPECT_EQ(At(img, 4, 34), plat::colors::kGray);   // inside the triangle
    EXPECT_EQ(At(img, 16, 46), plat::colors::kWhite); // outside it
    // The four probes sit on the clip's edges: 30 and 39 are inside, 29 and 40 outside, since
    // right and bottom are exclusive.
    EXPECT_EQ(At(img, 30, 30), plat::colors::kBlack);
    EXPECT_EQ(At(img, 39, 39), plat::colors::kBlack);
    EXPECT_EQ(At(img, 29, 30), plat::colors::kWhite);
    EXPECT_EQ(At(img, 40, 39), plat::colors::kWhite);
}

TEST(Objects, ClipsStayInsideTheOwnersPaintRegion) {
    // The window layer limits a paint to the update region on the painter;
    // clip rectangles, saved states and clipped text stay inside it.
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        plat::DC dc(&img);
        // Set on the painter directly, behind the DC's own clip calls, as an owner would. It
        // allows x from 0 to 19.
        dc.Painter().setClipRegion(QRegion(0, 0, 20, 20));
        const int level = dc.SaveDC();
        // Reaches past the region to x = 40, so the usable part is the overlap, 5 to 20.
        dc.IntersectClipRect({5, 0, 40, 20});
        dc.FillRect({0, 0, 40, 5}, plat::GetStockBrush(plat::StockBrush::Black));
        dc.RestoreDC(level);
        // Drops the DC's own clip but must fall back to the owner's region, not to the whole
        // image. The next fill therefore starts at 0 and still stops at 20.
        dc.RemoveClip();
        dc.FillRect({0, 5, 40, 10}, plat::GetStockBrush(plat::StockBrush::Black));
        plat::Rect r{0, 10, 40, 20};
        // The text is wider than the region and its rectangle reaches x = 40, so the clip DrawText
        // applies for that rectangle must not replace the region.
        dc.DrawText("WWWWWWWWWW", r, plat::DrawTextFormat::SingleLine);
    }
    EXPECT_EQ(At(img, 4, 2), plat::colors::kWhite);
    EXPECT_EQ(At(img, 5, 2), plat::colors::kBlack);
    EXPECT_EQ(At(img, 19, 2), plat::colors::kBlack);
    EXPECT_EQ(At(img, 20, 2), plat::colors::kWhite);
    EXPECT_EQ(At(img, 0, 7), plat::colors::kBlack);
    EXPECT_EQ(At(img, 25, 7), plat::colors::kWhite);
    // ASSERT stops at the first wrong pixel instead of reporting up to 200 of them.
    for (int y = 10; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            ASSERT_EQ(At(img, x, y), plat::colors::kWhite) << x << "," << y;
}
