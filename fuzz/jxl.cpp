// Arbitrary bytes after a JPEG XL codestream's signature, as a JPEG XL photo file.
#include "fuzz/FormatInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceDecoderWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string signature("\xff\x0a", 2);
    fuzz::decodeAsFormat(signature, data, size);
    return 0;
}
