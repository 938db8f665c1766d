#pragma once

// Pixels of more than 8 bits a sample, as decoders of newer formats give them.
#include <QImage>

#include <cstdint>

namespace tk {

// How the samples encode light.
enum class ToneCurve {
    // As the colour space says, with white at the largest sample.
    ordinary,
    // High dynamic range: absolute light up to 10000 cd/m² (PQ).
    perceptualQuantizer,
    // High dynamic range: light relative to a display's peak of 1000 cd/m² (HLG).
    hybridLogGamma,
};

// Interleaved little-endian 16-bit samples (3 a pixel, or 4 with alpha) that
// use the lower bits as 16-bit pixels. Samples on a high dynamic range curve
// come out as linear light relative to diffuse white (203 cd/m²), with the
// highlights above it rolled off softly into white; the caller gives the
// image its primaries with a linear curve.
QImage deepPixels(const std::uint8_t* samples, int width, int height, int stride, int channels, int bits,
                  ToneCurve curve);

} // namespace tk
