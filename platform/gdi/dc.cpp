#include "platform/gdi/dc.h"

#include <QPainter>

namespace plat {

DC::DC(QPaintDevice* device) : painter_(std::make_unique<QPainter>(device)) {}
DC::~DC() = default;

QPainter& DC::Painter() { return *painter_; }

}  // namespace plat
