/*
 * Converts each sRGB channel to linear light, weights the channels into a relative luminance, and
 * divides the lighter luminance by the darker, each offset by 0.05. standingOut then walks a
 * colour's HSL lightness one step at a time, measuring the ratio again after each step.
 */
#include "toolkit/controls/Contrast.h"

#include <cmath>

namespace tk {

namespace {
// A channel of 0.5 gives about 0.214.
double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}
} // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // Black against white gives (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor standingOut(const QColor& colour, const QColor& ground, double ratio) {
    const bool darker = luminance(ground) > 0.18; // where black stands out more than white
    const QColor hsl = colour.toHsl();
    QColor moved = colour;
    for (int lightness = hsl.lightness(); lightness >= 0 && lightness <= 255 && contrastRatio(moved, ground) < ratio;
         lightness += darker ? -1 : 1)
        // Measured as the 8 bits a channel is painted with.
        moved = QColor(QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness, hsl.alpha()).rgba());
    return moved;
}

} // namespace tk
