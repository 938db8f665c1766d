/*
 * Wraps fuzz bytes into a file, opens it as a picture and draws it scaled and unscaled, so a
 * decoder crash surfaces in the fuzzer. A picture that opens but reports a width or height of zero
 * or less is turned into an abort, which the fuzzer also reports.
 */
#include "fuzz/FormatInput.h"

#include "fuzz/InputFile.h"

#include "toolkit/pictures/Graphics.h"
#include "toolkit/pictures/Picture.h"

#include <QtGlobal>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace fuzz {

void decodeAsFormat(const std::string& signature, const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> file;
    // The signature is put in front only when the bytes do not already start with it: for jp2, FF
    // 4F FF 51 00 is kept as it is, while 00 01 becomes FF 4F FF 51 00 01.
    if (size < signature.size() || std::memcmp(data, signature.data(), signature.size()) != 0)
        file.assign(signature.begin(), signature.end());
    file.insert(file.end(), data, data + size);
    const tk::Ref<tk::Picture> picture = tk::Picture::open(writeInput("photo", file.data(), file.size()));
    if (!picture)
        return;
    if (picture->Width() <= 0 || picture->Height() <= 0)
        std::abort();
    const tk::Ref<tk::Picture> small = tk::newPicture(16, 12);
    tk::Ref<tk::Graphics> g = small->Graphics();
    g->DrawPicture(picture, 0, 0, 16, 12, 0, 0, picture->Width(), picture->Height());
    g->DrawPicture(picture, 0, 0);
}

void silenceDecoderWarnings() {
    // The empty handler drops every Qt log message, not only the decoders' ones.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

} // namespace fuzz
