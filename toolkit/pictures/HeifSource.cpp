/*
 * Decodes HEIF pictures with libheif, which reads the file through pread on a descriptor by way of
 * a table of reader callbacks. open reads the headers once and records three things: the size
 * shown, the size of the largest thumbnail and an estimate of the decoder's memory. read and
 * readReduced each open the file again by its path and read the headers again. Each then decodes
 * the primary picture or the largest thumbnail into a QImage in sRGB. The members of OpenFile are
 * destroyed in reverse order, so the handle goes first, then the context, then the reader the
 * context reads through.
 */
#include "toolkit/pictures/HeifSource.h"

#include "toolkit/pictures/ColourConversion.h"
#include "toolkit/pictures/DeepPixels.h"

#include <QColorSpace>

#include <libheif/heif.h>

#include <memory>
#include <unistd.h>
#include <vector>

namespace tk {

namespace {

// libheif reading the file through a descriptor, a piece at a time.
struct FileReader {
    // Not closed by the reader or by OpenFile: read and readReduced close it once the OpenFile is
    // gone.
    int fd = -1;
    std::int64_t size = 0;
    std::int64_t position = 0;

    static std::int64_t positionOf(void* self) { return static_cast<FileReader*>(self)->position; }
    // Reads at the reader's own position rather than the descriptor's offset, and loops until
    // every byte asked for has arrived. It returns 0 on success and 1 on an error or at end of
    // file (n == 0), so a file shorter than its headers claim fails instead of looping forever.
    static int read(void* data, std::size_t size, void* self) {
        auto* reader = static_cast<FileReader*>(self);
        auto* bytes = static_cast<char*>(data);
        while (size > 0) {
            const ssize_t n = ::pread(reader->fd, bytes, size, reader->position);
            if (n <= 0)
                return 1;
            bytes += n;
            size -= std::size_t(n);
            reader->position += n;
        }
        return 0;
    }
    static int seek(std::int64_t position, void* self) {
        auto* reader = static_cast<FileReader*>(self);
        // A position exactly at size is allowed: it is the end of the file.
        if (position < 0 || position > reader->size)
            return 1;
        reader->position = position;
        return 0;
    }
    // The whole file is already on disk, so any target up to its size counts as reached and
    // anything larger as beyond the end.
    static heif_reader_grow_status waitForFileSize(std::int64_t target, void* self) {
        return target <= static_cast<FileReader*>(self)->size ? heif_reader_grow_status_size_reached
                                                              : heif_reader_grow_status_size_beyond_eof;
    }
};

// The callback table in version 1 layout: position, read, seek, then the wait for the file's size.
const heif_reader fileReader = {1, &FileReader::positionOf, &FileReader::read, &FileReader::seek,
                                &FileReader::waitForFileSize};

struct ContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleRelease {
    void operator()(const heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease {
    void operator()(const heif_image* image) const { heif_image_release(image); }
};
using Handle = std::unique_ptr<heif_image_handle, HandleRelease>;

// The file's headers read, and its primary picture's handle.
struct OpenFile {
    FileReader reader;
    std::unique_ptr<heif_context, ContextFree> context{heif_context_alloc()};
    Handle primary;

    // When the context cannot be made or the headers or the primary handle cannot be read, primary
    // stays null and callers must check it.
    explicit OpenFile(int fd, std::int64_t size) : reader{fd, size, 0} {
        heif_image_handle* handle = nullptr;
        if (context &&
            heif_context_read_from_reader(context.get(), &fileReader, &reader, nullptr).code ==
                heif_error_Ok &&
            heif_context_get_primary_image_handle(context.get(), &handle).code == heif_error_Ok)
            primary.reset(handle);
    }
};

// The largest thumbnail of the picture; null when it has none.
Handle largestThumbnail(const heif_image_handle* primary) {
    const int count = heif_image_handle_get_number_of_thumbnails(primary);
    // A negative count would make an invalid vector size, so it is clamped to 0.
    std::vector<heif_item_id> ids(std::size_t(std::max(count, 0)));
    Handle largest;
    // The bound is the number of IDs libheif actually filled in. The largest thumbnail is judged
    // by width alone, and on a tie the first one found is kept.
    for (int i = 0; i < heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), count); ++i) {
        heif_image_handle* thumbnail = nullptr;
        if (heif_image_handle_get_thumbnail(primary, ids[std::size_t(i)], &thumbnail).code != heif_error_Ok)
            continue;
        Handle candidate(thumbnail);
        if (!largest || heif_image_handle_get_width(thumbnail) > heif_image_handle_get_width(largest.get()))
            largest = std::move(candidate);
    }
    return largest;
}

// The colour space the picture's numbers are in, as its ICC profile or its
// coded primaries and tone curve say; invalid when it says neither.
QColorSpace colourSpaceOf(const heif_image_handle* handle, ToneCurve& curve) {
    // Reset before any return, so a picture with an ICC profile or no usable profile is decoded on
    // the ordinary curve.
    curve = ToneCurve::ordinary;
    // An ICC profile takes precedence over the coded nclx values. A profile that cannot be fetched
    // gives an invalid space, which convertToSRgb leaves alone.
    if (const std::size_t size = heif_image_handle_get_raw_color_profile_size(handle); size > 0) {
        QByteArray profile(qsizetype(size), '\0');
        if (heif_image_handle_get_raw_color_profile(handle, profile.data()).code == heif_error_Ok)
            return QColorSpace::fromIccProfile(profile);
        return {};
    }
    heif_color_profile_nclx* nclx = nullptr;
    // Owned whether or not it is told of as an error.
    const heif_error error = heif_image_handle_get_nclx_color_profile(handle, &nclx);
    // Frees the nclx profile even on the error path that returns just below.
    const std::unique_ptr<heif_color_profile_nclx, void (*)(heif_color_profile_nclx*)> owned(
        nclx, heif_nclx_color_profile_free);
    if (error.code != heif_error_Ok || !nclx)
        return {};
    using Transfer = QColorSpace::TransferFunction;
    Transfer transfer = Transfer::SRgb;
    float gamma = 0.0f;
    switch (nclx->transfer_characteristics) {
    case heif_transfer_characteristic_linear:
        transfer = Transfer::Linear;
        break;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_M:
        transfer = Transfer::Gamma;
        gamma = 2.2f;
        break;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_B_G:
        transfer = Transfer::Gamma;
        gamma = 2.8f;
        break;
    // deepPixels turns PQ and HLG samples into linear light, so the space attached is linear with
    // the coded primaries.
    case heif_transfer_characteristic_ITU_R_BT_2100_0_PQ:
        curve = ToneCurve::perceptualQuantizer;
        transfer = Transfer::Linear;
        break;
    case heif_transfer_characteristic_ITU_R_BT_2100_0_HLG:
        curve = ToneCurve::hybridLogGamma;
        transfer = Transfer::Linear;
        break;
    default: // sRGB's curve, and the video curves close to it
        break;
    }
    // Primaries left unspecified are taken as sRGB's.
    if (nclx->color_primary_white_x <= 0 || nclx->color_primary_red_x <= 0)
        return transfer == Transfer::Gamma ? QColorSpace(QColorSpace::Primaries::SRgb, gamma)
                                           : QColorSpace(QColorSpace::Primaries::SRgb, transfer);
    const auto point = [](float x, float y) { return QPointF(x, y); };
    return QColorSpace(point(nclx->color_primary_white_x, nclx->color_primary_white_y),
                       point(nclx->color_primary_red_x, nclx->color_primary_red_y),
                       point(nclx->color_primary_green_x, nclx->color_primary_green_y),
                       point(nclx->color_primary_blue_x, nclx->color_primary_blue_y), transfer, gamma);
}

// The picture decoded as libheif assembles it (its tiles put together, turned,
// mirrored and cropped as its own boxes say, and nothing else), in sRGB.
QImage decoded(const heif_image_handle* handle) {
    const bool alpha = heif_image_handle_has_alpha_channel(handle);
    const bool deep = heif_image_handle_get_luma_bits_per_pixel(handle) > 8;
    ToneCurve curve;
    const QColorSpace space = colourSpaceOf(handle, curve);
    // Deep pictures are asked for in little-endian 16-bit interleaved samples, the layout
    // deepPixels reads.
    const heif_chroma chroma =
        deep ? (alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE)
             : (alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
    heif_image* raw = nullptr;
    if (heif_decode_image(handle, &raw, heif_colorspace_RGB, chroma, nullptr).code != heif_error_Ok || !raw)
        return {};
    const std::unique_ptr<heif_image, ImageRelease> image(raw);
    int stride = 0;
    // The stride is in bytes per row, and the plane belongs to raw until image releases it.
    const std::uint8_t* plane = heif_image_get_plane_readonly(raw, heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(raw, heif_channel_interleaved);
    const int height = heif_image_get_height(raw, heif_channel_interleaved);
    if (!plane || width <= 0 || height <= 0)
        return {};
    QImage pixels;
    if (deep) {
        // deepPixels returns a null image for bit depths outside 1 to 16, and the check below then
        // turns that into an empty result.
        const int bits = heif_image_get_bits_per_pixel_range(raw, heif_channel_interleaved);
        pixels = deepPixels(plane, width, height, stride, alpha ? 4 : 3, bits, curve);
    } else {
        // The QImage only wraps libheif's plane. It is copied because the plane is freed when
        // image goes out of scope at the end of this function.
        pixels = QImage(plane, width, height, stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888)
                     .copy();
    }
    if (pixels.isNull())
        return {};
    pixels.setColorSpace(space);
    convertToSRgb(pixels);
    // Premultiplied ARGB32 when there is alpha, else RGB32.
    return pixels.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

} // namespace

bool HeifSource::recognises(const unsigned char* head, int length) {
    return heif_check_filetype(head, length) == heif_filetype_yes_supported;
}

std::shared_ptr<PictureSource> HeifSource::open(const File& file) {
    // Reads only the headers; nothing is decoded until read or readReduced.
    OpenFile heif(file.fd, file.identity.size);
    if (!heif.primary)
        return nullptr;
    auto source = std::make_shared<HeifSource>(file);
    // The size as shown, after the file's own turning and cropping.
    source->shown_ = QSize(heif_image_handle_get_width(heif.primary.get()),
                           heif_image_handle_get_height(heif.primary.get()));
    // withinLimits decides on the size shown and the file's byte count; when it refuses, open
    // returns null.
    if (!withinLimits(source->shown_, file.identity.size))
        return nullptr;
    if (const Handle thumbnail = largestThumbnail(heif.primary.get()))
        source->thumbnail_ = QSize(heif_image_handle_get_width(thumbnail.get()),
                                   heif_image_handle_get_height(thumbnail.get()));
    // Decoding holds the decoder's planes and libheif's RGB picture, and at
    // more than 8 bits also a 16-bit copy for the colour conversion.
    const bool deep = heif_image_handle_get_luma_bits_per_pixel(heif.primary.get()) > 8;
    // The estimate is 8 bytes a pixel, or 20 for deep pictures. For example, a deep 4000 × 3000
    // picture gives 12,000,000 × 20 = 240,000,000 bytes.
    source->decoderBytes_ = qint64(source->shown_.width()) * source->shown_.height() * (deep ? 20 : 8);
    return source;
}

// Both arguments are ignored: the picture is always decoded whole, at full size.
QImage HeifSource::read(int, Reading) const {
    const int fd = openPlainFile(path_);
    if (fd < 0)
        return {};
    QImage pixels;
    {
        // The inner scope frees the context and handles before the descriptor they read through is
        // closed.
        OpenFile heif(fd, identity_.size);
        if (heif.primary)
            pixels = decoded(heif.primary.get());
    }
    ::close(fd);
    // The decoder's own cropping may round differently from the size its headers give.
    if (pixels.isNull() || pixels.size() == shown_)
        return pixels;
    // Stretched to exactly the size open recorded, so every read gives that size.
    return pixels.scaled(shown_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage HeifSource::readReduced(QSize atLeast) const {
    // An empty thumbnail_ (0 × 0) fails for any positive request, so a file with no thumbnail is
    // never opened here.
    if (thumbnail_.width() < atLeast.width() || thumbnail_.height() < atLeast.height())
        return {};
    const int fd = openPlainFile(path_);
    if (fd < 0)
        return {};
    QImage pixels;
    {
        OpenFile heif(fd, identity_.size);
        // The largest thumbnail is found again from the freshly read headers.
        if (const Handle thumbnail = heif.primary ? largestThumbnail(heif.primary.get()) : Handle())
            pixels = decoded(thumbnail.get());
    }
    ::close(fd);
    // Checked again because the decoded thumbnail may come out smaller than its headers said.
    return pixels.width() >= atLeast.width() && pixels.height() >= atLeast.height() ? pixels : QImage();
}

} // namespace tk
