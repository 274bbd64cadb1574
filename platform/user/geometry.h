#pragma once
// Points and rectangles are the drawing layer's value types; windows use the same.
#include "platform/gdi/gdi_types.h"
