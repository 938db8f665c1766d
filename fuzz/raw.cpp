// Arbitrary bytes after a little-endian TIFF header's first bytes, as a camera
// RAW file (a DNG file's, or any TIFF-based one's).
#include "fuzz/FormatInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceDecoderWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string signature("II*\0", 4);
    fuzz::decodeAsFormat(signature, data, size);
    return 0;
}
