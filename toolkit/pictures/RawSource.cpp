#include "toolkit/pictures/RawSource.h"

#include "toolkit/pictures/ColourConversion.h"

#include <QBuffer>
#include <QImageReader>
#include <QTransform>

#include <libraw/libraw.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace tk {

namespace {

// libraw's memory for one file's raw data, besides what this layer counts.
constexpr unsigned maxRawMegabytes = 1024;

struct ImageClear {
    void operator()(libraw_processed_image_t* image) const { LibRaw::dcraw_clear_mem(image); }
};
using Processed = std::unique_ptr<libraw_processed_image_t, ImageClear>;

// A processor set to develop as the camera saw it: its white balance, no
// brightening beyond its exposure, 8-bit sRGB.
std::unique_ptr<LibRaw> processor(bool halfSize) {
    auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
    libraw_output_params_t& params = raw->imgdata.params;
    params.use_camera_wb = 1;
    params.no_auto_bright = 1;
    params.output_color = 1; // sRGB
    params.output_bps = 8;
    params.gamm[0] = 1 / 2.4; // sRGB's curve
    params.gamm[1] = 12.92;
    params.half_size = halfSize ? 1 : 0;
    params.max_raw_memory_mb = maxRawMegabytes;
    return raw;
}

// The preview as stored, turned as libraw's flip code says: mirrored across,
// mirrored down, then transposed, as each of its bits asks.
QImage flipped(const QImage& image, int flip) {
    QImage turned = image.mirrored(flip & 1, flip & 2);
    if (flip & 4)
        turned = turned.transformed(QTransform(0, 1, 1, 0, 0, 0));
    return turned;
}

// The 8-bit RGB pixels libraw made, or a JPEG it holds, as a picture.
QImage pictureOf(const libraw_processed_image_t& image) {
    if (image.type == LIBRAW_IMAGE_JPEG) {
        QByteArray bytes(reinterpret_cast<const char*>(image.data), qsizetype(image.data_size));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "jpeg");
        reader.setAutoTransform(false);
        return reader.read();
    }
    if (image.type != LIBRAW_IMAGE_BITMAP || image.colors != 3 || image.bits != 8 ||
        std::size_t(image.width) * image.height * 3 > image.data_size)
        return {};
    return QImage(image.data, image.width, image.height, image.width * 3, QImage::Format_RGB888).copy();
}

} // namespace

bool RawSource::recognises(const unsigned char* head, int length) {
    static const char* const signatures[] = {
        "II*\0",    "MM\0*", // TIFF-based: CR2, NEF, ARW, DNG, PEF, SRW and more
        "IIRO",     "IIRS",  // ORF
        "IIU\0",             // RW2
        "FUJIFILM",          // RAF
        "FOVb",              // X3F
        "\0MRM",             // MRW
    };
    for (const char* signature : signatures) {
        const std::size_t size = signature[0] == 'F' && signature[1] == 'U' ? 8 : 4;
        if (length >= int(size) && std::memcmp(head, signature, size) == 0)
            return true;
    }
    // CR3: an ISO base media file of Canon's brand.
    return length >= 12 && std::memcmp(head + 4, "ftypcrx ", 8) == 0;
}

bool RawSource::isDng(int fd) {
    constexpr unsigned dngVersionTag = 50706;
    unsigned char header[8];
    if (::pread(fd, header, sizeof header, 0) != ssize_t(sizeof header))
        return false;
    const bool little = header[0] == 'I';
    const auto number = [little](const unsigned char* bytes, int size) {
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= std::uint32_t(bytes[little ? i : size - 1 - i]) << (8 * i);
        return value;
    };
    const off_t directory = off_t(number(header + 4, 4));
    unsigned char count[2];
    if (::pread(fd, count, sizeof count, directory) != ssize_t(sizeof count))
        return false;
    const unsigned entries = std::min(number(count, 2), 1024u);
    for (unsigned i = 0; i < entries; ++i) {
        unsigned char tag[2];
        if (::pread(fd, tag, sizeof tag, directory + 2 + 12 * off_t(i)) != ssize_t(sizeof tag))
            return false;
        if (number(tag, 2) == dngVersionTag)
            return true;
    }
    return false;
}

std::shared_ptr<PictureSource> RawSource::open(const File& file) {
    const auto raw = processor(false);
    if (raw->open_file(file.path.c_str()) != LIBRAW_SUCCESS ||
        raw->adjust_sizes_info_only() != LIBRAW_SUCCESS)
        return nullptr;
    const libraw_image_sizes_t& sizes = raw->imgdata.sizes;
    auto source = std::make_shared<RawSource>(file);
    // The developed photo's size, upright.
    source->shown_ = QSize(sizes.iwidth, sizes.iheight);
    source->flip_ = sizes.flip;
    const libraw_thumbnail_t& thumbnail = raw->imgdata.thumbnail;
    if (thumbnail.tlength > 0 &&
        (thumbnail.tformat == LIBRAW_THUMBNAIL_JPEG || thumbnail.tformat == LIBRAW_THUMBNAIL_BITMAP)) {
        const QSize stored(thumbnail.twidth, thumbnail.theight);
        source->preview_ = source->flip_ & 4 ? stored.transposed() : stored;
    }
    return source;
}

qint64 RawSource::decoderBytes(int denominator) const {
    // The raw samples (16 bits each), and while developing four 16-bit
    // channels a pixel and the 8-bit RGB made of them.
    const qint64 pixels = qint64(shown_.width()) * shown_.height();
    return pixels * 2 + (denominator == 1 ? pixels : pixels / 4) * (8 + 3);
}

QImage RawSource::preview() const {
    const auto raw = processor(false);
    if (raw->open_file(path_.c_str()) != LIBRAW_SUCCESS || raw->unpack_thumb() != LIBRAW_SUCCESS)
        return {};
    int error = 0;
    const Processed image(raw->dcraw_make_mem_thumb(&error));
    QImage picture = image ? pictureOf(*image) : QImage();
    if (picture.isNull())
        return picture;
    convertToSRgb(picture);
    picture = flipped(picture.convertToFormat(QImage::Format_RGB32), flip_);
    return picture.size() == preview_ ? picture : QImage();
}

QImage RawSource::developed(bool halfSize) const {
    const auto raw = processor(halfSize);
    if (raw->open_file(path_.c_str()) != LIBRAW_SUCCESS || raw->unpack() != LIBRAW_SUCCESS ||
        raw->dcraw_process() != LIBRAW_SUCCESS)
        return {};
    int error = 0;
    const Processed image(raw->dcraw_make_mem_image(&error));
    const QImage picture = image ? pictureOf(*image) : QImage();
    return picture.isNull() ? picture : picture.convertToFormat(QImage::Format_RGB32);
}

QImage RawSource::read(int, Reading) const {
    // A preview of the full size serves as the photo itself.
    QImage photo = preview_ == shown_ ? preview() : QImage();
    if (photo.isNull())
        photo = developed(false);
    if (photo.isNull() || photo.size() == shown_)
        return photo;
    return photo.scaled(shown_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage RawSource::readReduced(QSize atLeast) const {
    if (preview_.width() >= atLeast.width() && preview_.height() >= atLeast.height())
        if (QImage shown = preview(); !shown.isNull())
            return shown;
    if (shown_.width() / 2 >= atLeast.width() && shown_.height() / 2 >= atLeast.height())
        return developed(true);
    return {};
}

} // namespace tk
