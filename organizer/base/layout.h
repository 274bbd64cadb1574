#pragma once
// Where the main window's permanent children go for a client size, and the
// bounds that keep the card inside the window. Pixels throughout.

namespace qln {

// The control ids of the main window's permanent children.
inline constexpr int kCardEditId = 500; // CardEdit
inline constexpr int kPinWindowId = 410;
inline constexpr int kCalendarWindowId = 400;
inline constexpr int kTaskWindowId = 145;
inline constexpr int kReportWindowId = 200;
inline constexpr int kButtonBarId = 941;
inline constexpr int kIconStripId = 341;

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

struct DisplayMetrics {
    int lineHeight = 16; // height plus external leading of the system font
    int averageChar = 8; // average character width of the system font
    int frameWidth = 4;  // width of a thick window frame
    int iconStripWidth = 32;
};

struct CardSize {
    int width = 0;
    int height = 0;
    bool operator==(const CardSize&) const = default;
};

// 45 average characters by 10 lines: the size a stored 0 stands for.
CardSize DefaultCardSize(const DisplayMetrics& m);

// Resolves stored values: 0 selects the default.
CardSize CardSizeFromSettings(int width, int height, const DisplayMetrics& m);

// Keeps the card inside a client area W x H (not minimised): the upper bound
// first, so that on a tiny window the lower bound of 5 characters by 3 lines
// wins.
CardSize BoundCardSize(CardSize card, int clientWidth, int clientHeight, const DisplayMetrics& m);

struct MainLayout {
    int barHeight = 0;
    Rect iconStrip;
    Rect viewWindow; // calendar and task
    Rect reportWindow;
    Rect buttonBar;
    int cardLeft = 0, cardTop = 0;
    Rect cardEdit;
    Rect pin;
    int cardTextWidth = 0, cardTextHeight = 0;
};

MainLayout ComputeLayout(int clientWidth, int clientHeight, CardSize card, const DisplayMetrics& m);

// The rows of the index list a client height holds (at least 1).
int IndexListRows(int clientHeight, const DisplayMetrics& m);

// The first visible line of the index list when it is entered with
// `frontCard` at the front.
int IndexListFirstVisible(int frontCard, int cardCount, int rows);

} // namespace qln
