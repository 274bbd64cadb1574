#pragma once
// A device context: where drawing goes (a window while it paints, a memory
// bitmap, a printer page) with its current pen, brush, font, colours and
// mapping mode. It wraps a QPainter; the drawing calls live beside it.

#include <memory>

class QPaintDevice;
class QPainter;

namespace plat {

class DC {
public:
    // Paints on the device for the DC's lifetime (a widget inside its paint
    // event, an image, a printer).
    explicit DC(QPaintDevice* device);
    ~DC();
    DC(const DC&) = delete;
    DC& operator=(const DC&) = delete;

    QPainter& Painter();

private:
    std::unique_ptr<QPainter> painter_;
};

using HDC = DC*;

}  // namespace plat
