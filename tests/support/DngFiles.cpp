/*
 * Builds a little-endian DNG file in memory and writes it through writeBytes: an eight-byte
 * header, the preview's 8-bit RGB samples, the photo's linear 16-bit samples, the first image file
 * directory, then the sub-directory it points to. directory lays out entries made by the small
 * helpers, and it needs the offset its table will sit at so that long values can point past the
 * table. writeDng fixes every offset before joining the parts, so the joining order must match the
 * offsets it computed.
 */
#include "tests/support/DngFiles.h"

#include "tests/support/PhotoFiles.h"

#include <QColorSpace>
#include <QtEndian>

#include <cmath>
#include <vector>

namespace photos {

namespace {

enum Type : quint16 { byte = 1, ascii = 2, shortType = 3, longType = 4, rational = 5, signedRational = 10 };

// count is the number of values of the type (for text, the bytes including the terminating zero);
// value holds their bytes in little-endian order.
struct Entry {
    quint16 tag;
    Type type;
    quint32 count;
    QByteArray value;
};

// Each value is appended as its sizeof bytes in little-endian order, so three quint16 make six
// bytes.
template <typename T> QByteArray littleEndian(std::initializer_list<T> values) {
    QByteArray bytes;
    for (T value : values) {
        T le = qToLittleEndian(value);
        bytes.append(reinterpret_cast<const char*>(&le), sizeof le);
    }
    return bytes;
}

Entry shorts(quint16 tag, std::initializer_list<quint16> values) {
    return {tag, shortType, quint32(values.size()), littleEndian(values)};
}
Entry longs(quint16 tag, std::initializer_list<quint32> values) {
    return {tag, longType, quint32(values.size()), littleEndian(values)};
}
Entry text(quint16 tag, const char* value) {
    const QByteArray bytes = QByteArray(value) + '\0';
    return {tag, ascii, quint32(bytes.size()), bytes};
}

// The entries as an image file directory at that offset, their values that do
// not fit in an entry right after it.
QByteArray directory(const std::vector<Entry>& entries, quint32 at) {
    QByteArray table = littleEndian<quint16>({quint16(entries.size())});
    QByteArray values;
    // Values follow the two-byte count, twelve bytes for each entry and the four-byte
    // next-directory offset: two entries at 100 put them at 100 + 2 + 24 + 4 = 130.
    const quint32 valuesAt = at + 2 + 12 * quint32(entries.size()) + 4;
    for (const Entry& entry : entries) {
        table += littleEndian<quint16>({entry.tag, entry.type}) + littleEndian<quint32>({entry.count});
        // A value of four bytes or fewer sits in the entry, padded with zeros. A longer value goes
        // to the values area and the entry holds its offset; a padding byte keeps the next value
        // at an even offset.
        if (entry.value.size() <= 4) {
            table += entry.value + QByteArray(4 - entry.value.size(), '\0');
        } else {
            table += littleEndian<quint32>({valuesAt + quint32(values.size())});
            values += entry.value;
            if (values.size() % 2)
                values += '\0';
        }
    }
    return table + littleEndian<quint32>({0}) + values;
}

// The photo's numbers as linear light, 16 bits a sample.
QByteArray linearSamples(const QImage& photo) {
    // The photo's numbers are taken as sRGB whatever colour space it carried, then made linear
    // with the same primaries. RGBX64 has four 16-bit channels for each pixel, and only the first
    // three are written.
    QImage linear = photo.convertToFormat(QImage::Format_RGBX64);
    linear.setColorSpace(QColorSpace::SRgb);
    linear.convertToColorSpace(
        QColorSpace(QColorSpace::Primaries::SRgb, QColorSpace::TransferFunction::Linear));
    QByteArray samples;
    for (int y = 0; y < linear.height(); ++y) {
        const auto* line = reinterpret_cast<const quint16*>(linear.constScanLine(y));
        for (int x = 0; x < linear.width(); ++x)
            samples += littleEndian<quint16>({line[4 * x], line[4 * x + 1], line[4 * x + 2]});
    }
    return samples;
}

QByteArray rgbSamples(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    QByteArray samples;
    // Only width × 3 bytes of each line are copied, which leaves out the padding Qt may add to
    // scan lines.
    for (int y = 0; y < rgb.height(); ++y)
        samples.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    return samples;
}

} // namespace

std::string writeDng(const QString& folder, const QString& name, const QImage& photo, QSize preview,
                     quint16 orientation) {
    const QByteArray previewSamples =
        rgbSamples(photo.scaled(preview, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    const QByteArray rawSamples = linearSamples(photo);
    // For a 4×3 preview (36 bytes) and a 2×2 photo (24 bytes), the preview starts at 8, the raw
    // samples at 44 and the first directory at 68.
    const quint32 previewAt = 8, rawAt = previewAt + quint32(previewSamples.size());
    const quint32 firstAt = rawAt + quint32(rawSamples.size());
    // XYZ to the camera's numbers, which are linear sRGB, in 1/10000.
    const qint32 xyzToRgb[9] = {32405, -15371, -4985, -9693, 18760, 416, 556, -2040, 10572};
    QByteArray colourMatrix;
    // Each number becomes a signed rational over 10000 of eight bytes, so the nine make 72.
    for (qint32 value : xyzToRgb)
        colourMatrix += littleEndian<qint32>({value, 10000});
    const auto first = [&](quint32 subAt) {
        return directory({longs(254, {1}),
                          longs(256, {quint32(preview.width())}),
                          longs(257, {quint32(preview.height())}),
                          shorts(258, {8, 8, 8}),
                          shorts(259, {1}),
                          shorts(262, {2}),
                          text(271, "Tessivo"),
                          text(272, "Test camera"),
                          longs(273, {previewAt}),
                          shorts(274, {orientation}),
                          shorts(277, {3}),
                          longs(278, {quint32(preview.height())}),
                          longs(279, {quint32(previewSamples.size())}),
                          shorts(284, {1}),
                          longs(330, {subAt}),
                          {50706, byte, 4, QByteArray("\x01\x04\x00\x00", 4)},
                          {50707, byte, 4, QByteArray("\x01\x01\x00\x00", 4)},
                          text(50708, "Tessivo Test camera"),
                          {50721, signedRational, 9, colourMatrix},
                          {50728, rational, 3, littleEndian<quint32>({1, 1, 1, 1, 1, 1})},
                          shorts(50778, {21})},
                         firstAt);
    };
    // The sub-directory's offset fits inside its entry, so the first directory's size does not
    // depend on it. Building it with 0 gives where the sub-directory starts, and first(subAt) then
    // rebuilds it with the real offset.
    const quint32 subAt = firstAt + quint32(first(0).size());
    const QByteArray sub = directory(
        {longs(254, {0}), longs(256, {quint32(photo.width())}), longs(257, {quint32(photo.height())}),
         shorts(258, {16, 16, 16}), shorts(259, {1}), shorts(262, {34892}), longs(273, {rawAt}),
         shorts(277, {3}), longs(278, {quint32(photo.height())}), longs(279, {quint32(rawSamples.size())}),
         shorts(284, {1}), longs(50717, {65535})},
        subAt);
    const QByteArray file = QByteArray("II*\0", 4) + littleEndian<quint32>({firstAt}) + previewSamples +
                            rawSamples + first(subAt) + sub;
    return writeBytes(folder, name, file);
}

} // namespace photos
