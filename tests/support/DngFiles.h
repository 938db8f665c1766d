#pragma once

// DNG files written by the tests, as cameras write them: a small 8-bit preview
// as the file's first image, the photo itself as linear 16-bit RGB in a sub-image.
#include <QImage>
#include <QSize>
#include <QString>

#include <string>

namespace photos {

// Writes the photo (in sRGB) as a DNG file with a preview of that size and
// that EXIF orientation (1 to 8), and returns its native path.
std::string writeDng(const QString& folder, const QString& name, const QImage& photo, QSize preview,
                     quint16 orientation);

} // namespace photos
