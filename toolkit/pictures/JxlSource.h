#pragma once

// JPEG XL files, decoded by libjxl. Toolkit-internal.
#include "toolkit/pictures/PictureSource.h"

namespace tk {

class JxlSource : public PictureSource {
  public:
    // Whether the file's first bytes are a JPEG XL signature (a bare codestream or the container).
    static bool recognises(const unsigned char* head, int length);
    // The file's picture, as its headers describe it; null when they cannot be read.
    static std::shared_ptr<PictureSource> open(const File& file);
    explicit JxlSource(const File& file) : PictureSource(file) {}

  private:
    QImage read(int denominator, Reading reading) const override;
};

} // namespace tk
