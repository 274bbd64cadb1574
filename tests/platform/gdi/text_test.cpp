// Fonts by logical description, their faces and metrics, and text drawn
// through a DC: backgrounds, alignment, wrapping, clipping, prefixes, tabs.
#include "platform/gdi/dc.h"
#include "platform/kernel/profile.h"
#include "platform/testing/temp_prefix.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using plat::DrawTextFormat;
using plat::Rgb;

constexpr Rgb kBlue{0, 0, 255};

// A negative height asks for a character height, a positive one for a cell height that includes
// the internal leading. Width 0 keeps the natural proportions of the face, and the pitch and
// family bits matter when the name cannot be found.
plat::Font MakeFont(const char* face, int height, int width = 0, int weight = 400,
                    std::uint8_t pitchfamily = 0) {
    plat::LogFont lf;
    lf.face = face;
    lf.height = height;
    lf.width = width;
    lf.weight = weight;
    lf.pitchAndFamily = pitchfamily;
    return plat::Font::Create(lf);
}

// Ignores alpha, so the result compares directly with the Rgb constants.
Rgb At(const QImage& img, int x, int y) {
    const QRgb c = img.pixel(x, y);
    return {static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
            static_cast<std::uint8_t>(qBlue(c))};
}

// The bounding box of the pixels of one colour, as a Rect (empty when none).
plat::Rect Ink(const QImage& img, Rgb ink = plat::colors::kBlack) {
    // Starts inside out, with left and top at the far edges and right and bottom at 0, so the
    // first matching pixel sets all four sides.
    plat::Rect r{img.width(), img.height(), 0, 0};
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (At(img, x, y) == ink) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                // Right and bottom are exclusive, hence the + 1: a single pixel at (3, 4) gives
                // {3, 4, 4, 5}. The match is exact, so pixels blended between two colours do not
                // widen the box.
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    // Without a match the rectangle is still inside out. It is replaced by a plain empty one so
    // that callers see no odd coordinates.
    return r.IsEmpty() ? plat::Rect{} : r;
}

// A new QImage has undefined contents, so it must be filled before pixels are compared.
QImage Filled(int w, int h, QColor c = Qt::white) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

} // namespace

// Liberation Sans has the Windows ascent 1854 and descent 434 in 2048 units
// (the same as its hhea ascender and descender), a line gap of 67, and the
// advance widths of the classic Helvetica-style sans face: "Hello, World" is
// 11153 units wide and the weighted average character 904.
TEST(Text, HelvIsLiberationSansWithItsMetrics) {
    struct Case {
        int height; // logical font height
        // In each row the cell is ascent plus descent, and the internal leading is the cell less
        // the character height: 12 + 3 = 15 and 15 - 13 = 2 for the first. Its widths are scaled
        // from font units: 904 * 13 / 2048 = 5.74 gives 6, and 11153 * 13 / 2048 = 70.8 gives 71.
        int cell, ascent, descent, internal, external, average, extent;
    };
    // The line gap of 67 units shows from 16 pixels of character height on.
    const Case cases[] = {
        {-13, 15, 12, 3, 2, 0, 6, 71}, // character height 13
        {-16, 17, 14, 3, 1, 1, 7, 87}, // character height 16
        {13, 13, 11, 2, 1, 0, 5, 65},  // cell height 13: character height 12
        {16, 16, 13, 3, 2, 0, 6, 76},  // cell height 16: character height 14
        {-40, 44, 36, 8, 4, 1, 18, 218},
    };
    QImage img = Filled(10, 10);
    plat::DC dc(&img);
    for (const Case& c : cases) {
        dc.SelectObject(MakeFont("Helv", c.height));
        EXPECT_EQ(dc.GetTextFace(), "Liberation Sans");
        // The font selected at the end of the first round is the one measured in the second, so a
        // new object with the same description must give the same numbers.
        for (int round = 0; round < 2; ++round) { // the same numbers each time
            const plat::TextMetrics m = dc.GetTextMetrics();
            EXPECT_EQ(m.height, c.cell) << c.height;
            EXPECT_EQ(m.ascent, c.ascent) << c.height;
            EXPECT_EQ(m.descent, c.descent) << c.height;
            EXPECT_EQ(m.internalLeading, c.internal) << c.height;
            EXPECT_EQ(m.externalLeading, c.external) << c.height;
            EXPECT_EQ(m.aveCharWidth, c.average) << c.height;
            EXPECT_EQ(dc.GetTextExtent("Hello, World"), (plat::Size{c.extent, c.cell})) << c.height;
            dc.SelectObject(MakeFont("helv", c.height)); // a fresh font, any letter case
        }
    }
    // The painter really draws with that face.
    dc.TextOut(0, 0, "x");
    // QFontInfo reports the face Qt matched, not the one asked for, so a silent fallback would
    // show here. The TextOut before it makes sure the painter has been used for text.
    EXPECT_EQ(QFontInfo(dc.Painter().font()).family(), QStringLiteral("Liberation Sans"));
}

// The substitute table is searched without regard to case, and a name that is not in it comes back
// unchanged, as Arial does.
TEST(Text, FacesThroughSubstitutesAndFallbacks) {
    EXPECT_EQ(plat::FontSubstitute("Helv"), "Liberation Sans");
    EXPECT_EQ(plat::FontSubstitute("TMS RMN"), "Liberation Serif");
    EXPECT_EQ(plat::FontSubstitute("courier"), "Liberation Mono");
    EXPECT_EQ(plat::FontSubstitute("Arial"), "Arial");

    QImage img = Filled(10, 10);
    plat::DC dc(&img);
    struct Case {
        const char* face;
        std::uint8_t pitchfamily;
        const char* used;
    };
    using namespace plat::pitchfamily;
    const Case cases[] = {
        {"Tms Rmn", kVariablePitch | kRoman, "Liberation Serif"},
        {"Courier", kFixedPitch | kModern, "Liberation Mono"},
        {"Roman", kVariablePitch | kRoman, "Liberation Serif"}, // no such face: by family
        {"No Such Face", kFixedPitch, "Liberation Mono"},
        {"No Such Face", kSwiss, "Liberation Sans"},
        {"", 0, "Liberation Sans"},
    };
    // The rows go from names the table knows to names nobody has. For the latter the pitch and
    // family bits decide, and an empty name with no bits ends at the sans face.
    for (const Case& c : cases) {
        dc.SelectObject(MakeFont(c.face, -13, 0, 400, c.pitchfamily));
        EXPECT_EQ(dc.GetTextFace(), c.used) << c.face;
    }
    dc.SelectObject(MakeFont("Courier", -13));
    // Narrow and wide letters taking the same width proves a fixed pitch in the measured text, not
    // just in the face name.
    EXPECT_EQ(dc.GetTextExtent("iiii").cx, dc.GetTextExtent("WWWW").cx);
    const plat::TextMetrics m = dc.GetTextMetrics();
    EXPECT_EQ(m.aveCharWidth, m.maxCharWidth);
    EXPECT_EQ(m.pitchAndFamily & 1, 0); // fixed pitch reads as a clear low bit

    dc.SelectObject(plat::GetStockFont(plat::StockFont::System));
    EXPECT_EQ(dc.GetTextMetrics().height, 16);
}

TEST(Text, SubstitutesComeFromWinIni) {
    // Stands for the whole test, so the profile writes below change this prefix's settings.
    plat::testing::TempPrefix prefix;
    EXPECT_EQ(plat::FontSubstitute("Helv"), "Liberation Sans"); // the fresh prefix's table
    ASSERT_TRUE(plat::WriteProfileString("FontSubstitutes", "Helv", "Liberation Serif"));
    ASSERT_TRUE(plat::WriteProfileString("FontSubstitutes", "Script", "liberation mono"));
    // The rewritten entry counts at the very next call, and the key is found in another letter
    // case.
    EXPECT_EQ(plat::FontSubstitute("HELV"), "Liberation Serif");

    QImage img = Filled(10, 10);
    plat::DC dc(&img);
    dc.SelectObject(MakeFont("Helv", -13));
    EXPECT_EQ(dc.GetTextFace(), "Liberation Serif");
    dc.SelectObject(MakeFont("Script", -13));
    EXPECT_EQ(dc.GetTextFace(), "Liberation Mono"); // the installed spelling

    // Without the section, an unknown face falls back by its family.
    ASSERT_TRUE(plat::DeleteProfileSection("FontSubstitutes"));
    // Both names now have to be resolved by family. Helv was mapped to the serif face above, so
    // getting the sans face for it shows that the deleted entry is not remembered.
    dc.SelectObject(MakeFont("Tms Rmn", -13, 0, 400, plat::pitchfamily::kRoman));
    EXPECT_EQ(dc.GetTextFace(), "Liberation Serif");
    dc.SelectObject(MakeFont("Helv", -13, 0, 400, plat::pitchfamily::kSwiss));
    EXPECT_EQ(dc.GetTextFace(), "Liberation Sans");
}

TEST(Text, WidthNarrowsOrWidensTheFace) {
    QImage img = Filled(10, 10);
    plat::DC dc(&img);
    dc.SelectObject(MakeFont("Helv", -13));
    // Width 0 gives the natural extent, 71 pixels at this height, as the base for the comparison
    // below.
    const int natural = dc.GetTextExtent("Hello, World").cx;
    dc.SelectObject(MakeFont("Helv", -13, 9));
    EXPECT_EQ(dc.GetTextMetrics().aveCharWidth, 9);
    // A requested width stretches the face sideways only; the cell height stays that of the
    // natural font.
    EXPECT_EQ(dc.GetTextMetrics().height, 15);
    // 5.74 is the unrounded natural average, 904 * 13 / 2048. The expected width is about 71 * 9 /
    // 5.74 = 111; dividing by the rounded 6 would give 106.5 and miss the tolerance.
    EXPECT_NEAR(dc.GetTextExtent("Hello, World").cx, natural * 9 / 5.74, 3);
}

TEST(Text, OpaqueModeFillsTheCellTransparentKeepsTheBackground) {
    for (plat::BkMode mode : {plat::BkMode::Opaque, plat::BkMode::Transparent}) {
        // Blue is neither the text colour nor the background colour, so a blue pixel is one that
        // nothing was drawn on.
        QImage img = Filled(80, 30, QColor(0, 0, 255));
        plat::Size extent;
        {
            plat::DC dc(&img);
            dc.SelectObject(MakeFont("Helv", -13));
            dc.SetBkMode(mode);
            dc.SetBkColor(plat::colors::kWhite);
            dc.SetTextColor(plat::colors::kBlack);
            dc.TextOut(10, 5, "Hi there");
            extent = dc.GetTextExtent("Hi there");
        }
        // With the default alignment the point given to TextOut is the top-left corner of the
        // cell, and the extent gives its size.
        const plat::Rect cell{10, 5, 10 + extent.cx, 5 + extent.cy};
        const plat::Rect ink = Ink(img);
        ASSERT_FALSE(ink.IsEmpty());
        // The intersection equals the ink itself just when no part of the ink sticks out.
        EXPECT_EQ(ink.Intersect(cell), ink); // all ink inside the cell
        int blueInCell = 0;
        int whiteInCell = 0;
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x) {
                blueInCell += At(img, x, y) == kBlue;
                whiteInCell += At(img, x, y) == plat::colors::kWhite;
            }
        if (mode == plat::BkMode::Opaque) {
            EXPECT_EQ(blueInCell, 0);
            EXPECT_GT(whiteInCell, 0);
        } else {
            // The white background colour is set in both modes, so finding none here shows that
            // Transparent ignores it.
            EXPECT_EQ(whiteInCell, 0);
            EXPECT_GT(blueInCell, 0);
        }
        // The right edge is exclusive, so this is the first pixel past the cell, and the next
        // check takes the last one before it.
        EXPECT_EQ(At(img, cell.right, cell.top), kBlue);
        EXPECT_EQ(At(img, cell.left - 1, cell.top), kBlue);
    }
}

TEST(Text, DrawTextAlignsInsideTheRectangle) {
    struct Case {
        DrawTextFormat format;
        // Where the ink must lie: -1 at the start, 0 centred, 1 at the end.
        int horizontal, vertical;
    };
    using F = DrawTextFormat;
    const Case cases[] = {
        {F::SingleLine, -1, -1},
        {F::SingleLine | F::Center | F::VCenter, 0, 0},
        {F::SingleLine | F::Right | F::Bottom, 1, 1},
        {F::Center, 0, -1},
    };
    const plat::Rect box{10, 10, 190, 70};
    for (const Case& c : cases) {
        QImage img = Filled(200, 80);
        plat::Size extent;
        {
            plat::DC dc(&img);
            dc.SelectObject(MakeFont("Helv", -13));
            dc.SetBkMode(plat::BkMode::Transparent);
            plat::Rect r = box;
            const int h = dc.DrawText("Quillon", r, c.format);
            // The result is the height of the one line, wherever the format places it in the box.
            EXPECT_EQ(h, dc.GetTextMetrics().height);
            EXPECT_EQ(r, box); // untouched without CalcRect
            extent = dc.GetTextExtent("Quillon");
        }
        const plat::Rect ink = Ink(img);
        ASSERT_FALSE(ink.IsEmpty());
        const int slack = 3; // side bearings
        const int cx = (ink.left + ink.right) / 2;
        // Despite the name this is a distance from the wanted place, so 0 is ideal: from the left
        // edge, from the middle of the box at x = 100, or from the right edge.
        const int expectedX = c.horizontal < 0    ? ink.left - box.left
                              : c.horizontal == 0 ? cx - (box.left + box.right) / 2
                                                  : ink.right - box.right;
        EXPECT_NEAR(expectedX, 0, slack);
        // With a 15-pixel cell in the 60-pixel box the top is 10, 10 + 22 = 32 or 70 - 15 = 55.
        // The division drops the half pixel.
        const int cellTop = c.vertical < 0    ? box.top
                            : c.vertical == 0 ? box.top + (box.Height() - extent.cy) / 2
                                              : box.bottom - extent.cy;
        // The ink does not fill the cell's height, so it is checked to lie between the cell's top
        // and bottom rather than to touch them.
        EXPECT_GE(ink.top, cellTop);
        EXPECT_LE(ink.bottom, cellTop + extent.cy);
    }
}

TEST(Text, CalcRectWrapsWordsAndMeasures) {
    QImage img = Filled(10, 10);
    plat::DC dc(&img);
    dc.SelectObject(MakeFont("Helv", -13));
    const int line = dc.GetTextMetrics().height;
    const int widest = dc.GetTextExtent("three four").cx;

    // Two pixels wider than the widest expected line, which leaves no room for another word. The
    // origin of 5 shows that the results are counted from the rectangle's corner, not from 0.
    plat::Rect r{5, 5, 5 + widest + 2, 100};
    const int h = dc.DrawText("one two three four five", r,
                              DrawTextFormat::WordBreak | DrawTextFormat::CalcRect);
    // "one two" / "three four" / "five"
    EXPECT_EQ(h, 3 * line);
    EXPECT_EQ(r.bottom, 5 + 3 * line);
    // The right edge shrinks to the widest line, giving up the 2 spare pixels.
    EXPECT_EQ(r.right, 5 + widest);

    // A word wider than the box is not split; line breaks count without WordBreak.
    r = {0, 0, 10, 0};
    EXPECT_EQ(dc.DrawText("extraordinary", r, DrawTextFormat::WordBreak | DrawTextFormat::CalcRect),
              line);
    // The width can grow as well: the box of 10 is widened to hold the unbroken word.
    EXPECT_EQ(r.right, dc.GetTextExtent("extraordinary").cx);
    r = {0, 0, 10, 0};
    // "\r\n" counts as one break and a lone "\n" as another, which makes three lines.
    EXPECT_EQ(dc.DrawText("a\r\nb\nc", r, DrawTextFormat::CalcRect), 3 * line);
    r = {0, 0, 10, 0};
    // SingleLine takes away the effect of the line break, so the height is that of one line.
    EXPECT_EQ(dc.DrawText("a\r\nb", r, DrawTextFormat::CalcRect | DrawTextFormat::SingleLine),
              line);

    // '&' marks a character unless NoPrefix; "&&" is one '&'.
    r = {};
    dc.DrawText("&File", r, DrawTextFormat::CalcRect);
    // The marker takes up no width, so the result is that of the bare word.
    EXPECT_EQ(r.right, dc.GetTextExtent("File").cx);
    r = {};
    dc.DrawText("&File", r, DrawTextFormat::CalcRect | DrawTextFormat::NoPrefix);
    EXPECT_EQ(r.right, dc.GetTextExtent("&File").cx);
    r = {};
    dc.DrawText("A&&B", r, DrawTextFormat::CalcRect);
    EXPECT_EQ(r.right, dc.GetTextExtent("A&B").cx);

    // Tabs stop every eight average characters.
    const int stop = 8 * dc.GetTextMetrics().aveCharWidth;
    r = {};
    dc.DrawText("ab\tc", r, DrawTextFormat::CalcRect | DrawTextFormat::ExpandTabs);
    // The average width is 6 here, so the first stop is at 48. "ab" ends before it, and "c" starts
    // at the stop however wide "ab" is.
    EXPECT_EQ(r.right, stop + dc.GetTextExtent("c").cx);
}

// The part after a tab is drawn at the tab stop, where the measured width puts it.
TEST(Text, TabbedTextIsDrawnAtItsStops) {
    QImage img = Filled(300, 30);
    plat::DC dc(&img);
    dc.SelectObject(MakeFont("Helv", -13));
    const int stop = 8 * dc.GetTextMetrics().aveCharWidth;
    plat::Rect r{0, 0, 300, 30};
    // A leading tab moves straight to the first stop, so any ink left of it would mean the tab was
    // drawn as a character or skipped.
    dc.DrawText("\tI", r, DrawTextFormat::ExpandTabs | DrawTextFormat::SingleLine);
    const plat::Rect ink = Ink(img);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_GE(ink.left, stop);
    EXPECT_LE(ink.right, stop + dc.GetTextExtent("I").cx + 1);
}

TEST(Text, ClippingAndPrefixUnderline) {
    // Draws the same text in a box 20 pixels wide, so the images differ by the format alone.
    auto draw = [](DrawTextFormat format) {
        QImage img = Filled(200, 40);
        plat::DC dc(&img);
        dc.SelectObject(MakeFont("Helv", -13));
        plat::Rect r{10, 10, 30, 30};
        dc.DrawText("Wide text here", r, format);
        return img;
    };
    const plat::Rect clipped = Ink(draw(DrawTextFormat::SingleLine));
    EXPECT_LE(clipped.right, 30);
    // Passing x = 60 shows that the text really is much longer than the box, so the limit of 30
    // above comes from clipping.
    EXPECT_GT(Ink(draw(DrawTextFormat::SingleLine | DrawTextFormat::NoClip)).right, 60);

    QImage img = Filled(100, 40);
    int baseline = 0;
    int widthF = 0;
    {
        plat::DC dc(&img);
        dc.SelectObject(MakeFont("Helv", -13));
        plat::Rect r{10, 10, 100, 40};
        // No letter of "File" goes below the baseline, so ink found there belongs to the
        // underline.
        dc.DrawText("&File", r, DrawTextFormat::SingleLine);
        // The text starts at the top of the box, so the baseline is 10 + 12 = 22 and the underline
        // is expected in row 23.
        baseline = 10 + dc.GetTextMetrics().ascent;
        widthF = dc.GetTextExtent("F").cx;
    }
    // A one-pixel line under the F only, just below the baseline.
    for (int x = 10; x < 10 + widthF; ++x)
        EXPECT_EQ(At(img, x, baseline + 1), plat::colors::kBlack) << x;
    // Two pixels past the F the row must be blank again, so the line does not run on under the
    // rest of the word.
    EXPECT_EQ(At(img, 10 + widthF + 2, baseline + 1), plat::colors::kWhite);
}

TEST(Text, ExtTextOutFillsAndClipsToItsRectangle) {
    QImage img = Filled(120, 30, QColor(0, 0, 255));
    {
        plat::DC dc(&img);
        dc.SelectObject(MakeFont("Helv", -13));
        dc.SetBkMode(plat::BkMode::Transparent); // Opaque fills whatever the mode
        dc.SetBkColor(Rgb{255, 255, 128});
        // The text starts at (12, 7), inside the rectangle, and is too long for it, so filling and
        // clipping can both be seen.
        const plat::Rect r{10, 5, 40, 25};
        dc.ExtTextOut(12, 7, plat::TextOutOptions::Opaque | plat::TextOutOptions::Clipped, &r,
                      "Clipped words");
    }
    // This corner lies outside the text cell, so its colour comes from filling the rectangle, not
    // from the background of the text.
    EXPECT_EQ(At(img, 10, 5), (Rgb{255, 255, 128}));
    EXPECT_EQ(At(img, 39, 24), (Rgb{255, 255, 128}));
    // One pixel beyond the exclusive right edge, where neither the fill nor the text may reach.
    EXPECT_EQ(At(img, 40, 24), kBlue);
    const plat::Rect ink = Ink(img);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 40);
}

TEST(Text, AlignmentOfTextOut) {
    QImage img = Filled(200, 60);
    plat::Size extent;
    int ascent = 0;
    {
        plat::DC dc(&img);
        dc.SelectObject(MakeFont("Helv", -13));
        dc.SetBkColor(Rgb{255, 0, 0}); // opaque cells in red show where the text went
        // The point given to TextOut is now the right end of the baseline instead of the top-left
        // corner of the cell.
        dc.SetTextAlign(plat::TextAlign::Right | plat::TextAlign::Baseline);
        dc.TextOut(150, 40, "Right");
        extent = dc.GetTextExtent("Right");
        ascent = dc.GetTextMetrics().ascent;
    }
    // Searches for the red background instead of the black letters, which gives the whole cell
    // rather than the outline of the glyphs.
    const plat::Rect cell = Ink(img, Rgb{255, 0, 0});
    EXPECT_EQ(cell.right, 150);
    // The baseline is at y = 40 and the ascent is 12, so the cell must begin at row 28.
    EXPECT_EQ(cell.top, 40 - ascent);
    EXPECT_LE(cell.Width(), extent.cx);
    EXPECT_GE(cell.Width(), extent.cx - 2);
}

TEST(Text, FacesToChooseFrom) {
    QImage img(10, 10, QImage::Format_RGB32);
    // Set before the DC is made on the image, so that its twips are converted at this resolution.
    img.setDotsPerMeterX(11811); // 300 dpi
    img.setDotsPerMeterY(11811);
    plat::DC dc(&img);
    dc.SetMapMode(plat::MapMode::Twips);
    const std::vector<plat::FontFace> faces = plat::EnumFontFaces(dc);
    // ASSERT, because the checks below index three elements and would read past the end of a
    // shorter list.
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_EQ(faces[0].description.face, "Liberation Mono");
    EXPECT_EQ(faces[1].description.face, "Liberation Sans");
    EXPECT_EQ(faces[2].description.face, "Liberation Serif");
    for (const plat::FontFace& f : faces) {
        EXPECT_TRUE(f.scalable);
        // 12 points = 240 twips of character height (50 pixels at 300 dpi).
        EXPECT_EQ(f.description.height, -240);
        // Cell height less internal leading is the character height. One pixel at 300 dpi is 1440
        // / 300 = 4.8 twips, so the tolerance of 5 allows for rounding to a whole pixel.
        EXPECT_NEAR(f.metrics.height - f.metrics.internalLeading, 240, 5);
        // A listed description must work as it stands: selecting a font made from it gives back
        // the same face and the same height as the list promised.
        dc.SelectObject(plat::Font::Create(f.description));
        EXPECT_EQ(dc.GetTextFace(), f.description.face);
        EXPECT_EQ(dc.GetTextMetrics().height, f.metrics.height);
    }
}
