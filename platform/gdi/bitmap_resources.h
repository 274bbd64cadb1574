#pragma once
// Bitmaps carried as resources: "bitmaps/<id>.bmp" of the program's resource set.

#include "platform/gdi/objects.h"

namespace plat {

// The bitmap resource `id`; an empty bitmap when there is none or it cannot be read.
Bitmap LoadBitmap(int id);

} // namespace plat
