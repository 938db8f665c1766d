// Reading pictures from files and writing them, atomically, as JPEG or PNG.
#include "toolkit/files/FolderItem.h"
#include "toolkit/files/PosixFile.h"
#include "toolkit/pictures/Picture.h"
#include "toolkit/pictures/PictureEncoding.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <sys/stat.h>

namespace tk {

namespace {
// Used for JPEG whenever the caller passes a negative quality.
constexpr int defaultJpegQuality = 90;
} // namespace

QByteArray encode(const QImage& image, int format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format == jpegFormat ? "jpeg" : "png");
    if (format == jpegFormat) {
        // A negative quality gives 90, and anything above 100 is clamped: -1 becomes 90, 120
        // becomes 100.
        writer.setQuality(quality < 0 ? defaultJpegQuality : std::min(quality, 100));
        writer.setOptimizedWrite(true);
        // JPEG has no transparency: transparent parts become white.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        // The painter is a temporary, so it finishes drawing onto flat at the end of this
        // statement, before flat is written.
        QPainter(&flat).drawImage(0, 0, image);
        if (!writer.write(flat))
            return {};
    } else if (!writer.write(image)) {
        return {};
    }
    return bytes;
}

bool writeAtomically(const std::string& path, const QByteArray& bytes) {
    // Empty bytes are what encode gives on failure, so a failed encode never replaces the file.
    if (bytes.isEmpty())
        return false;
    struct stat existing {};
    // lstat does not follow a symbolic link, so a link at path fails the regular-file check and is
    // left alone.
    const bool exists = lstat(path.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return false;
    posix::PendingFile file(path);
    if (!file.isOpen())
        return false;
    file.write(bytes.constData(), std::size_t(bytes.size()));
    // An existing file keeps all its permission bits; a new one gets 0666 less the umask, so umask
    // 022 gives 0644.
    const mode_t mode = exists ? (existing.st_mode & 07777) : (0666 & ~posix::currentUmask());
    return file.commit(mode, true);
}

std::unique_ptr<posix::PendingFile> writeBeside(const std::string& path, const QByteArray& bytes) {
    if (bytes.isEmpty())
        return nullptr;
    auto file = std::make_unique<posix::PendingFile>(path);
    if (!file->isOpen())
        return nullptr;
    file->write(bytes.constData(), std::size_t(bytes.size()));
    // The file comes back written but not finished or placed; the caller does both.
    return file;
}

namespace {

bool save(const Ref<Picture>& picture, const FolderItem& file, int format, int quality) {
    if (!picture)
        throw NilObjectException();
    const QImage image = picture->image();
    if (image.isNull())
        return false;
    // Any format other than jpegFormat is encoded as PNG, at the default quality.
    return writeAtomically(file.nativePath(), encode(image, format, quality));
}

} // namespace

Ref<Picture> FolderItem::OpenAsPicture() const {
    return Picture::open(*this);
}

bool FolderItem::SaveAsJPEG(const Ref<Picture>& picture) const { return save(picture, *this, jpegFormat, -1); }

bool FolderItem::SaveAsPicture(const Ref<Picture>& picture, int format) const {
    return save(picture, *this, format, -1);
}

bool Picture::Save(const Ref<FolderItem>& file, int format, int quality) const {
    const QImage pixels = image();
    if (pixels.isNull())
        return false;
    // Unlike the FolderItem saves, this passes the caller's quality through to encode.
    return writeAtomically(file->nativePath(), encode(pixels, format, quality));
}

} // namespace tk
