/*
 * Decodes JPEG XL files with libjxl into 32-bit pixels converted to sRGB. open feeds the decoder
 * the file in growing pieces until its basic info arrives, and from that records the shown size,
 * with axes swapped for transposing orientations, and an estimate of the decoder's memory. read
 * decodes the whole file afresh into 8- or 16-bit RGBA. A PQ or HLG picture goes through
 * deepPixels and gets the linear space that linearSpaceOf builds; any other picture keeps the ICC
 * space that colourSpaceOf returns.
 */
#include "toolkit/pictures/JxlSource.h"

#include "toolkit/pictures/ColourConversion.h"
#include "toolkit/pictures/DeepPixels.h"

#include <QColorSpace>

#include <jxl/decode.h>

#include <algorithm>
#include <memory>
#include <unistd.h>

namespace tk {

namespace {

struct DecoderDestroy {
    void operator()(JxlDecoder* decoder) const { JxlDecoderDestroy(decoder); }
};
using Decoder = std::unique_ptr<JxlDecoder, DecoderDestroy>;

// The headers are read from pieces of the file this large, until they are whole.
constexpr std::size_t headerPiece = 64 * 1024;

// The white point and primaries the colour encoding names, or gives itself.
QColorSpace linearSpaceOf(const JxlColorEncoding& encoding) {
    // White defaults to D65's chromaticity, which the D65 case keeps.
    QPointF white(0.3127, 0.3290), red, green, blue;
    switch (encoding.white_point) {
    case JXL_WHITE_POINT_D65:
        break;
    case JXL_WHITE_POINT_E:
        white = QPointF(1.0 / 3, 1.0 / 3);
        break;
    case JXL_WHITE_POINT_DCI:
        white = QPointF(0.314, 0.351);
        break;
    default:
        // Any other white point, a custom one included, is read from the encoding's own
        // coordinates.
        white = QPointF(encoding.white_point_xy[0], encoding.white_point_xy[1]);
    }
    switch (encoding.primaries) {
    case JXL_PRIMARIES_SRGB:
        red = {0.64, 0.33}, green = {0.30, 0.60}, blue = {0.15, 0.06};
        break;
    case JXL_PRIMARIES_2100:
        red = {0.708, 0.292}, green = {0.170, 0.797}, blue = {0.131, 0.046};
        break;
    case JXL_PRIMARIES_P3:
        red = {0.680, 0.320}, green = {0.265, 0.690}, blue = {0.150, 0.060};
        break;
    default:
        red = QPointF(encoding.primaries_red_xy[0], encoding.primaries_red_xy[1]);
        green = QPointF(encoding.primaries_green_xy[0], encoding.primaries_green_xy[1]);
        blue = QPointF(encoding.primaries_blue_xy[0], encoding.primaries_blue_xy[1]);
    }
    // The transfer is taken as linear; the PQ or HLG curve itself is handed back separately
    // through colourSpaceOf's argument.
    return QColorSpace(white, red, green, blue, QColorSpace::TransferFunction::Linear);
}

// How the decoded pixels encode colour: a high dynamic range curve, with the
// space its linear light is in; or the space of the ICC profile the decoder
// gives (invalid when there is none, and the numbers are kept).
QColorSpace colourSpaceOf(const JxlDecoder* decoder, ToneCurve& curve) {
    curve = ToneCurve::ordinary;
    JxlColorEncoding encoding{};
    // Only an RGB encoding with a PQ or HLG transfer takes the curve path; grey pictures and other
    // transfers fall through to the ICC profile.
    if (JxlDecoderGetColorAsEncodedProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &encoding) ==
            JXL_DEC_SUCCESS &&
        encoding.color_space == JXL_COLOR_SPACE_RGB &&
        (encoding.transfer_function == JXL_TRANSFER_FUNCTION_PQ ||
         encoding.transfer_function == JXL_TRANSFER_FUNCTION_HLG)) {
        curve = encoding.transfer_function == JXL_TRANSFER_FUNCTION_PQ ? ToneCurve::perceptualQuantizer
                                                                       : ToneCurve::hybridLogGamma;
        return linearSpaceOf(encoding);
    }
    // A profile size of zero gives an invalid space, as does any call that fails.
    std::size_t size = 0;
    if (JxlDecoderGetICCProfileSize(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) !=
            JXL_DEC_SUCCESS ||
        size == 0)
        return {};
    QByteArray profile(qsizetype(size), '\0');
    if (JxlDecoderGetColorAsICCProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                       reinterpret_cast<std::uint8_t*>(profile.data()),
                                       size) != JXL_DEC_SUCCESS)
        return {};
    return QColorSpace::fromIccProfile(profile);
}

} // namespace

// Only definite signatures count: too few bytes or an invalid signature reject the file.
bool JxlSource::recognises(const unsigned char* head, int length) {
    const JxlSignature signature = JxlSignatureCheck(head, std::size_t(length));
    return signature == JXL_SIG_CODESTREAM || signature == JXL_SIG_CONTAINER;
}

std::shared_ptr<PictureSource> JxlSource::open(const File& file) {
    const Decoder decoder(JxlDecoderCreate(nullptr));
    if (!decoder || JxlDecoderSubscribeEvents(decoder.get(), JXL_DEC_BASIC_INFO) != JXL_DEC_SUCCESS)
        return nullptr;
    QByteArray bytes;
    JxlDecoderStatus status = JXL_DEC_NEED_MORE_INPUT;
    // Stops once the decoder reports anything but a need for input, or once all of
    // file.identity.size has been fed; a file still short of its basic info then fails below.
    while (status == JXL_DEC_NEED_MORE_INPUT && bytes.size() < file.identity.size) {
        // The decoder is given all it has been given again, with a piece more.
        JxlDecoderReleaseInput(decoder.get());
        const qsizetype had = bytes.size();
        bytes.resize(std::min<qsizetype>(had + qsizetype(headerPiece), qsizetype(file.identity.size)));
        const ssize_t got = ::pread(file.fd, bytes.data() + had, std::size_t(bytes.size() - had), had);
        if (got <= 0)
            return nullptr;
        // A short read shrinks the buffer, so the next piece starts exactly where this one ended.
        bytes.truncate(had + got);
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
        if (JxlDecoderSetInput(decoder.get(), data + had, std::size_t(got)) != JXL_DEC_SUCCESS)
            return nullptr;
        status = JxlDecoderProcessInput(decoder.get());
    }
    JxlBasicInfo info{};
    // Widths or heights above INT32_MAX are refused because QSize holds ints.
    if (status != JXL_DEC_BASIC_INFO || JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS ||
        info.xsize > INT32_MAX || info.ysize > INT32_MAX)
        return nullptr;
    auto source = std::make_shared<JxlSource>(file);
    const QSize stored(int(info.xsize), int(info.ysize));
    if (!withinLimits(stored, file.identity.size))
        return nullptr;
    // The decoder turns the picture as its orientation says.
    source->shown_ = info.orientation >= JXL_ORIENT_TRANSPOSE ? stored.transposed() : stored;
    // The decoder works on planes of 32-bit floating point numbers, and gives
    // 16-bit pixels for pictures of more than 8 bits.
    const qint64 pixels = qint64(stored.width()) * stored.height();
    // Per pixel, 16 bytes of float planes plus 8 or 4 bytes of output: a 1000 x 1000 picture of 10
    // bits gives 24,000,000 bytes, and one of 8 bits gives 20,000,000.
    source->decoderBytes_ = pixels * (info.bits_per_sample > 8 ? 16 + 8 : 16 + 4);
    return source;
}

// The denominator and the reading mode are ignored: each call reads the whole file and decodes it
// at full size.
QImage JxlSource::read(int, Reading) const {
    const QByteArray bytes = readWhole();
    const Decoder decoder(JxlDecoderCreate(nullptr));
    if (bytes.isEmpty() || !decoder ||
        JxlDecoderSubscribeEvents(decoder.get(), JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING |
                                                     JXL_DEC_FULL_IMAGE) != JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(decoder.get(), reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                           std::size_t(bytes.size())) != JXL_DEC_SUCCESS)
        return {};
    JxlBasicInfo info{};
    // Four interleaved RGBA channels with no row alignment, so the rows match QImage's packed 4-
    // or 8-byte pixels.
    JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_LITTLE_ENDIAN, 0};
    ToneCurve curve = ToneCurve::ordinary;
    QColorSpace space;
    QImage pixels;
    for (;;) {
        switch (JxlDecoderProcessInput(decoder.get())) {
        case JXL_DEC_BASIC_INFO:
            if (JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS)
                return {};
            format.data_type = info.bits_per_sample > 8 ? JXL_TYPE_UINT16 : JXL_TYPE_UINT8;
            break;
        case JXL_DEC_COLOR_ENCODING:
            space = colourSpaceOf(decoder.get(), curve);
            // A PQ or HLG curve forces 16-bit samples whatever the file's depth, since deepPixels
            // is given 16 bits per channel.
            if (curve != ToneCurve::ordinary)
                format.data_type = JXL_TYPE_UINT16;
            break;
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            const QSize size = info.orientation >= JXL_ORIENT_TRANSPOSE
                                   ? QSize(int(info.ysize), int(info.xsize))
                                   : QSize(int(info.xsize), int(info.ysize));
            // A size other than the one open recorded makes the read fail.
            if (size != shown_)
                return {};
            pixels = QImage(size, format.data_type == JXL_TYPE_UINT16 ? QImage::Format_RGBA64
                                                                      : QImage::Format_RGBA8888);
            std::size_t needed = 0;
            if (!pixels.isNull())
                pixels.fill(0); // what a file cut short leaves undecoded
            // The decoder's buffer size must equal the image's byte count exactly; rows of 4- or
            // 8-byte pixels carry no padding, so a 3 x 2 RGBA8888 image needs 24 bytes.
            if (pixels.isNull() ||
                JxlDecoderImageOutBufferSize(decoder.get(), &format, &needed) != JXL_DEC_SUCCESS ||
                needed != std::size_t(pixels.sizeInBytes()) ||
                JxlDecoderSetImageOutBuffer(decoder.get(), &format, pixels.bits(), needed) != JXL_DEC_SUCCESS)
                return {};
            break;
        }
        case JXL_DEC_NEED_MORE_INPUT: // the file cut short: what it holds
            // Input ran out: with no output buffer yet there is nothing to flush, so the read
            // fails; otherwise the flushed picture is returned, its undecoded part left at zero.
            if (pixels.isNull() || JxlDecoderFlushImage(decoder.get()) != JXL_DEC_SUCCESS)
                return {};
            [[fallthrough]];
        case JXL_DEC_FULL_IMAGE:
            // Samples on an HDR curve are remapped through deepPixels, as 4 channels of 16 bits,
            // before the colour space is attached.
            if (curve != ToneCurve::ordinary)
                pixels = deepPixels(pixels.constBits(), pixels.width(), pixels.height(),
                                    int(pixels.bytesPerLine()), 4, 16, curve);
            pixels.setColorSpace(space);
            convertToSRgb(pixels);
            // The alpha bits in the basic info, not the buffer's channel count, decide whether the
            // result keeps an alpha channel.
            return pixels.convertToFormat(info.alpha_bits > 0 ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
        // Any other status, an error included, gives a null image.
        default: // an error
            return {};
        }
    }
}

} // namespace tk
