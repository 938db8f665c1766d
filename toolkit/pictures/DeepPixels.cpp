#include "toolkit/pictures/DeepPixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace tk {

namespace {

// The light of diffuse white, in cd/m², where the high dynamic range curves
// meet ordinary pictures.
constexpr double diffuseWhite = 203.0;
// Linear light above this is rolled off, reaching white only in the limit.
constexpr double shoulder = 0.75;

double rolledOff(double light) {
    if (light <= shoulder)
        return std::max(light, 0.0);
    return shoulder + (1.0 - shoulder) * (1.0 - std::exp(-(light - shoulder) / (1.0 - shoulder)));
}

// The light, in cd/m², of a PQ signal from 0 to 1.
double perceptualQuantizer(double signal) {
    constexpr double m1 = 2610.0 / 16384, m2 = 2523.0 / 4096 * 128;
    constexpr double c1 = 3424.0 / 4096, c2 = 2413.0 / 4096 * 32, c3 = 2392.0 / 4096 * 32;
    const double p = std::pow(signal, 1.0 / m2);
    return 10000.0 * std::pow(std::max(p - c1, 0.0) / (c2 - c3 * p), 1.0 / m1);
}

// The scene light, from 0 to 1, of an HLG signal from 0 to 1.
double hybridLogGamma(double signal) {
    constexpr double a = 0.17883277, b = 0.28466892, c = 0.55991073;
    return signal <= 0.5 ? signal * signal / 3.0 : (std::exp((signal - c) / a) + b) / 12.0;
}

// The value of each possible sample, from 0 to 1 (as light for the high dynamic range curves).
std::vector<double> sampleValues(int bits, ToneCurve curve) {
    const int count = 1 << bits;
    std::vector<double> values(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double signal = double(i) / (count - 1);
        switch (curve) {
        case ToneCurve::ordinary:
            values[std::size_t(i)] = signal;
            break;
        case ToneCurve::perceptualQuantizer:
            values[std::size_t(i)] = perceptualQuantizer(signal) / diffuseWhite;
            break;
        case ToneCurve::hybridLogGamma:
            values[std::size_t(i)] = hybridLogGamma(signal);
            break;
        }
    }
    return values;
}

quint16 toSixteenBits(double value) {
    return quint16(std::lround(std::clamp(value, 0.0, 1.0) * 65535.0));
}

} // namespace

QImage deepPixels(const std::uint8_t* samples, int width, int height, int stride, int channels, int bits,
                  ToneCurve curve) {
    if (bits < 1 || bits > 16 || (channels != 3 && channels != 4))
        return {};
    QImage image(width, height, channels == 4 ? QImage::Format_RGBA64 : QImage::Format_RGBX64);
    if (image.isNull())
        return image;
    const std::vector<double> values = sampleValues(bits, curve);
    const quint16 largest = quint16((1 << bits) - 1);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* line = samples + std::ptrdiff_t(y) * stride;
        auto* out = reinterpret_cast<quint16*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            double rgb[3];
            for (int c = 0; c < 3; ++c) {
                quint16 sample;
                std::memcpy(&sample, line + 2 * (x * channels + c), 2);
                rgb[c] = values[std::min(sample, largest)];
            }
            if (curve == ToneCurve::hybridLogGamma) {
                // The display's rendering of the scene: its system gamma of
                // 1.2 on the light of each pixel (BT.2020 luminance), at a peak of 1000 cd/m².
                const double luminance = 0.2627 * rgb[0] + 0.6780 * rgb[1] + 0.0593 * rgb[2];
                const double gain = luminance > 0 ? 1000.0 / diffuseWhite * std::pow(luminance, 0.2) : 0.0;
                for (double& v : rgb)
                    v *= gain;
            }
            for (int c = 0; c < 3; ++c)
                out[4 * x + c] = toSixteenBits(curve == ToneCurve::ordinary ? rgb[c] : rolledOff(rgb[c]));
            quint16 alpha = 0xffff;
            if (channels == 4) {
                std::memcpy(&alpha, line + 2 * (x * channels + 3), 2);
                alpha = toSixteenBits(double(std::min(alpha, largest)) / largest);
            }
            out[4 * x + 3] = alpha;
        }
    }
    return image;
}

} // namespace tk
