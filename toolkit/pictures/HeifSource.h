#pragma once

// HEIF files (HEIC and AVIF photos), decoded by libheif. Toolkit-internal.
#include "toolkit/pictures/PictureSource.h"

namespace tk {

class HeifSource : public PictureSource {
  public:
    // Whether the file's first bytes (its type box) are those of a HEIF file libheif reads.
    static bool recognises(const unsigned char* head, int length);
    // The file's primary picture, as its headers describe it; null when they cannot be read.
    static std::shared_ptr<PictureSource> open(const File& file);
    explicit HeifSource(const File& file) : PictureSource(file) {}

  private:
    QImage read(int denominator, Reading reading) const override;
    QImage readReduced(QSize atLeast) const override;

    // The largest thumbnail's size, upright; empty when the file has none.
    QSize thumbnail_;
};

} // namespace tk
