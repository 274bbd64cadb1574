// The drawing objects handed to Qt widgets: control fonts and background brushes.
#include "platform/gdi/dc.h"
#include "platform/gdi/qt_bridge.h"

#include <QFontInfo>
#include <QPainter>
#include <array>
#include <gtest/gtest.h>

TEST(QtBridge, ControlFontsAreTheFacesTheDcDrawsWith) {
    plat::LogFont lf;
    lf.face = "Helv";
    lf.height = -13;
    lf.weight = plat::fontweight::kBold;
    const QFont bold = plat::ToQFont(plat::Font::Create(lf));
    EXPECT_EQ(QFontInfo(bold).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(bold.pixelSize(), 13);
    EXPECT_TRUE(QFontInfo(bold).bold());

    lf.face = "Tms Rmn";
    lf.height = 16; // cell height 16: character height 14
    lf.weight = plat::fontweight::kNormal;
    const QFont serif = plat::ToQFont(plat::Font::Create(lf));
    EXPECT_EQ(QFontInfo(serif).family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(serif.pixelSize(), 14);

    // The stock system font scales with the device: 16 pixels of cell at 96 dpi.
    EXPECT_EQ(plat::ToQFont(plat::Font()).pixelSize(), 14);
    EXPECT_EQ(plat::ToQFont(plat::GetStockFont(plat::StockFont::System), 192).pixelSize(), 29);
}

TEST(QtBridge, BrushesPaintAsInADc) {
    EXPECT_EQ(plat::ToQBrush(plat::Brush::Solid({1, 2, 3})).color(), QColor(1, 2, 3));
    EXPECT_EQ(plat::ToQBrush(plat::GetStockBrush(plat::StockBrush::Null)).style(), Qt::NoBrush);
    EXPECT_EQ(plat::ToQBrush(plat::Brush::Hatched(plat::HatchStyle::Cross, {0, 0, 0})).style(),
              Qt::CrossPattern);

    const std::array<std::uint8_t, 2> bits = {0x40, 0}; // a black pixel, then a white one
    const plat::Brush pattern = plat::Brush::Pattern(plat::Bitmap::FromMonoBits(2, 1, bits));
    const QBrush q = plat::ToQBrush(pattern, {255, 0, 0}, {0, 0, 255});
    const QImage tile = q.textureImage();
    ASSERT_EQ(tile.size(), QSize(2, 1));
    EXPECT_EQ(tile.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(tile.pixel(1, 0), qRgb(0, 0, 255));
    EXPECT_EQ(plat::FromQColor(plat::ToQColor({7, 8, 9})), (plat::Rgb{7, 8, 9}));
}
