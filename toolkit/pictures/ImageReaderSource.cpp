#include "toolkit/pictures/ImageReaderSource.h"

#include "toolkit/pictures/ColourConversion.h"
#include "toolkit/pictures/JpegFrame.h"
#include "toolkit/pictures/LevelCache.h"
#include "toolkit/pictures/PngColour.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTransform>

#include <unistd.h>

namespace tk {

namespace {

int ceilDiv(int a, int b) {
    return (a + b - 1) / b;
}

// The canvas a GIF file's header declares: its decoder paints every frame onto
// a canvas of that size, whatever size the frames themselves claim.
QSize gifCanvas(int fd) {
    unsigned char header[10];
    if (::pread(fd, header, sizeof header, 0) != ssize_t(sizeof header))
        return {};
    return QSize(header[6] | header[7] << 8, header[8] | header[9] << 8);
}

// The pixels turned as the file's orientation says: mirrored, then turned a
// quarter clockwise. (The reader's own turning drops the colour space of a
// picture it turns, so the colours are converted before.)
QImage oriented(QImage image, QImageIOHandler::Transformations transformation) {
    image = std::move(image).mirrored(transformation & QImageIOHandler::TransformationMirror,
                                      transformation & QImageIOHandler::TransformationFlip);
    if (transformation & QImageIOHandler::TransformationRotate90)
        image = image.transformed(QTransform().rotate(90));
    return image;
}

} // namespace

std::shared_ptr<PictureSource> ImageReaderSource::open(const File& file) {
    // Qt's reader reads its own copy of the descriptor: the probe keeps its own.
    const int fd = ::dup(file.fd);
    QFile device;
    if (fd < 0 || !device.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return nullptr;
    }
    QImageReader reader(&device);
    if (!reader.canRead())
        return nullptr;
    auto source = std::make_shared<ImageReaderSource>(file);
    source->format_ = reader.format();
    source->stored_ = reader.size();
    source->transformation_ = reader.transformation();
    source->scalesWhileDecoding_ =
        source->format_ == "jpeg" && reader.supportsOption(QImageIOHandler::ScaledSize);
    source->numbersAreSRgb_ = source->format_ == "png" && pngChunksMeanSRgb(file.fd);
    if (!source->stored_.isValid()) {
        // The header does not tell the size: decode it to know.
        const QImage whole = source->read(1, Reading::whole);
        if (whole.isNull() || !withinLimits(whole.size(), file.identity.size))
            return nullptr;
        source->shown_ = whole.size();
        source->decoderBytes_ = source->bytesToDecode(1);
        LevelCache::instance().insert(file.identity, 1, whole);
        return source;
    }
    // A header that claims no pixels describes no picture (a decoder may
    // still make a canvas of whatever size the file claims elsewhere).
    if (source->stored_.isEmpty())
        return nullptr;
    if (source->format_ == "gif" &&
        !withinLimits(source->stored_.expandedTo(gifCanvas(file.fd)), file.identity.size))
        return nullptr;
    source->shown_ = source->transformation_ & QImageIOHandler::TransformationRotate90
                         ? source->stored_.transposed()
                         : source->stored_;
    if (source->scalesWhileDecoding_) {
        // Headers it cannot read are taken to need the most a JPEG decoder
        // keeps: four full-size components.
        const qint64 coefficients = jpegCoefficientBytes(file.fd, source->stored_);
        source->decoderBytes_ =
            coefficients >= 0 ? coefficients : qint64(source->stored_.width()) * source->stored_.height() * 8;
    } else {
        // A picture decoded whole is held twice for a while: as decoded, and
        // converted to 32-bit pixels.
        source->decoderBytes_ = source->bytesToDecode(1);
    }
    return source;
}

QImage ImageReaderSource::read(int denominator, Reading reading) const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QFile file;
    if (reading == Reading::whole) {
        bytes = readWhole();
        if (bytes.isEmpty() || !buffer.open(QIODevice::ReadOnly))
            return {};
    } else {
        const int fd = openPlainFile(path_);
        if (fd < 0)
            return {};
        if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return {};
        }
    }
    QImageReader reader(reading == Reading::whole ? static_cast<QIODevice*>(&buffer) : &file, format_);
    reader.setAutoTransform(false);
    if (denominator > 1 && scalesWhileDecoding_)
        reader.setScaledSize(
            QSize(ceilDiv(stored_.width(), denominator), ceilDiv(stored_.height(), denominator)));
    QImage image = reader.read();
    if (image.isNull())
        return image;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
    // Converted here, at whatever level is decoded.
    if (!numbersAreSRgb_)
        convertToSRgb(image);
    return oriented(std::move(image), reader.transformation());
}

} // namespace tk
