// Arbitrary bytes as a photo file: opened as a picture, then drawn scaled into
// a small picture and at its own size, which decodes every level it offers.
#include "fuzz/FormatInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceDecoderWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::decodeAsFormat({}, data, size);
    return 0;
}
