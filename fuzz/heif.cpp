// Arbitrary boxes after an HEIC file's type box, as an HEIF photo file.
#include "fuzz/FormatInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceDecoderWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string typeBox("\0\0\0\x18" "ftypheic\0\0\0\0" "mif1heic", 24);
    fuzz::decodeAsFormat(typeBox, data, size);
    return 0;
}
