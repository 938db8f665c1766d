#pragma once

// Camera RAW files (CR2, CR3, NEF, ARW, RAF, ORF, RW2, DNG and the like),
// developed by libraw. The list and the preview draw the preview the camera
// put in the file where it is large enough, or a quickly developed half-size
// picture; the whole picture is developed only for what needs every pixel.
// Toolkit-internal.
#include "toolkit/pictures/PictureSource.h"

namespace tk {

class RawSource : public PictureSource {
  public:
    // Whether the file's first bytes could be a camera RAW file's (libraw decides).
    static bool recognises(const unsigned char* head, int length);
    // The file's developed photo, as libraw identifies it; null when libraw does not know the file.
    static std::shared_ptr<PictureSource> open(const File& file);
    // Whether the file is a DNG file (a TIFF file whose first directory gives its DNG version).
    static bool isDng(int fd);
    explicit RawSource(const File& file) : PictureSource(file) {}

  private:
    QImage read(int denominator, Reading reading) const override;
    QImage readReduced(QSize atLeast) const override;
    qint64 decoderBytes(int denominator) const override;

    QImage preview() const;
    QImage developed(bool halfSize) const;

    // The camera's preview, upright; empty when the file has none.
    QSize preview_;
    // How the camera was turned (libraw's code: 0, 3, 5 or 6, and mirrored ones).
    int flip_ = 0;
};

} // namespace tk
