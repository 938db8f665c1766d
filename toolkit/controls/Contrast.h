#pragma once

// Colours that can be told apart: the contrast ratio of two colours as the web
// content accessibility guidelines define it, and a colour moved until it has
// enough of it. Toolkit-internal.
#include <QColor>

namespace tk {

// From 1 (the same) to 21 (black against white).
double contrastRatio(const QColor& a, const QColor& b);

// The colour itself where it stands out from the ground by at least the ratio;
// else the same hue made darker (on a light ground) or lighter (on a dark
// one) until it does, or as far as it goes.
QColor standingOut(const QColor& colour, const QColor& ground, double ratio);

} // namespace tk
