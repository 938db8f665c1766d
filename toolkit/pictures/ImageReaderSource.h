#pragma once

// The picture formats Qt's image readers decode. Toolkit-internal.
#include "toolkit/pictures/PictureSource.h"

#include <QByteArray>
#include <QImageIOHandler>

namespace tk {

class ImageReaderSource : public PictureSource {
  public:
    // The file read by the Qt reader its content calls for; null when none can read it.
    static std::shared_ptr<PictureSource> open(const File& file);
    explicit ImageReaderSource(const File& file) : PictureSource(file) {}

  private:
    QImage read(int denominator, Reading reading) const override;

    QByteArray format_;
    QSize stored_;
    QImageIOHandler::Transformations transformation_ = QImageIOHandler::TransformationNone;
    // Whether the file says sRGB in a way its decoder does not recognise.
    bool numbersAreSRgb_ = false;
};

} // namespace tk
