#pragma once

// What a JPEG file's frame header says of how it is decoded.
#include <QSize>
#include <QtGlobal>

namespace tk {

// The bytes of coefficients that the JPEG file's decoder holds for the whole
// picture of that size, whatever scale it decodes at: none for a file of one
// interleaved sequential scan, which is decoded a row of blocks at a time; all
// of them for a progressive file or one whose components come in separate
// scans. -1 when the headers before the first scan cannot be read.
qint64 jpegCoefficientBytes(int fd, QSize size);

} // namespace tk
