#include "toolkit/pictures/ColourConversion.h"

#include <QColorSpace>

#include <cmath>

namespace tk {

namespace {
// sRGB itself, or sRGB's primaries with a plain 2.2 curve: what the gamma and
// chromaticity chunks of a PNG written by many tools say of an ordinary sRGB
// file, which keeps its numbers (the two curves part only in deep shadows).
bool meansSRgb(const QColorSpace& space) {
    return space == QColorSpace(QColorSpace::SRgb) ||
           (space.primaries() == QColorSpace::Primaries::SRgb &&
            space.transferFunction() == QColorSpace::TransferFunction::Gamma &&
            std::abs(space.gamma() - 2.2f) < 0.01f);
}
} // namespace

void convertToSRgb(QImage& image) {
    const QColorSpace colourSpace = image.colorSpace();
    if (colourSpace.isValid() && !meansSRgb(colourSpace))
        image.convertToColorSpace(QColorSpace::SRgb);
}

} // namespace tk
