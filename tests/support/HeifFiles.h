#pragma once

// HEIF files made through libheif's own encoder, for what its command-line
// tool does not write.
#include <QImage>
#include <QString>

#include <string>

namespace photos {

enum class HeifKind {
    // Stored unturned, with a rotation box that turns it a quarter clockwise
    // to be shown and an EXIF orientation that says the same (as phones write
    // them). A picture of odd sides is stored as a grid, cropped to its size.
    turned,
    // 10 bits a sample, the picture's 16-bit numbers taken as on the high
    // dynamic range curve PQ in BT.2020's primaries, as the file's colour box says.
    perceptualQuantizer,
};

// Writes the picture as an HEIC file of that kind and returns its native path.
std::string writeHeic(const QString& folder, const QString& name, const QImage& picture, HeifKind kind);

} // namespace photos
