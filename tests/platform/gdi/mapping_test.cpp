// Mapping modes: logical <-> device conversion, extents and origins, and
// drawing and measuring through them on a printer-like 300 dpi image.
#include "platform/gdi/dc.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using plat::MapMode;
using plat::Point;

QImage Device(int w, int h, int dpiX, int dpiY) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setDotsPerMeterX(qRound(dpiX / 0.0254));
    img.setDotsPerMeterY(qRound(dpiY / 0.0254));
    return img;
}

} // namespace

TEST(Mapping, FixedModesOnA300DpiDevice) {
    QImage img = Device(850, 1100, 300, 300);
    plat::DC dc(&img);
    EXPECT_EQ(dc.GetDeviceCaps(plat::DeviceCap::LogPixelsX), 300);
    EXPECT_EQ(dc.GetDeviceCaps(plat::DeviceCap::LogPixelsY), 300);
    EXPECT_EQ(dc.GetDeviceCaps(plat::DeviceCap::HorzRes), 850);
    EXPECT_EQ(dc.GetDeviceCaps(plat::DeviceCap::VertRes), 1100);
    EXPECT_EQ(dc.GetDeviceCaps(plat::DeviceCap::HorzSize), 72); // 850 / 300 inch = 71.97 mm

    struct Case {
        MapMode mode;
        Point logical;
        Point device;
    };
    const Case cases[] = {
        {MapMode::Text, {37, 41}, {37, 41}},
        {MapMode::LoEnglish, {100, -100}, {300, 300}}, // one inch, y up
        {MapMode::LoEnglish, {1, -1}, {3, 3}},
        {MapMode::LoEnglish, {250, -50}, {750, 150}},
        {MapMode::LoEnglish, {-10, 10}, {-30, -30}},
        {MapMode::HiEnglish, {1000, -500}, {300, 150}},
        {MapMode::HiEnglish, {5, -5}, {2, 2}}, // 1.5 rounds away from zero
        {MapMode::LoMetric, {254, -254}, {300, 300}},
        {MapMode::LoMetric, {100, -100}, {118, 118}}, // 1 cm = 118.1 pixels
        {MapMode::HiMetric, {2540, -1270}, {300, 150}},
        {MapMode::Twips, {1440, -720}, {300, 150}},
        {MapMode::Twips, {7, -7}, {1, 1}}, // 1.46
    };
    for (const Case& c : cases) {
        dc.SetMapMode(c.mode);
        EXPECT_EQ(dc.LPtoDP(c.logical), c.device) << static_cast<int>(c.mode);
    }

    dc.SetMapMode(MapMode::LoEnglish);
    EXPECT_EQ(dc.DPtoLP(Point{301, 301}), (Point{100, -100}));
    EXPECT_EQ(dc.DPtoLP(Point{2, 2}), (Point{1, -1})); // 0.67
    EXPECT_EQ(dc.LPtoDP(plat::Rect{0, 0, 100, -200}), (plat::Rect{0, 0, 300, 600}));
    EXPECT_FALSE(dc.SetWindowExt({10, 10})); // fixed modes keep their extents
    EXPECT_EQ(dc.GetWindowExt(), (plat::Size{100, 100}));

    // Origins move the page: logical (0, 0) at a quarter inch in.
    dc.SetViewportOrg({75, 75});
    EXPECT_EQ(dc.LPtoDP(Point{0, 0}), (Point{75, 75}));
    dc.SetWindowOrg({100, 0});
    EXPECT_EQ(dc.LPtoDP(Point{100, -100}), (Point{75, 375}));
    EXPECT_EQ(dc.DPtoLP(Point{75, 375}), (Point{100, -100}));
}

TEST(Mapping, AnisotropicAndIsotropicExtents) {
    // The report mapping: 1440 units an inch, y down.
    QImage img = Device(100, 100, 300, 150);
    plat::DC dc(&img);
    dc.SetMapMode(MapMode::Anisotropic);
    EXPECT_TRUE(dc.SetWindowExt({1440, 1440}));
    EXPECT_TRUE(dc.SetViewportExt({dc.GetDeviceCaps(plat::DeviceCap::LogPixelsX),
                                   dc.GetDeviceCaps(plat::DeviceCap::LogPixelsY)}));
    EXPECT_EQ(dc.LPtoDP(Point{1440, 1440}), (Point{300, 150}));
    EXPECT_EQ(dc.LPtoDP(Point{720, 96}), (Point{150, 10}));
    EXPECT_FALSE(dc.SetViewportExt({0, 5}));

    // Isotropic keeps one physical scale on both axes: asking for 3 x 3
    // pixels a unit on a device that is half as fine vertically gives 3 x 1.5.
    dc.SetMapMode(MapMode::Isotropic);
    dc.SetWindowExt({100, 100});
    dc.SetViewportExt({300, 300});
    EXPECT_EQ(dc.GetViewportExt(), (plat::Size{300, 150}));
    EXPECT_EQ(dc.LPtoDP(Point{100, 100}), (Point{300, 150}));
    // The axis that is already smaller keeps its extent, the other shrinks.
    dc.SetViewportExt({60, 300});
    EXPECT_EQ(dc.GetViewportExt(), (plat::Size{60, 30}));
    // A flipped axis keeps its sign.
    dc.SetViewportExt({300, -300});
    EXPECT_EQ(dc.LPtoDP(Point{10, 10}), (Point{30, -15}));
}

TEST(Mapping, DrawingAndTextInLogicalUnits) {
    QImage img = Device(700, 700, 300, 300);
    {
        plat::DC dc(&img);
        dc.SetMapMode(MapMode::LoEnglish);
        // One inch square starting one inch in.
        dc.FillRect({100, -100, 200, -200}, plat::GetStockBrush(plat::StockBrush::Black));

        plat::LogFont lf;
        lf.face = "Helv";
        lf.height = -30; // 0.3 inch = 90 pixels of character height
        dc.SelectObject(plat::Font::Create(lf));
        const plat::TextMetrics m = dc.GetTextMetrics();
        // Liberation Sans at 90 pixels: ascent 81, descent 19 (device), in 1/100 inch.
        EXPECT_EQ(m.ascent, 27);
        EXPECT_EQ(m.descent, 6);
        EXPECT_EQ(m.height, 33);
        // "Hello, World" = 11153 / 2048 em = 490 pixels = 163 logical units.
        EXPECT_EQ(dc.GetTextExtent("Hello, World"), (plat::Size{163, 33}));

        // A frame is one logical unit wide: three pixels.
        dc.FrameRect({0, -150, 30, -200}, plat::GetStockBrush(plat::StockBrush::Black));
        // A pen one logical unit wide is three pixels.
        dc.SelectObject(plat::Pen::Create(plat::PenStyle::Solid, 1, plat::colors::kBlack));
        dc.MoveTo({0, -210});
        dc.LineTo({200, -210});
    }
    EXPECT_EQ(img.pixel(300, 300), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(599, 599), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(299, 300), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(600, 599), qRgb(255, 255, 255));
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(img.pixel(x, 500), x < 3 ? qRgb(0, 0, 0) : qRgb(255, 255, 255)) << x;
    int darkRows = 0;
    for (int y = 620; y < 640; ++y)
        darkRows += img.pixel(100, y) == qRgb(0, 0, 0);
    EXPECT_EQ(darkRows, 3);
}

TEST(Mapping, MemoryDcTakesTheReferenceResolution) {
    QImage img = Device(10, 10, 300, 300);
    plat::DC printer(&img);
    auto mem = plat::DC::CreateCompatible(&printer);
    EXPECT_EQ(mem->GetDeviceCaps(plat::DeviceCap::LogPixelsY), 300);
    EXPECT_EQ(mem->GetDeviceCaps(plat::DeviceCap::NumColors), 2);
    mem->SelectObject(plat::CreateCompatibleBitmap(printer, 4, 4));
    EXPECT_EQ(mem->GetDeviceCaps(plat::DeviceCap::NumColors), 1 << 24);

    auto screen = plat::DC::CreateInformation(nullptr);
    EXPECT_EQ(screen->GetDeviceCaps(plat::DeviceCap::LogPixelsY), 96);
    EXPECT_GT(screen->GetDeviceCaps(plat::DeviceCap::NumColors), 2);
}

TEST(Mapping, ExtremeValuesClampInsteadOfOverflowing) {
    // Extents and font sizes can come from files; none of them may overflow.
    QImage img = Device(10, 10, 96, 96);
    plat::DC dc(&img);
    dc.SetMapMode(MapMode::Anisotropic);
    dc.SetWindowExt({1, 1});
    dc.SetViewportExt({INT32_MAX, INT32_MIN});
    EXPECT_EQ(dc.LPtoDP(Point{INT32_MAX, INT32_MAX}), (Point{INT32_MAX, INT32_MIN}));
    dc.SetWindowOrg({INT32_MIN, 0});
    EXPECT_EQ(dc.LPtoDP(Point{INT32_MAX, -1}).x, INT32_MAX);
    dc.SetMapMode(MapMode::Isotropic);
    dc.SetWindowExt({INT32_MAX, 1});
    dc.SetViewportExt({INT32_MAX, INT32_MAX});
    EXPECT_NE(dc.GetViewportExt().cx, 0);
    EXPECT_NE(dc.GetViewportExt().cy, 0);

    dc.SetMapMode(MapMode::Text);
    plat::LogFont lf;
    lf.face = "Helv";
    lf.height = -32768;
    lf.width = 32767;
    dc.SelectObject(plat::Font::Create(lf));
    EXPECT_EQ(dc.GetTextMetrics().height, dc.GetTextMetrics().ascent + dc.GetTextMetrics().descent);
    EXPECT_GT(dc.GetTextMetrics().height, 4096); // 4096 pixels of character height at most
    EXPECT_LT(dc.GetTextMetrics().height, 5000);
}
