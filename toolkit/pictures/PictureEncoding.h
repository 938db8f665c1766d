#pragma once

// Encoding pictures and writing picture files. Toolkit-internal.
#include <QByteArray>

#include <memory>
#include <string>

class QImage;

namespace tk {

namespace posix {
class PendingFile;
}

// The format number of JPEG files; every other number writes PNG.
constexpr int jpegFormat = 151;

// The picture's bytes in that format, at that quality (-1 for the default);
// empty when it could not be encoded.
QByteArray encode(const QImage& image, int format, int quality);

// Writes the bytes to path through a temporary file put in place when
// complete, replacing a regular file there and keeping its mode.
bool writeAtomically(const std::string& path, const QByteArray& bytes);

// Writes the bytes beside path, in its folder, as a new file not yet put in
// place, to be finished (given its mode and flushed to disk, which tells
// whether it was written whole) and placed; nil when no file could be made.
std::unique_ptr<posix::PendingFile> writeBeside(const std::string& path, const QByteArray& bytes);

} // namespace tk
