// Shapes, fills, raster operations and blits drawn through a DC into an image,
// checked pixel by pixel.
#include "platform/gdi/dc.h"

#include <QImage>
#include <array>
#include <gtest/gtest.h>

namespace {

using plat::Rgb;

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

// A new QImage has undefined pixels, so the fill is needed before untouched areas can be compared
// with white.
QImage White(int w = 40, int h = 40) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// Drops the alpha byte so that pixels compare directly with plat::Rgb. The point must lie inside
// the image.
Rgb At(const QImage& img, int x, int y) {
    const QRgb c = img.pixel(x, y);
    return {static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
            static_cast<std::uint8_t>(qBlue(c))};
}

// The pixels of row y from x0 to x1 (exclusive) as a string: '#' for the
// given colour, '.' otherwise.
std::string Row(const QImage& img, int y, int x0, int x1, Rgb ink = plat::colors::kBlack) {
    // One string shows a whole stretch of pixels, so a failed check reveals where an edge moved:
    // ink at 2 and 3 within 0 to 5 reads "..##.".
    std::string s;
    for (int x = x0; x < x1; ++x)
        s += At(img, x, y) == ink ? '#' : '.';
    return s;
}

} // namespace

TEST(Drawing, FillRectCoversLeftTopButNotRightBottom) {
    QImage img = White();
    {
        // The inner block ends the DC before the image is read, so the checks look at finished
        // drawing. The other tests that draw into an image do the same.
        plat::DC dc(&img);
        dc.FillRect({5, 6, 10, 9}, plat::Brush::Solid(kRed));
    }
    // The rectangle {5, 6, 10, 9} covers x 5 to 9 and y 6 to 8. The first two checks are its
    // opposite corners, the next three lie just outside.
    EXPECT_EQ(At(img, 5, 6), kRed);
    EXPECT_EQ(At(img, 9, 8), kRed);
    EXPECT_EQ(At(img, 10, 8), plat::colors::kWhite);
    EXPECT_EQ(At(img, 9, 9), plat::colors::kWhite);
    EXPECT_EQ(At(img, 4, 6), plat::colors::kWhite);
}

TEST(Drawing, RectangleFramesWithPenAndFillsWithBrush) {
    QImage img = White();
    {
        plat::DC dc(&img);
        // SelectObject hands back the object it replaces, which shows here that a new DC starts
        // with the white brush and the black pen.
        auto oldBrush = dc.SelectObject(plat::Brush::Solid(kBlue));
        EXPECT_EQ(oldBrush, plat::GetStockBrush(plat::StockBrush::White));
        auto oldPen = dc.SelectObject(plat::Pen::Create(plat::PenStyle::Solid, 2, kRed));
        EXPECT_EQ(oldPen, plat::GetStockPen(plat::StockPen::Black));
        // The two pixel pen stays inside the rectangle, which spans 2 to 11: red takes 2, 3, 10
        // and 11 on each axis and leaves 4 to 9 for the blue fill.
        dc.Rectangle({2, 2, 12, 12});
        // Null pen: the fill is one pixel short on the right and bottom.
        dc.SelectObject(plat::GetStockPen(plat::StockPen::Null));
        // From 20 to 25 the fill reaches 23, not 24 as FillRect would.
        dc.Rectangle({20, 20, 25, 25});
    }
    EXPECT_EQ(Row(img, 2, 0, 14, kRed), "..##########..");
    EXPECT_EQ(Row(img, 3, 0, 14, kRed), "..##########..");
    EXPECT_EQ(Row(img, 4, 0, 14, kRed), "..##......##..");
    EXPECT_EQ(Row(img, 4, 0, 14, kBlue), "....######....");
    EXPECT_EQ(Row(img, 11, 0, 14, kRed), "..##########..");
    EXPECT_EQ(Row(img, 20, 19, 26, kBlue), ".####..");
    EXPECT_EQ(At(img, 21, 24), plat::colors::kWhite);
}

TEST(Drawing, FrameRectAndInvertRect) {
    QImage img = White();
    {
        plat::DC dc(&img);
        dc.FillRect({0, 0, 40, 5}, plat::Brush::Solid(kRed));
        dc.FrameRect({10, 10, 15, 15}, plat::GetStockBrush(plat::StockBrush::Black));
        // Inverts y 2 to 11 and x 0 to 19, so it cuts across the lower part of the red band and
        // the upper part of the frame.
        dc.InvertRect({0, 2, 20, 12});
    }
    // Red inverts to cyan, white to black, the black frame to white.
    EXPECT_EQ(At(img, 3, 1), kRed);
    EXPECT_EQ(At(img, 3, 3), (Rgb{0, 255, 255}));
    EXPECT_EQ(At(img, 3, 8), plat::colors::kBlack);
    EXPECT_EQ(At(img, 25, 8), plat::colors::kWhite);
    // Row 10 is the top of the frame and lies in the inverted area: the frame turned white and the
    // paper beside it black. Row 12 is the first one below that area and keeps its colours.
    EXPECT_EQ(Row(img, 10, 9, 16, plat::colors::kBlack), "#.....#");
    EXPECT_EQ(Row(img, 12, 9, 16, plat::colors::kBlack), ".#...#.");
    EXPECT_EQ(Row(img, 14, 9, 16, plat::colors::kBlack), ".#####.");
}

TEST(Drawing, LineToLeavesOutTheEndPoint) {
    QImage img = White();
    {
        plat::DC dc(&img);
        dc.MoveTo({2, 5});
        // Draws x 2 to 7 but moves the current position to 8. The next line starts there and fills
        // in the corner, so row 5 shows seven black pixels.
        dc.LineTo({8, 5});
        EXPECT_EQ(dc.GetCurrentPosition(), (plat::Point{8, 5}));
        dc.LineTo({8, 9});
        // Width 0 gives a line one pixel thick, whose dots are three pixels on and three off.
        dc.SelectObject(plat::Pen::Create(plat::PenStyle::Dot, 0, plat::colors::kBlack));
        dc.SetBkMode(plat::BkMode::Transparent);
        dc.MoveTo({0, 20});
        dc.LineTo({12, 20});
        // Opaque mode fills the gaps with the background colour.
        dc.SetBkMode(plat::BkMode::Opaque);
        dc.SetBkColor(kRed);
        dc.MoveTo({0, 25});
        // The dots match those of the transparent line; the difference is that the gaps now hold
        // red instead of the paper's white.
        dc.LineTo({12, 25});
    }
    EXPECT_EQ(Row(img, 5, 0, 10), "..#######.");
    EXPECT_EQ(At(img, 8, 8), plat::colors::kBlack);
    EXPECT_EQ(At(img, 8, 9), plat::colors::kWhite);
    EXPECT_EQ(Row(img, 20, 0, 12), "###...###...");
    EXPECT_EQ(Row(img, 25, 0, 12), "###...###...");
    EXPECT_EQ(Row(img, 25, 0, 12, kRed), "...###...###");
}

TEST(Drawing, PatternBrushFollowsTheBrushOrigin) {
    // A checkerboard of 2 x 2 cells in an 8 x 8 monochrome pattern: rows of
    // 0xCC / 0x33 (1 = white, 0 = black).
    const std::array<std::uint8_t, 16> bits = {0x33, 0, 0x33, 0, 0xCC, 0, 0xCC, 0,
                                               0x33, 0, 0x33, 0, 0xCC, 0, 0xCC, 0};
    // Each row takes two bytes because monochrome rows are padded to 16 bits; the second byte is
    // the padding. The high bit is the leftmost pixel, so 0x33 gives two black, two white, and so
    // on.
    const plat::Bitmap pattern = plat::Bitmap::FromMonoBits(8, 8, bits);
    ASSERT_TRUE(pattern);
    ASSERT_TRUE(pattern.IsMonochrome());
    const plat::Brush brush = plat::Brush::Pattern(pattern);

    QImage img = White(32, 16);
    {
        plat::DC dc(&img);
        dc.FillRect({0, 0, 16, 8}, brush);
        // Moves the pattern one pixel to the right: "##..##.." becomes ".##..##.". Row 8 uses
        // pattern row 0 again, since the pattern repeats every eight rows.
        dc.SetBrushOrg({1, 0});
        dc.SetTextColor(kRed); // the black pattern pixels take the text colour
        dc.FillRect({0, 8, 16, 16}, brush);
    }
    EXPECT_EQ(Row(img, 0, 0, 12), "##..##..##..");
    EXPECT_EQ(Row(img, 2, 0, 12), "..##..##..##");
    EXPECT_EQ(Row(img, 8, 0, 12, kRed), ".##..##..##.");
}

TEST(Drawing, BlitCombinesByRasterOp) {
    // Source: left half red, right half white, in a memory bitmap.
    auto mem = plat::DC::CreateCompatible(nullptr);
    ASSERT_TRUE(mem->IsMonochrome()); // a fresh memory DC holds a 1 x 1 mono bitmap
    plat::Bitmap bmp = plat::Bitmap::Create(8, 4, false);
    ASSERT_TRUE(bmp);
    // The replaced stock bitmap is kept because selecting it back later is what releases bmp from
    // this DC.
    const plat::Bitmap first = mem->SelectObject(bmp);
    EXPECT_TRUE(first.IsStock());
    EXPECT_FALSE(mem->IsMonochrome());
    mem->FillRect({0, 0, 4, 4}, plat::Brush::Solid(kRed));
    mem->FillRect({4, 0, 8, 4}, plat::GetStockBrush(plat::StockBrush::White));
    EXPECT_EQ(mem->GetPixel({1, 1}), kRed);

    // One raster operation with the results expected over a blue destination, for the red and the
    // white half of the source.
    struct Case {
        plat::RasterOp op;
        Rgb left;  // over blue: red op blue
        Rgb right; // white op blue
    };
    // The operations work on each colour channel bit by bit: red xor blue is magenta and white xor
    // blue is yellow. DstInvert ignores the source, so both halves turn from blue to yellow.
    const Case cases[] = {
        {plat::RasterOp::SrcCopy, kRed, plat::colors::kWhite},
        {plat::RasterOp::SrcAnd, plat::colors::kBlack, kBlue},
        {plat::RasterOp::SrcPaint, Rgb{255, 0, 255}, plat::colors::kWhite},
        {plat::RasterOp::SrcInvert, Rgb{255, 0, 255}, Rgb{255, 255, 0}},
        {plat::RasterOp::NotSrcCopy, Rgb{0, 255, 255}, plat::colors::kBlack},
        {plat::RasterOp::DstInvert, Rgb{255, 255, 0}, Rgb{255, 255, 0}},
    };
    for (const Case& c : cases) {
        // Most of these operations mix in the destination, so each case starts from a fresh blue
        // image.
        QImage img(20, 10, QImage::Format_RGB32);
        img.fill(QColor(0, 0, 255));
        {
            plat::DC dc(&img);
            EXPECT_TRUE(dc.BitBlt(10, 2, 8, 4, *mem, 0, 0, c.op));
        }
        // Source x 1 lands on 11 and source x 6 on 16, one in each half. The blit covers 10 to 17,
        // so 9 and 18 must stay blue.
        EXPECT_EQ(At(img, 11, 3), c.left) << static_cast<int>(c.op);
        EXPECT_EQ(At(img, 16, 3), c.right) << static_cast<int>(c.op);
        EXPECT_EQ(At(img, 9, 3), kBlue) << static_cast<int>(c.op);
        EXPECT_EQ(At(img, 18, 3), kBlue) << static_cast<int>(c.op);
    }

    // A bitmap can be in one memory DC only; once given back it can go to another.
    auto other = plat::DC::CreateCompatible(nullptr);
    // bmp is still selected in mem, so this attempt yields an empty bitmap.
    EXPECT_FALSE(other->SelectObject(bmp));
    mem->SelectObject(first);
    EXPECT_TRUE(other->SelectObject(bmp).IsStock());
    // The pixels belong to the bitmap, not the DC: the red drawn through mem is found again
    // through the other DC.
    EXPECT_EQ(other->GetPixel({1, 1}), kRed);
}

TEST(Drawing, MonochromeSourceTakesTextAndBackgroundColours) {
    const std::array<std::uint8_t, 2> bits = {0x0F, 0}; // 4 black, 4 white
    const plat::Bitmap mono = plat::Bitmap::FromMonoBits(8, 1, bits);
    auto mem = plat::DC::CreateCompatible(nullptr);
    mem->SelectObject(mono);
    QImage img = White(10, 2);
    {
        plat::DC dc(&img);
        // A monochrome source brings no colours of its own. Its 0 bits take the destination's text
        // colour and its 1 bits the background colour, so 0x0F becomes four red pixels and four
        // blue ones.
        dc.SetTextColor(kRed);
        dc.SetBkColor(kBlue);
        dc.BitBlt(0, 0, 8, 1, *mem, 0, 0, plat::RasterOp::SrcCopy);
    }
    EXPECT_EQ(Row(img, 0, 0, 8, kRed), "####....");
    EXPECT_EQ(Row(img, 0, 0, 8, kBlue), "....####");
}

TEST(Drawing, PatBltAndStretchBlt) {
    QImage img = White(20, 10);
    {
        plat::DC dc(&img);
        dc.FillRect({0, 0, 20, 10}, plat::Brush::Solid(kRed));
        // PatInvert and PatCopy below use this selected brush; Blackness does not need it.
        dc.SelectObject(plat::Brush::Solid(plat::colors::kWhite));
        EXPECT_TRUE(dc.PatBlt({0, 0, 4, 4}, plat::RasterOp::PatInvert)); // red xor white
        EXPECT_TRUE(dc.PatBlt({4, 0, 8, 4}, plat::RasterOp::Blackness));
        EXPECT_TRUE(dc.PatBlt({8, 0, 12, 4}, plat::RasterOp::PatCopy));
        // PatBlt has no source DC, so an operation that reads one is refused.
        EXPECT_FALSE(dc.PatBlt({0, 0, 1, 1}, plat::RasterOp::SrcCopy)); // needs a source

        // A 2 x 1 source doubled onto 4 x 2.
        const std::array<std::uint8_t, 2> bits = {0x40, 0}; // black, white
        auto mem = plat::DC::CreateCompatible(&dc);
        mem->SelectObject(plat::Bitmap::FromMonoBits(2, 1, bits));
        // Each source pixel becomes a 2 x 2 block: black at x 12 and 13, white at 14 and 15, on
        // rows 4 and 5. The DC's text and background colours are still black and white.
        EXPECT_TRUE(dc.StretchBlt({12, 4, 16, 6}, *mem, {0, 0, 2, 1}, plat::RasterOp::SrcCopy));
    }
    EXPECT_EQ(At(img, 1, 1), (Rgb{0, 255, 255}));
    EXPECT_EQ(At(img, 5, 1), plat::colors::kBlack);
    EXPECT_EQ(At(img, 9, 1), plat::colors::kWhite);
    EXPECT_EQ(At(img, 13, 1), kRed);
    EXPECT_EQ(Row(img, 4, 12, 16), "##..");
    EXPECT_EQ(Row(img, 5, 12, 16), "##..");
    EXPECT_EQ(At(img, 14, 5), plat::colors::kWhite);
    EXPECT_EQ(At(img, 12, 6), kRed);
}
