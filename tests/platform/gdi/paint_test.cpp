// A window of a custom class paints through a DC on the widget inside its
// paint event, the way the organizer's own window classes do; the grab of the
// widget shows the expected pixels.
#include "platform/gdi/dc.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using plat::Rgb;

constexpr Rgb kDarkGray{128, 128, 128};

// A bar with a raised button and a centred caption, over a light gray
// background, with a black-framed white card below it.
class BarWidget : public QWidget {
public:
    BarWidget() { resize(160, 100); }
    plat::Rect captionBox{20, 10, 100, 34};
    plat::Size captionExtent;

protected:
    void paintEvent(QPaintEvent*) override {
        plat::DC dc(this);
        dc.FillRect({0, 0, width(), height()}, plat::GetStockBrush(plat::StockBrush::LtGray));

        // Raised button: white top and left edges, dark gray bottom and right.
        const plat::Rect& b = captionBox;
        dc.SelectObject(plat::GetStockPen(plat::StockPen::White));
        dc.MoveTo({b.left, b.bottom - 1});
        dc.LineTo({b.left, b.top});
        dc.LineTo({b.right - 1, b.top});
        const plat::Pen dark = plat::Pen::Create(plat::PenStyle::Solid, 0, kDarkGray);
        const plat::Pen old = dc.SelectObject(dark);
        dc.LineTo({b.right - 1, b.bottom - 1});
        dc.LineTo({b.left, b.bottom - 1});
        dc.SelectObject(old);

        plat::LogFont lf;
        lf.face = "Helv";
        lf.height = 13;
        lf.width = 5;
        const plat::Font font = plat::Font::Create(lf);
        dc.SelectObject(font);
        dc.SetBkMode(plat::BkMode::Transparent);
        plat::Rect textBox = b;
        dc.DrawText("&Note", textBox,
                    plat::DrawTextFormat::Center | plat::DrawTextFormat::VCenter |
                        plat::DrawTextFormat::SingleLine);
        captionExtent = dc.GetTextExtent("Note");

        // The card: black frame, white inside, its index text in black.
        dc.SelectObject(plat::GetStockPen(plat::StockPen::Black));
        dc.SelectObject(plat::GetStockBrush(plat::StockBrush::White));
        dc.Rectangle({10, 50, 150, 90});
        dc.TextOut(14, 52, "SMITH");
    }
};

Rgb At(const QImage& img, int x, int y) {
    const QRgb c = img.pixel(x, y);
    return {static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
            static_cast<std::uint8_t>(qBlue(c))};
}

int Count(const QImage& img, const plat::Rect& r, Rgb c) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += At(img, x, y) == c;
    return n;
}

} // namespace

TEST(Paint, CustomClassPaintsTextAndShapes) {
    BarWidget w;
    const QImage img = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(img.size(), QSize(160, 100));
    const plat::Rect& b = w.captionBox;

    EXPECT_EQ(At(img, 2, 2), plat::colors::kLightGray);
    EXPECT_EQ(At(img, 155, 45), plat::colors::kLightGray);
    // Button edges.
    EXPECT_EQ(At(img, b.left, b.top + 5), plat::colors::kWhite);
    EXPECT_EQ(At(img, b.left + 5, b.top), plat::colors::kWhite);
    EXPECT_EQ(At(img, b.right - 1, b.top + 5), kDarkGray);
    EXPECT_EQ(At(img, b.left + 5, b.bottom - 1), kDarkGray);
    EXPECT_EQ(At(img, b.right, b.top + 5), plat::colors::kLightGray);

    // The caption: black ink only in the centred cell of "Note", with the
    // underline of the N one pixel below the baseline.
    const int cellLeft = b.left + (b.Width() - w.captionExtent.cx) / 2;
    const int cellTop = b.top + (b.Height() - w.captionExtent.cy) / 2;
    const plat::Rect cell{cellLeft, cellTop, cellLeft + w.captionExtent.cx,
                          cellTop + w.captionExtent.cy};
    const int ink = Count(img, cell.Inflate(0, 2), plat::colors::kBlack);
    EXPECT_GT(ink, 20);
    EXPECT_EQ(Count(img, b, plat::colors::kBlack), ink);
    EXPECT_EQ(At(img, cellLeft + 2, cellTop + 11 + 1), plat::colors::kBlack); // ascent 11

    // The card: frame, white inside, text ink near its top-left corner.
    EXPECT_EQ(At(img, 10, 70), plat::colors::kBlack);
    EXPECT_EQ(At(img, 149, 70), plat::colors::kBlack);
    EXPECT_EQ(At(img, 80, 50), plat::colors::kBlack);
    EXPECT_EQ(At(img, 80, 89), plat::colors::kBlack);
    EXPECT_EQ(At(img, 80, 90), plat::colors::kLightGray);
    EXPECT_EQ(At(img, 80, 80), plat::colors::kWhite);
    EXPECT_GT(Count(img, {14, 52, 60, 66}, plat::colors::kBlack), 20);
    EXPECT_EQ(Count(img, {11, 67, 149, 89}, plat::colors::kBlack), 0);
}
