#include "toolkit/pictures/PngColour.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace tk {

namespace {
constexpr std::uint32_t srgbGamma = 45455; // 1/2.2, in 1/100000
// White point, red, green and blue, x then y, in 1/100000.
constexpr std::array<std::uint32_t, 8> srgbChromaticities = {31270, 32900, 64000, 33000,
                                                             30000, 60000, 15000, 6000};
// The colour chunks come before the pixels; a file with more chunks ahead of
// them than this is not one of those tools' files.
constexpr int mostChunksRead = 64;

std::uint32_t bigEndian(const unsigned char* bytes) {
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 |
           bytes[3];
}

// Within the rounding of a value written to 1/100000.
bool closeTo(std::uint32_t value, std::uint32_t expected) {
    return std::abs(std::int64_t(value) - std::int64_t(expected)) <= 1;
}
} // namespace

bool pngChunksMeanSRgb(int fd) {
    off_t at = 8; // after the signature
    bool gammaIsSRgb = false, chromaticitiesAreSRgb = false;
    for (int i = 0; i < mostChunksRead; ++i) {
        unsigned char head[8 + 32];
        const ssize_t got = ::pread(fd, head, sizeof head, at);
        if (got < 8)
            return false;
        const std::uint32_t length = bigEndian(head);
        const char* type = reinterpret_cast<const char*>(head + 4);
        const unsigned char* data = head + 8;
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
            break;
        if (std::memcmp(type, "iCCP", 4) == 0)
            return false;
        if (std::memcmp(type, "gAMA", 4) == 0 && length == 4 && got >= 12)
            gammaIsSRgb = closeTo(bigEndian(data), srgbGamma);
        if (std::memcmp(type, "cHRM", 4) == 0 && length == 32 && got >= 40) {
            chromaticitiesAreSRgb = true;
            for (std::size_t k = 0; k < srgbChromaticities.size(); ++k)
                chromaticitiesAreSRgb =
                    chromaticitiesAreSRgb && closeTo(bigEndian(data + 4 * k), srgbChromaticities[k]);
        }
        at += off_t(12) + length; // length, type, data and checksum
    }
    return gammaIsSRgb && chromaticitiesAreSRgb;
}

} // namespace tk
