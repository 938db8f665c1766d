// Photos in the formats Qt does not read, made by each format's own tools from
// a photo of ours: each opens as a picture, upright at its true size, and its
// fitted copy shows the photo's colours in sRGB.
#include "tests/support/DngFiles.h"
#include "tests/support/HeifFiles.h"
#include "tests/support/PhotoFiles.h"
#include "tests/support/RunTime.h"

#include "toolkit/pictures/Graphics.h"
#include "toolkit/pictures/Picture.h"

#include <gtest/gtest.h>

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTransform>

#include <cmath>
#include <functional>
#include <string>

using namespace tk;

namespace {

// Runs a format's tool; False, with what it said, when it did not finish well.
bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
                          process.exitCode() == 0;
    if (!finished)
        ADD_FAILURE() << program.toStdString() << ": " << process.readAll().toStdString();
    return finished;
}

class PhotoFormatsTest : public ::testing::Test {
  protected:
    void SetUp() override { ensureRunTime(); }

    QString file(const char* name) const { return dir.filePath(name); }

    // The photo the files are made from, written in that format (with the colour space given, when given).
    QImage photo(const char* name, const char* format, const QColorSpace& space = QColorSpace()) const {
        photos::write(dir.path(), name, 640, 480, format);
        QImage image(file(name));
        if (space.isValid()) {
            image.setColorSpace(space);
            image.save(file(name), format, 95);
        }
        return image.convertToFormat(QImage::Format_RGB32);
    }

    QTemporaryDir dir;
};

// The photo as 16-bit numbers on the high dynamic range curve PQ, in BT.2020's
// primaries, its white at the light of diffuse white (203 cd/m²).
QImage onPerceptualQuantizer(const QImage& photo) {
    QImage linear = photo.convertToFormat(QImage::Format_RGBX64);
    linear.setColorSpace(QColorSpace::SRgb);
    linear.convertToColorSpace(QColorSpace(QPointF(0.3127, 0.3290), QPointF(0.708, 0.292),
                                           QPointF(0.170, 0.797), QPointF(0.131, 0.046),
                                           QColorSpace::TransferFunction::Linear));
    constexpr double m1 = 2610.0 / 16384, m2 = 2523.0 / 4096 * 128;
    constexpr double c1 = 3424.0 / 4096, c2 = 2413.0 / 4096 * 32, c3 = 2392.0 / 4096 * 32;
    for (int y = 0; y < linear.height(); ++y) {
        auto* samples = reinterpret_cast<quint16*>(linear.scanLine(y));
        for (int i = 0; i < linear.width() * 4; ++i) {
            if (i % 4 == 3)
                continue;
            const double light = std::pow(samples[i] / 65535.0 * 203.0 / 10000.0, m1);
            samples[i] = quint16(std::lround(65535.0 * std::pow((c1 + c2 * light) / (1 + c3 * light), m2)));
        }
    }
    linear.setColorSpace(QColorSpace());
    return linear;
}

// The picture drawn fitted into a box of that side, as a copy is made.
QImage fittedCopy(const Ref<Picture>& picture, int side) {
    const double scale = std::min(double(side) / picture->Width(), double(side) / picture->Height());
    const int width = int(picture->Width() * scale), height = int(picture->Height() * scale);
    const Ref<Picture> copy = newPicture(width, height);
    if (!copy->Graphics()->DrawPicture(picture, 0, 0, width, height, 0, 0, picture->Width(),
                                       picture->Height()))
        return {};
    return copy->image();
}

TEST_F(PhotoFormatsTest, EachOpensUprightAtItsSizeWithItsColours) {
    struct Case {
        const char* name;
        std::function<std::string()> make; // the file's path; empty when it could not be made
        QSize size;
        QImage expected; // the photo as it should be shown
    };
    QImage displayP3 = photo("p3.jpg", "jpeg", QColorSpace::DisplayP3);
    displayP3.setColorSpace(QColorSpace::DisplayP3);
    displayP3.convertToColorSpace(QColorSpace::SRgb);
    const QImage plain = photo("plain.png", "png");
    QFile p3(file("p3.jpg"));
    ASSERT_TRUE(p3.open(QIODevice::ReadOnly));
    photos::writeBytes(dir.path(), "turned-p3.jpg", photos::withOrientation(p3.readAll(), 6));
    // The file a format's tool writes, from the arguments given and the output's name last.
    const auto tool = [this](const char* output, const QString& program, QStringList arguments,
                             const char* outputOption = nullptr) {
        if (outputOption)
            arguments << outputOption;
        arguments << file(output);
        const std::string path = QFile::encodeName(file(output)).toStdString();
        return [=] { return run(program, arguments) ? path : std::string(); };
    };
    const Case cases[] = {
        {"HEIC with a Display P3 profile",
         tool("p3.heic", "heif-enc", {"-q", "90", file("p3.jpg")}, "-o"),
         {640, 480},
         displayP3},
        {"HEIC with a thumbnail",
         tool("thumb.heic", "heif-enc", {"-q", "90", "-t", "320", file("plain.png")}, "-o"),
         {640, 480},
         plain},
        {"HEIC of 10 bits on the high dynamic range curve PQ",
         [&] {
             return photos::writeHeic(dir.path(), "pq.heic", onPerceptualQuantizer(plain),
                                      photos::HeifKind::perceptualQuantizer);
         },
         {640, 480},
         plain},
        {"AVIF",
         tool("plain.avif", "heif-enc", {"-A", "-q", "90", file("plain.png")}, "-o"),
         {640, 480},
         plain},
        {"HEIC turned a quarter by its rotation box, as a grid of odd sides",
         [&] {
             return photos::writeHeic(dir.path(), "turned.heic", plain.copy(0, 0, 639, 479),
                                      photos::HeifKind::turned);
         },
         {479, 639},
         plain.copy(0, 0, 639, 479).transformed(QTransform().rotate(90))},
        {"JPEG XL recompressed from a turned JPEG with a Display P3 profile",
         tool("turned.jxl", "cjxl", {file("turned-p3.jpg")}),
         {480, 640},
         displayP3.transformed(QTransform().rotate(90))},
        {"JPEG XL, lossy", tool("plain.jxl", "cjxl", {file("plain.png"), "-d", "1"}), {640, 480}, plain},
        {"JPEG 2000", tool("plain.jp2", "opj_compress", {"-i", file("plain.png")}, "-o"), {640, 480}, plain},
        {"JPEG 2000 codestream, lossy",
         tool("plain.j2k", "opj_compress", {"-r", "20", "-i", file("plain.png")}, "-o"),
         {640, 480},
         plain},
        {"DNG turned by its orientation, a small preview its first image",
         [&] {
             return photos::writeDng(dir.path(), "photo.dng", plain, {160, 120}, 6);
         },
         {480, 640},
         plain.transformed(QTransform().rotate(90))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.make();
        ASSERT_FALSE(path.empty()) << "the format's tool made no file";
        const Ref<Picture> picture = Picture::open(path);
        ASSERT_TRUE(picture) << "it opens as a picture";
        EXPECT_EQ(QSize(picture->Width(), picture->Height()), c.size);
        for (int side : {100, 320, 700}) {
            const QImage copy = fittedCopy(picture, side);
            ASSERT_FALSE(copy.isNull());
            EXPECT_LE(std::max(copy.width(), copy.height()), side);
            EXPECT_LT(photos::difference(copy, copy.rect(), c.expected), 0.03) << "fitted into " << side;
        }
        // The file cut short: it is no picture, or shows what it has; nothing breaks.
        QFile whole(QString::fromStdString(path));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        if (const Ref<Picture> cut =
                Picture::open(photos::writeBytes(dir.path(), "cut", bytes.left(bytes.size() / 2))))
            fittedCopy(cut, 100);
    }
}

} // namespace
