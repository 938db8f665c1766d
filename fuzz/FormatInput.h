#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Arbitrary bytes as a photo file of one format: put after the format's
// signature unless they begin with it, so that every input reaches that
// format's decoder (an empty signature takes them as they are, for whichever
// decoder recognises them); opened as a picture, then drawn scaled into a small
// picture and at its own size, which decodes every level it offers.
void decodeAsFormat(const std::string& signature, const std::uint8_t* data, std::size_t size);

// Keeps the decoders' warnings about every malformed input out of the fuzzer's own output.
void silenceDecoderWarnings();

} // namespace fuzz
