#pragma once

// Pixels brought to sRGB, the colour space everything is drawn and written in.
#include <QImage>

namespace tk {

// The pixels with their numbers converted from the colour space the image
// carries to sRGB. Images with no colour space, an sRGB one, one that differs
// from sRGB only in deep shadows (sRGB's primaries under a plain 2.2 curve)
// or one that could not be made sense of (invalid) keep their numbers.
void convertToSRgb(QImage& image);

} // namespace tk
