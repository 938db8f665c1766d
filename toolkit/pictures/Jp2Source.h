#pragma once

// JPEG 2000 files (the JP2 container or a bare codestream), decoded by
// openjpeg, whose smaller levels it decodes from the file's own lower
// resolutions. Toolkit-internal.
#include "toolkit/pictures/PictureSource.h"

namespace tk {

class Jp2Source : public PictureSource {
  public:
    // Whether the file's first bytes are a JPEG 2000 signature.
    static bool recognises(const unsigned char* head, int length);
    // The file's picture, as its headers describe it; null when they cannot be read.
    static std::shared_ptr<PictureSource> open(const File& file);
    explicit Jp2Source(const File& file) : PictureSource(file) {}

  private:
    QImage read(int denominator, Reading reading) const override;
    qint64 decoderBytes(int denominator) const override;

    bool container_ = true;
    int components_ = 0;
    // How many times the file's resolutions halve the picture, at most.
    int halvings_ = 0;
};

} // namespace tk
