#pragma once

// What a PNG file's colour chunks say, read from the file's head.
namespace tk {

// Whether the PNG file's gamma and chromaticity chunks are sRGB's, to the
// chunks' own precision of 1/100000, with no embedded profile that would
// override them: what many tools write for an ordinary sRGB picture, whose
// numbers are then kept as they are (the two curves part only in deep shadows).
bool pngChunksMeanSRgb(int fd);

} // namespace tk
