#include "toolkit/pictures/Jp2Source.h"

#include "toolkit/pictures/ColourConversion.h"

#include <QColorSpace>

#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace tk {

namespace {

int ceilDiv(int a, int b) {
    return (a + b - 1) / b;
}

// openjpeg reading the file through a descriptor.
struct FileStream {
    int fd = -1;
    std::int64_t size = 0;
    std::int64_t position = 0;

    static OPJ_SIZE_T read(void* buffer, OPJ_SIZE_T bytes, void* self) {
        auto* stream = static_cast<FileStream*>(self);
        const ssize_t n = ::pread(stream->fd, buffer, bytes, stream->position);
        if (n <= 0)
            return OPJ_SIZE_T(-1);
        stream->position += n;
        return OPJ_SIZE_T(n);
    }
    static OPJ_OFF_T skip(OPJ_OFF_T bytes, void* self) {
        auto* stream = static_cast<FileStream*>(self);
        const std::int64_t to = std::clamp<std::int64_t>(stream->position + bytes, 0, stream->size);
        const OPJ_OFF_T skipped = to - stream->position;
        stream->position = to;
        return skipped;
    }
    static OPJ_BOOL seek(OPJ_OFF_T position, void* self) {
        auto* stream = static_cast<FileStream*>(self);
        if (position < 0 || position > stream->size)
            return OPJ_FALSE;
        stream->position = position;
        return OPJ_TRUE;
    }
};

struct CodecDestroy {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct StreamDestroy {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
struct ImageDestroy {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};

// A file opened by openjpeg, its headers read, to be decoded at 1/2^reduce.
struct Decoding {
    FileStream file;
    std::unique_ptr<opj_codec_t, CodecDestroy> codec;
    std::unique_ptr<opj_stream_t, StreamDestroy> stream{opj_stream_create(64 * 1024, OPJ_TRUE)};
    std::unique_ptr<opj_image_t, ImageDestroy> image;

    Decoding(int fd, std::int64_t size, bool container, int reduce)
        : file{fd, size, 0}, codec(opj_create_decompress(container ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K)) {
        if (!codec || !stream)
            return;
        const auto quiet = [](const char*, void*) {};
        opj_set_info_handler(codec.get(), quiet, nullptr);
        opj_set_warning_handler(codec.get(), quiet, nullptr);
        opj_set_error_handler(codec.get(), quiet, nullptr);
        opj_dparameters_t parameters;
        opj_set_default_decoder_parameters(&parameters);
        parameters.cp_reduce = OPJ_UINT32(reduce);
        // Only whole codestreams are decoded: openjpeg's decoding of a cut
        // one reads past its buffers on some broken files.
        if (!opj_setup_decoder(codec.get(), &parameters) ||
            !opj_decoder_set_strict_mode(codec.get(), OPJ_TRUE))
            return;
        opj_stream_set_read_function(stream.get(), &FileStream::read);
        opj_stream_set_skip_function(stream.get(), &FileStream::skip);
        opj_stream_set_seek_function(stream.get(), &FileStream::seek);
        opj_stream_set_user_data(stream.get(), &file, nullptr);
        opj_stream_set_user_data_length(stream.get(), OPJ_UINT64(size));
        opj_image_t* header = nullptr;
        if (opj_read_header(stream.get(), codec.get(), &header))
            image.reset(header);
    }
};

// A component's sample at (x, y) of the picture (whose first component is
// width x height), from 0 to 1.
double sampleAt(const opj_image_comp_t& component, int x, int y, int width, int height) {
    const int cx = std::min(int(std::int64_t(x) * int(component.w) / width), int(component.w) - 1);
    const int cy = std::min(int(std::int64_t(y) * int(component.h) / height), int(component.h) - 1);
    const int precision = std::clamp(int(component.prec), 1, 31);
    std::int64_t value = component.data[std::size_t(cy) * component.w + std::size_t(cx)];
    if (component.sgnd)
        value += std::int64_t(1) << (precision - 1);
    return std::clamp(double(value) / double((std::int64_t(1) << precision) - 1), 0.0, 1.0);
}

// The decoded components as 8-bit pixels: grey, RGB or YCbCr, with an alpha
// channel where the file has one; null when the components do not make a picture.
QImage pixelsOf(const opj_image_t& image) {
    const int count = int(image.numcomps);
    if (count < 1 || !image.comps)
        return {};
    for (int c = 0; c < count; ++c)
        if (!image.comps[c].data || image.comps[c].w == 0 || image.comps[c].h == 0)
            return {};
    const int width = int(image.comps[0].w), height = int(image.comps[0].h);
    const int colours = count >= 3 ? 3 : 1;
    const bool alpha = count > colours && image.comps[colours].alpha;
    const bool ycc =
        colours == 3 &&
        (image.color_space == OPJ_CLRSPC_SYCC ||
         (image.color_space != OPJ_CLRSPC_SRGB && (image.comps[1].dx > 1 || image.comps[1].dy > 1)));
    QImage pixels(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (pixels.isNull())
        return pixels;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < width; ++x) {
            double rgb[3];
            for (int c = 0; c < 3; ++c)
                rgb[c] = sampleAt(image.comps[std::min(c, colours - 1)], x, y, width, height);
            if (ycc) {
                const double luma = rgb[0], cb = rgb[1] - 0.5, cr = rgb[2] - 0.5;
                rgb[0] = luma + 1.402 * cr;
                rgb[1] = luma - 0.344136 * cb - 0.714136 * cr;
                rgb[2] = luma + 1.772 * cb;
            }
            const auto byte = [](double v) { return int(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
            const double opacity = alpha ? sampleAt(image.comps[colours], x, y, width, height) : 1.0;
            line[x] = qRgba(byte(rgb[0]), byte(rgb[1]), byte(rgb[2]), byte(opacity));
        }
    }
    if (image.icc_profile_buf && image.icc_profile_len > 0)
        pixels.setColorSpace(QColorSpace::fromIccProfile(QByteArray(
            reinterpret_cast<const char*>(image.icc_profile_buf), qsizetype(image.icc_profile_len))));
    return pixels;
}

std::uint32_t bigEndian32(const unsigned char* bytes) {
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 |
           bytes[3];
}

// Where the codestream starts: at the file's start, or in the container's
// codestream box; -1 when there is none among its first boxes.
std::int64_t codestreamAt(int fd, bool container) {
    if (!container)
        return 0;
    std::int64_t at = 0;
    for (int box = 0; box < 64; ++box) {
        unsigned char head[16];
        if (::pread(fd, head, sizeof head, at) != ssize_t(sizeof head))
            return -1;
        std::int64_t length = bigEndian32(head), headLength = 8;
        if (length == 1) {
            length = std::int64_t(bigEndian32(head + 8)) << 32 | bigEndian32(head + 12);
            headLength = 16;
        }
        if (std::memcmp(head + 4, "jp2c", 4) == 0)
            return at + headLength;
        if (length < headLength)
            return -1;
        at += length;
    }
    return -1;
}

// How many tiles the codestream's size marker claims; -1 when it cannot be read.
std::int64_t tilesClaimed(int fd, std::int64_t codestream) {
    // The start marker, then the size marker: its marker, length and
    // capabilities, then the picture's and the tiles' sizes and offsets.
    unsigned char size[2 + 2 + 2 + 2 + 8 * 4];
    if (codestream < 0 || ::pread(fd, size, sizeof size, codestream) != ssize_t(sizeof size) ||
        size[0] != 0xff || size[1] != 0x4f || size[2] != 0xff || size[3] != 0x51)
        return -1;
    const unsigned char* fields = size + 8;
    const std::int64_t width = bigEndian32(fields), height = bigEndian32(fields + 4);
    const std::int64_t tileWidth = bigEndian32(fields + 16), tileHeight = bigEndian32(fields + 20);
    const std::int64_t tileX = bigEndian32(fields + 24), tileY = bigEndian32(fields + 28);
    if (tileWidth == 0 || tileHeight == 0 || tileX >= width || tileY >= height)
        return -1;
    return ((width - tileX + tileWidth - 1) / tileWidth) * ((height - tileY + tileHeight - 1) / tileHeight);
}

// The fewest bytes a tile takes: the start of a tile-part and the start of its data.
constexpr std::int64_t leastTileBytes = 12 + 2;

} // namespace

bool Jp2Source::recognises(const unsigned char* head, int length) {
    static const unsigned char container[] = {0, 0, 0, 0x0c, 'j', 'P', ' ', ' ', 0x0d, 0x0a, 0x87, 0x0a};
    static const unsigned char codestream[] = {0xff, 0x4f, 0xff, 0x51};
    return (length >= int(sizeof container) && std::memcmp(head, container, sizeof container) == 0) ||
           (length >= int(sizeof codestream) && std::memcmp(head, codestream, sizeof codestream) == 0);
}

std::shared_ptr<PictureSource> Jp2Source::open(const File& file) {
    unsigned char head[4] = {};
    const bool container = ::pread(file.fd, head, sizeof head, 0) == 4 && head[0] == 0;
    // Every tile has a part in the file: a small file that claims many tiles
    // would only make openjpeg set up a structure for each of them.
    const std::int64_t tiles = tilesClaimed(file.fd, codestreamAt(file.fd, container));
    if (tiles <= 0 || tiles * leastTileBytes > file.identity.size)
        return nullptr;
    Decoding decoding(file.fd, file.identity.size, container, 0);
    if (!decoding.image || decoding.image->numcomps < 1 || decoding.image->x1 <= decoding.image->x0 ||
        decoding.image->y1 <= decoding.image->y0 ||
        decoding.image->x1 - decoding.image->x0 > OPJ_UINT32(INT32_MAX) ||
        decoding.image->y1 - decoding.image->y0 > OPJ_UINT32(INT32_MAX))
        return nullptr;
    auto source = std::make_shared<Jp2Source>(file);
    source->container_ = container;
    source->components_ = int(decoding.image->numcomps);
    source->shown_ =
        QSize(int(decoding.image->x1 - decoding.image->x0), int(decoding.image->y1 - decoding.image->y0));
    source->scalesWhileDecoding_ = true;
    // The fewest resolutions of any component sets how far the decoder can halve.
    opj_codestream_info_v2_t* info = opj_get_cstr_info(decoding.codec.get());
    int resolutions = 1;
    if (info && info->m_default_tile_info.tccp_info) {
        resolutions = 33;
        for (OPJ_UINT32 c = 0; c < info->nbcomps; ++c)
            resolutions = std::min(resolutions, int(info->m_default_tile_info.tccp_info[c].numresolutions));
    }
    opj_destroy_cstr_info(&info);
    source->halvings_ = std::clamp(resolutions - 1, 0, 3);
    return source;
}

qint64 Jp2Source::decoderBytes(int denominator) const {
    // Each component is held as 32-bit samples twice at the decoded
    // resolution (the picture's and its tiles'), besides 8-bit pixels.
    const int divisor = std::min(denominator, 1 << halvings_);
    const qint64 pixels = qint64(ceilDiv(shown_.width(), divisor)) * ceilDiv(shown_.height(), divisor);
    return pixels * components_ * 4 * 2 + pixels * 4;
}

QImage Jp2Source::read(int denominator, Reading) const {
    int reduce = 0;
    while ((1 << (reduce + 1)) <= denominator && reduce < halvings_)
        ++reduce;
    const int fd = openPlainFile(path_);
    if (fd < 0)
        return {};
    QImage pixels;
    {
        Decoding decoding(fd, identity_.size, container_, reduce);
        if (decoding.image && opj_decode(decoding.codec.get(), decoding.stream.get(), decoding.image.get()))
            pixels = pixelsOf(*decoding.image);
    }
    ::close(fd);
    if (pixels.isNull())
        return pixels;
    convertToSRgb(pixels);
    pixels = pixels.convertToFormat(pixels.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
    const QSize level(ceilDiv(shown_.width(), denominator), ceilDiv(shown_.height(), denominator));
    return pixels.size() == level ? pixels
                                  : pixels.scaled(level, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace tk
