/*
 * Builds a resource path from the bitmap number and decodes what it finds, or returns an empty
 * Bitmap.
 */
#include "platform/gdi/bitmap_resources.h"

#include "platform/kernel/resource_registry.h"
#include "platform/kernel/string_table.h"

#include <string>

namespace plat {

Bitmap LoadBitmap(int id) {
    auto bytes = FindEmbeddedFile(ResourceSet(), "bitmaps/" + std::to_string(id) + ".bmp");
    return bytes ? Bitmap::FromBmp(*bytes) : Bitmap{};
}

} // namespace plat
