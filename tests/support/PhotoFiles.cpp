/*
 * Builds photo files for tests and compares drawn pixels with expected ones. write paints a
 * two-colour picture with Qt and saves it, and writeBytes saves raw bytes. The with* functions
 * return file bytes with one extra JPEG segment or PNG chunk spliced in, which can then be saved
 * with writeBytes. difference measures how far an area of a rendered image is from an expected
 * picture scaled to that area. renew gives a file a strictly later modification time on every
 * call, using a counter shared by the whole process.
 */
#include "tests/support/PhotoFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>

namespace photos {

std::string write(const QString& folder, const QString& name, int width, int height, const char* format,
                  QColor left, QColor right) {
    // An RGB32 picture has no alpha, so difference can compare the three colour channels alone.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(right);
    // The left colour covers width / 2 columns, so an odd width gives the extra column to the
    // right colour: a width of 5 gives 2 columns on the left and 3 on the right.
    QPainter(&image).fillRect(0, 0, width / 2, height, left);
    const QString path = QDir(folder).filePath(name);
    image.save(path, format, 92);
    // The path is returned as the local 8-bit encoding of its bytes, the form that POSIX calls on
    // the file take.
    return QFile::encodeName(path).toStdString();
}

bool renew(const std::string& path) {
    // The counter is shared by every call, so two renewals of one file within the same second
    // still get two different times.
    static long seconds = 1700000000;
    // The access time is left alone (UTIME_OMIT). Only the modification time moves, and flag 0
    // follows a symbolic link to its target.
    const timespec times[2] = {{0, UTIME_OMIT}, {++seconds, 0}};
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

QByteArray withIccProfile(const QByteArray& jpeg, const QByteArray& profile) {
    // An APP2 segment: its length (itself included), the tag, then this
    // segment's number and the number of segments, one of one.
    const QByteArray data = QByteArray("ICC_PROFILE", 12) + "\x01\x01" + profile;
    // The two length bytes count themselves, but the marker does not count. A 100-byte profile
    // gives 12 + 2 + 100 = 114 data bytes, so the length is 116.
    const int length = int(data.size()) + 2;
    const char header[] = {'\xff', '\xe2', char(length >> 8), char(length & 0xff)};
    // The first two bytes are the start marker, so the new segment comes directly after it and
    // before every other segment.
    return jpeg.left(2) + QByteArray(header, 4) + data + jpeg.mid(2);
}

QByteArray withOrientation(const QByteArray& jpeg, quint16 orientation) {
    QByteArray tiff("MM\0\x2a\0\0\0\x08", 8);
    const char entries[] = {0, 1, 1, 0x12, 0, 3, 0, 0, 0, 1, char(orientation >> 8), char(orientation & 0xff), 0, 0,
                            0, 0, 0, 0, 0, 0};
    tiff.append(entries, sizeof entries);
    QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    // As with the ICC segment, the length counts its own two bytes and the payload but not the
    // two-byte marker.
    const int length = payload.size() + 2;
    segment.append(char(length >> 8)).append(char(length & 0xff)).append(payload);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

namespace {
// Most significant byte first: 0x01020304 becomes the bytes 01 02 03 04.
QByteArray bigEndian(quint32 value) {
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (24 - 8 * i) & 0xff);
    return bytes;
}

// The checksum of a PNG chunk (CRC-32).
quint32 pngChecksum(const QByteArray& bytes) {
    // Bitwise and reflected: the register starts at all ones and is inverted at the end. `0u -
    // (crc & 1)` is all ones only when the low bit is set, so the polynomial is XORed in only
    // then.
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc >> 1 ^ (0xedb88320u & (0u - (crc & 1)));
    }
    return ~crc;
}
} // namespace

QByteArray withPngChunk(const QByteArray& png, const char* type, const QByteArray& data) {
    // The checksum covers the type and the data but not the length that is written in front of
    // them.
    const QByteArray typed = QByteArray(type, 4) + data;
    // 8 + 4 + 4 + 13 + 4 = 33 bytes, so the new chunk becomes the second chunk of the file.
    const qsizetype afterHeader = 8 + 4 + 4 + 13 + 4; // signature, then the header chunk
    return png.left(afterHeader) + bigEndian(quint32(data.size())) + typed + bigEndian(pngChecksum(typed)) +
           png.mid(afterHeader);
}

double difference(const QImage& actual, const QRect& area, const QImage& expected) {
    const QImage scaled = expected.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double sum = 0;
    int count = 0;
    // The loops start at 2 and stop 2 before each edge. A 10 x 10 area compares 6 x 6 pixels,
    // which is 108 channel values.
    for (int y = 2; y < area.height() - 2; ++y)
        for (int x = 2; x < area.width() - 2; ++x) {
            // The actual image is read at the area's offset, and the scaled image is read from its
            // own origin.
            const QRgb a = actual.pixel(area.x() + x, area.y() + y), e = scaled.pixel(x, y);
            // Shifts 0, 8 and 16 take blue, green and red out of a QRgb. Alpha is never compared.
            for (int shift : {0, 8, 16}) {
                // Each channel difference is scaled into -1 to 1, so the root mean square stays in
                // 0 to 1: black against white gives 1.
                const double d = (int(a >> shift & 0xff) - int(e >> shift & 0xff)) / 255.0;
                sum += d * d;
                ++count;
            }
        }
    return std::sqrt(sum / count);
}

std::string writeBytes(const QString& folder, const QString& name, const QByteArray& bytes) {
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return QFile::encodeName(path).toStdString();
}

} // namespace photos
