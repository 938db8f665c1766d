#include "toolkit/pictures/PictureSource.h"

#include "toolkit/pictures/HeifSource.h"
#include "toolkit/pictures/ImageReaderSource.h"
#include "toolkit/pictures/Jp2Source.h"
#include "toolkit/pictures/JxlSource.h"
#include "toolkit/pictures/LevelCache.h"
#include "toolkit/pictures/RawSource.h"

#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tk {

namespace {

// The memory one decode may hold, 1 GiB: the pixels it makes and what its
// decoder keeps meanwhile. A 200-megapixel photo (12240 x 16320) fits at every
// level from a baseline JPEG (800 MB at 1/1), and from a progressive one at 1/2
// and smaller, which is all that a screen's preview or copy ever draws from it;
// a picture that is decoded whole fits up to about 130 megapixels.
constexpr qint64 decodeBudget = 1024ll * 1024 * 1024;
// A 1-bit picture packs 8 pixels a byte, and deflate compresses at most
// about 1000:1: no real file claims more pixels per byte of file.
constexpr qint64 maxPixelsPerFileByte = 16384;
// No side longer than this: Qt's scaling does not finish on wider pictures.
constexpr int maxSide = 65535;
// Files are read whole into memory to be decoded.
constexpr off_t maxFileBytes = 1024ll * 1024 * 1024;

bool identify(int fd, FileIdentity& identity) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    identity = {st.st_dev, st.st_ino, st.st_size,
                std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    return true;
}

int ceilDiv(int a, int b) {
    return (a + b - 1) / b;
}

// Opened by its bytes (Qt's own file names cannot spell every name), and
// without waiting: opening a pipe put in a photo's place would block.
int openForReading(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

// The source for the file's content: the formats Qt does not read are told
// by their first bytes.
std::shared_ptr<PictureSource> sourceFor(const PictureSource::File& file) {
    unsigned char head[64] = {};
    const ssize_t got = ::pread(file.fd, head, sizeof head, 0);
    if (got <= 0)
        return nullptr;
    if (HeifSource::recognises(head, int(got)))
        return HeifSource::open(file);
    if (JxlSource::recognises(head, int(got)))
        return JxlSource::open(file);
    if (Jp2Source::recognises(head, int(got)))
        return Jp2Source::open(file);
    // A TIFF file is a camera's RAW file when libraw knows it, and else an
    // ordinary picture; but a DNG file libraw cannot develop is no picture:
    // Qt's reader would show the small preview it starts with as the photo.
    if (RawSource::recognises(head, int(got))) {
        if (auto raw = RawSource::open(file))
            return raw;
        if (RawSource::isDng(file.fd))
            return nullptr;
    }
    return ImageReaderSource::open(file);
}

} // namespace

std::shared_ptr<PictureSource> PictureSource::probe(const std::string& nativePath) {
    // Qt's own limit on what one read may allocate, raised to the largest
    // picture this layer lets through, so that such a picture does decode.
    static const bool limitSet = (QImageReader::setAllocationLimit(int(decodeBudget >> 20) + 64), true);
    (void)limitSet;
    File file{openForReading(nativePath), nativePath, {}};
    if (file.fd < 0)
        return nullptr;
    std::shared_ptr<PictureSource> source;
    if (identify(file.fd, file.identity) && file.identity.size > 0 && file.identity.size <= maxFileBytes)
        source = sourceFor(file);
    ::close(file.fd);
    // A header that claims no pixels describes no picture.
    if (!source || source->shown_.isEmpty() || !withinLimits(source->shown_, file.identity.size) ||
        source->memoryToDecode(8) > decodeBudget)
        return nullptr;
    return source;
}

bool PictureSource::withinLimits(QSize size, qint64 fileBytes) {
    const qint64 pixels = qint64(size.width()) * size.height();
    // No format packs that many pixels into so few bytes: a tiny file that
    // claims a huge picture would only cost memory and time to decode.
    return !size.isEmpty() && pixels <= maxPixelsPerFileByte * fileBytes && size.width() <= maxSide &&
           size.height() <= maxSide;
}

int PictureSource::openPlainFile(const std::string& path) {
    const int fd = openForReading(path);
    struct stat st {};
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QByteArray PictureSource::readWhole() const {
    const int fd = openPlainFile(path_);
    if (fd < 0)
        return {};
    QByteArray bytes;
    bytes.resize(qsizetype(identity_.size));
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, std::size_t(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
    bytes.truncate(done);
    return bytes;
}

QImage PictureSource::decode(int denominator, Reading reading) const {
    LevelCache& cache = LevelCache::instance();
    if (QImage cached = cache.find(identity_, denominator); !cached.isNull())
        return cached;
    if (memoryToDecode(denominator) > decodeBudget)
        return {};
    cache.makeRoomFor(bytesToDecode(denominator));
    QImage level;
    if (denominator == 1 || scalesWhileDecoding_) {
        level = read(denominator, reading);
    } else {
        // Without scaling in the decoder, smaller levels come from reduced
        // pixels the file gives where they are large enough, or else are
        // averaged from the whole picture.
        const QSize size(ceilDiv(shown_.width(), denominator), ceilDiv(shown_.height(), denominator));
        QImage larger = readReduced(size);
        if (larger.isNull())
            larger = decode(1, reading);
        if (!larger.isNull())
            level = larger.size() == size
                        ? larger
                        : larger.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (!level.isNull())
        cache.insert(identity_, denominator, level);
    return level;
}

qint64 PictureSource::bytesToDecode(int denominator) const {
    const qint64 level =
        qint64(ceilDiv(shown_.width(), denominator)) * ceilDiv(shown_.height(), denominator) * 4;
    const qint64 whole = qint64(shown_.width()) * shown_.height() * 4;
    return denominator == 1 || scalesWhileDecoding_ ? level : level + whole;
}

qint64 PictureSource::memoryToDecode(int denominator) const {
    return bytesToDecode(denominator) + decoderBytes(denominator);
}

int levelFor(const QSize& full, const QSize& source, const QSize& destination) {
    for (int denominator : {8, 4, 2}) {
        const double scale = double(ceilDiv(full.width(), denominator)) / full.width();
        const double scaleY = double(ceilDiv(full.height(), denominator)) / full.height();
        if (source.width() * scale >= destination.width() && source.height() * scaleY >= destination.height())
            return denominator;
    }
    return 1;
}

} // namespace tk
