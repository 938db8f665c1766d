/*
 * Estimates, from a JPEG file's markers, how many bytes of coefficients its decoder keeps for the
 * whole picture. jpegCoefficientBytes walks the segments up to the first scan and fills a Frame
 * with the file's progressiveness and each component's sampling factors. It then returns 0, or has
 * allCoefficientBytes sum every component's 8 x 8 blocks at the size the caller passes.
 */
#include "toolkit/pictures/JpegFrame.h"

#include <algorithm>
#include <unistd.h>

namespace tk {

namespace {
// Markers read before the first scan, at most: a file with more is not read.
constexpr int mostSegments = 256;
// A block of 8 x 8 coefficients of 2 bytes each.
constexpr qint64 bytesPerBlock = 8 * 8 * 2;

struct Component {
    int horizontal = 1, vertical = 1;
};

struct Frame {
    bool progressive = false;
    int components = 0;
    Component sampling[4];
};

// Blocks one component needs along one axis, with its samples rounded up: 100 pixels at factor 1
// of a largest 2 give (100 + 1) / 2 = 50 samples and (50 + 7) / 8 = 7 blocks.
int blocks(int pixels, int factor, int largestFactor) {
    const int samples = (pixels * factor + largestFactor - 1) / largestFactor;
    return (samples + 7) / 8;
}

qint64 allCoefficientBytes(const Frame& frame, QSize size) {
    int largestH = 1, largestV = 1;
    for (int i = 0; i < frame.components; ++i) {
        largestH = std::max(largestH, frame.sampling[i].horizontal);
        largestV = std::max(largestV, frame.sampling[i].vertical);
    }
    qint64 total = 0;
    for (int i = 0; i < frame.components; ++i)
        total += qint64(blocks(size.width(), frame.sampling[i].horizontal, largestH)) *
                 blocks(size.height(), frame.sampling[i].vertical, largestV) * bytesPerBlock;
    return total;
}
} // namespace

qint64 jpegCoefficientBytes(int fd, QSize size) {
    off_t at = 2; // after the start marker
    Frame frame;
    for (int i = 0; i < mostSegments; ++i) {
        unsigned char head[4 + 12];
        const ssize_t got = ::pread(fd, head, sizeof head, at);
        if (got < 4 || head[0] != 0xff)
            return -1;
        const int marker = head[1];
        if (marker == 0xff) { // fill byte
            ++at;
            continue;
        }
        const int length = head[2] << 8 | head[3];
        const unsigned char* data = head + 4;
        // Start-of-frame markers span 0xc0 to 0xcf, less 0xc4, 0xc8 and 0xcc, which are not taken
        // as frame headers here.
        const bool startOfFrame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (startOfFrame) {
            if (got < 4 + 6)
                return -1;
            frame.progressive = marker == 0xc2 || marker == 0xc6 || marker == 0xca || marker == 0xce;
            // The count byte follows precision, height and width, and is capped at 4 to fit
            // sampling.
            frame.components = std::min<int>(data[5], 4);
            for (int c = 0; c < frame.components; ++c) {
                // Each component: its id, its sampling factors (4 bits each), its table.
                unsigned char component[3];
                if (::pread(fd, component, sizeof component, at + 4 + 6 + 3 * c) != ssize_t(sizeof component))
                    return -1;
                frame.sampling[c] = {std::max(1, component[1] >> 4), std::max(1, component[1] & 0x0f)};
            }
        } else if (marker == 0xda) { // the first scan
            if (frame.components == 0 || got < 5)
                return -1;
            // The scan's first byte counts its components: a sequential scan that holds all of
            // them needs no stored coefficients.
            const bool oneScan = !frame.progressive && data[0] >= frame.components;
            return oneScan ? 0 : allCoefficientBytes(frame, size);
        }
        // The length counts its own two bytes but not the marker's, hence the added 2.
        at += 2 + length;
    }
    return -1;
}

} // namespace tk
