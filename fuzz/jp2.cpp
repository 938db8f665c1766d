// Arbitrary bytes after a JPEG 2000 codestream's first two markers, as a JPEG 2000 photo file.
#include "fuzz/FormatInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceDecoderWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string signature("\xff\x4f\xff\x51", 4);
    fuzz::decodeAsFormat(signature, data, size);
    return 0;
}
