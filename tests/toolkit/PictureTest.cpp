// Pictures opened from files: size from the header, orientation, decoding by
// content, bad files, scaled drawing, masks and writing JPEG files.
#include "tests/support/DngFiles.h"
#include "tests/support/PhotoFiles.h"
#include "tests/support/RunTime.h"

#include "toolkit/files/FolderItem.h"
#include "toolkit/pictures/Graphics.h"
#include "toolkit/pictures/Picture.h"
#include "toolkit/pictures/PictureSource.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <string>

using namespace tk;

namespace {

// Each test gets its own temporary folder in dir, so files written under the same name in
// different tests never meet.
class PictureTest : public ::testing::Test {
  protected:
    void SetUp() override { ensureRunTime(); }

    // Picture::open and FolderItem take a std::string, so the folder's path is encoded to the
    // local file-name bytes with QFile::encodeName.
    std::string path(const char* name) const { return QFile::encodeName(dir.filePath(name)).toStdString(); }

    // A picture with a red left half and a blue right half.
    static QImage halves(int width, int height) {
        // Columns with x below width / 2 are red and the rest blue, so for an odd width the middle
        // column is blue.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::blue);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width / 2; ++x)
                image.setPixel(x, y, qRgb(255, 0, 0));
        return image;
    }

    std::string writeImage(const char* name, const QImage& image, const char* format) const {
        // The file is saved at quality 95 and its path returned whatever save reports; a failed
        // write shows up later as a picture that does not open.
        image.save(dir.filePath(name), format, 95);
        return path(name);
    }

    std::string writeBytes(const char* name, const QByteArray& bytes) const {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path(name);
    }

    QTemporaryDir dir;
};

// An EXIF orientation of 6 or 8 turns the stored 400 x 300 picture a quarter, so its sides swap to
// 300 x 400; 2 mirrors it and 3 turns it half round, both keeping 400 x 300.
TEST_F(PictureTest, TheSizeComesFromTheHeaderWithTheOrientationApplied) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    halves(400, 300).save(&buffer, "jpeg");
    struct Case {
        quint16 orientation;
        int width, height;
        QPoint red; // where the red half of the stored picture is shown
    };
    // Tracing the red left half: 1 leaves it on the left at (100, 150), 2 and 3 move it to the
    // right at (300, 150), 6 puts it on top at (150, 100), 8 at the bottom at (150, 300).
    for (Case c : {Case{1, 400, 300, {100, 150}}, Case{2, 400, 300, {300, 150}}, Case{6, 300, 400, {150, 100}},
                   Case{8, 300, 400, {150, 300}}, Case{3, 400, 300, {300, 150}}}) {
        // Every case rewrites the same file name, so each open reads only the orientation of its
        // own case.
        const std::string file = writeBytes("oriented.jpg", photos::withOrientation(jpeg, c.orientation));
        auto picture = Picture::open(file);
        ASSERT_TRUE(picture) << c.orientation;
        EXPECT_EQ(picture->Width(), c.width) << c.orientation;
        EXPECT_EQ(picture->Height(), c.height) << c.orientation;
        const QImage shown = picture->image();
        EXPECT_EQ(shown.size(), QSize(c.width, c.height)) << c.orientation;
        // Thresholds rather than exact values, because the JPEG is lossy and red comes back only
        // near 255 and blue near 0.
        EXPECT_GT(qRed(shown.pixel(c.red)), 200) << c.orientation;
        EXPECT_LT(qBlue(shown.pixel(c.red)), 50) << c.orientation;
    }
}

TEST_F(PictureTest, FilesAreJudgedByTheirContent) {
    struct Case {
        const char* name;
        std::string file;
        bool isPicture;
    };
    // A varied pattern, so the PNG holds real image data; one case keeps half of it and another
    // only its first 30 bytes.
    QImage noise(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb((x * 37 + y * 91) % 256, (x * y) % 256, (x ^ y) * 3 % 256));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    noise.save(&buffer, "png");
    // A DNG file whose photo is of a kind no decoder here knows (its photometric
    // interpretation made unknown): its small first image is not the photo.
    QFile dngFile(
        QString::fromStdString(photos::writeDng(dir.path(), "photo.dng", halves(64, 48), {16, 12}, 1)));
    ASSERT_TRUE(dngFile.open(QIODevice::ReadOnly));
    QByteArray unknownDng = dngFile.readAll();
    // indexOf returns -1 when the entry is absent, so the assertion below stops the test before
    // any byte is written at an offset from it.
    const qsizetype photometric =
        unknownDng.indexOf(QByteArray("\x06\x01\x03\x00\x01\x00\x00\x00\x4c\x88", 10));
    ASSERT_GT(photometric, 0);
    unknownDng[photometric + 8] = char(0x7c); // linear RGB (34892) made an unknown kind (34940)
    const Case cases[] = {
        {"JPEG named .png", writeImage("photo.png", halves(64, 48), "jpeg"), true},
        {"DNG of an unknown kind", writeBytes("unknown.dng", unknownDng), false},
        {"TIFF", writeImage("photo.tif", halves(64, 48), "tiff"), true},
        {"WebP", writeImage("photo.webp", halves(64, 48), "webp"), true},
        {"GIF of 40 x 30",
         writeBytes("red.gif", QByteArray::fromBase64("R0lGODlhKAAeAPAAAP8AAAAAACH5BAAAAAAALAAAAAAoAB4AAAIhhI+py+0Po5y02ouz"
                                                      "3rz7D4biSJbmiabqyrbuC8fyTHMFADs=")),
         true},
        {"text named .jpg", writeBytes("notes.jpg", "just some text\n"), false},
        {"empty file", writeBytes("empty.jpg", ""), false},
        {"PNG cut in half", writeBytes("cut.png", png.left(png.size() / 2)), true},
        {"PNG cut inside its header", writeBytes("stub.png", png.left(30)), false},
        {"missing file", path("nothing-here.jpg"), false},
        {"folder", QFile::encodeName(dir.path()).toStdString(), false},
    };
    for (const Case& c : cases) {
        // FolderItem opens each file by what its bytes hold, not by its extension, so a JPEG named
        // .png opens and text named .jpg does not.
        auto picture = FolderItem(c.file).OpenAsPicture();
        EXPECT_EQ(bool(picture), c.isPicture) << c.name;
        if (picture) {
            // Drawing a picture whose pixels turn out to be broken draws what it can, and never crashes.
            auto target = newPicture(32, 24);
            // The result of DrawPicture is not checked: the case only needs drawing a half-broken
            // picture to return.
            target->Graphics()->DrawPicture(picture, 0, 0, 32, 24, 0, 0, picture->Width(), picture->Height());
        }
    }
}

// A small JPEG file whose frame header claims that size, padded by a comment
// to as many bytes as a real file of that size holds at least.
QByteArray claiming(QSize size, bool progressive) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(QImage(16, 16, QImage::Format_RGB32));
    // In a JPEG frame header the marker is followed by a two-byte length and a one-byte precision,
    // then the height and width as big-endian pairs; sides lists height first for that order, so
    // 16320 goes in as 0x3F and 0xC0 at frame + 5 and frame + 6.
    const int frame = jpeg.indexOf(progressive ? "\xff\xc2" : "\xff\xc0");
    const int sides[] = {size.height(), size.width()};
    for (int i = 0; i < 2; ++i) {
        jpeg[frame + 5 + 2 * i] = char(sides[i] >> 8);
        jpeg[frame + 6 + 2 * i] = char(sides[i] & 0xff);
    }
    // A comment segment: its marker, then the length 0xFFFF, which counts its own two bytes, then
    // 0xFFFF - 2 = 0xFFFD spaces. It goes right after the two-byte start-of-image marker, so the
    // frame header still follows.
    const QByteArray comment = QByteArray("\xff\xfe\xff\xff", 4) + QByteArray(0xfffd, ' ');
    return jpeg.left(2) + comment + jpeg.mid(2);
}

TEST_F(PictureTest, APhonesTwoHundredMegapixelJpegIsShownFromTheLevelsThatFitInMemory) {
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        // 12240 x 16320 is about 200 million pixels, yet the file is small; the padding keeps it
        // from being refused for claiming more pixels than its bytes could hold.
        const auto photo = Picture::open(writeBytes("200mp.jpg", claiming(QSize(12240, 16320), progressive)));
        ASSERT_TRUE(photo);
        EXPECT_EQ(QSize(photo->Width(), photo->Height()), QSize(12240, 16320));
        // Fitting 12240 x 16320 into 150 x 200 needs a level of 1/8 at most, which still gives
        // 1530 x 2040 and covers the box.
        EXPECT_TRUE(newPicture(150, 200)->Graphics()->DrawPicture(photo, 0, 0, 150, 200, 0, 0, 12240, 16320))
            << "the thumbnail is decoded at 1/8";
        if (progressive) {
            // A baseline file can be decoded in full; the progressive one is refused at full size,
            // yet still draws at 1/8 above.
            EXPECT_TRUE(photo->image().isNull()) << "its full size would need all coefficients besides";
        }
    }
}

TEST_F(PictureTest, AnImpossiblyLargePictureIsNoPicture) {
    // A PNG whose header claims 60000 x 60000 pixels.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(8, 8, QImage::Format_RGB32).save(&buffer, "png");
    // In a PNG the 8-byte signature and the IHDR chunk's length and type come first, so bytes 16
    // to 19 hold the width and 20 to 23 the height, each big-endian; the high two bytes of each
    // are zeroed here.
    png[16] = png[20] = 0;
    png[17] = png[21] = 0;
    png[18] = png[22] = char(0xEA);
    png[19] = png[23] = char(0x60);
    EXPECT_FALSE(Picture::open(writeBytes("huge.png", png)));

    // A progressive JPEG whose frame header claims 27248 x 25856 pixels: its
    // decoder would hold every coefficient, gigabytes, even to show it at 1/8.
    EXPECT_FALSE(Picture::open(writeBytes("claims.jpg", claiming(QSize(25856, 27248), true))));

    // A 23-byte JPEG XL codestream whose header claims sides of billions of pixels.
    const QByteArray jxl = QByteArray("\xff\x0a", 2) + QByteArray::fromBase64("rghCEP//AAAAAAAAAAD/////BGn/");
    EXPECT_FALSE(Picture::open(writeBytes("claims.jxl", jxl)));

    // A 121-byte JPEG 2000 codestream that claims 255 x 255 tiles of one pixel:
    // its decoder would set up hundreds of megabytes for them.
    const QByteArray j2k = QByteArray::fromBase64(
        "/0//UQApAAAAAAD/AAAA/wAAAAAAAAAAAAAAAQAAAAEAAAAAAAAAAAABBwEB/1IADAAAAAEAAAQEAAH/XAAEQED/ZAAlAAFDcmVhdGVkIGJ5"
        "IE9wZW5KUEVHIHZlcnNpb24gMi41LjD/kAAKAAAAAAAPAAH/k4D/2Q==");
    EXPECT_FALSE(Picture::open(writeBytes("tiles.j2k", j2k)));

    // A 61-byte BMP file whose header claims 2621444 x 37 pixels.
    const QByteArray bmp = QByteArray::fromBase64(
        "Qk1aAAAAAgAAAMr/+gAoAAAABAAoACUAAAABABgAAAAAAEYAAABhDwAAYQ8AZ0FNKAAAKMhJKShORDzIKA==");
    EXPECT_FALSE(Picture::open(writeBytes("claims.bmp", bmp)));
    // The same, padded to 24000 bytes: no side may be that long.
    EXPECT_FALSE(Picture::open(writeBytes("padded.bmp", bmp + QByteArray(24000 - bmp.size(), '\0'))));

    // A 53-byte GIF whose first frame claims 0 x 0 pixels on a canvas of
    // 2556 x 53502: decoding it to learn its size would fill half a gigabyte.
    const QByteArray gif = QByteArray::fromBase64("R0lGODlh/An+0JAIAEBgAAA8yCwAAAAAAAAAAAAAAAAAAPkAAAAAKQACAAIAAAIDRBgUADs=");
    EXPECT_FALSE(Picture::open(writeBytes("empty-frame.gif", gif)));
    // The same canvas under a first frame of 73 x 4608, which a file of 48 bytes could hold.
    const QByteArray canvas = QByteArray::fromBase64("R0lGODlh/An+0JAIAEBgAAA8yCwAAAAASQAAEgEDAAEAAAAAAAACAAACA0QYFAA7");
    EXPECT_FALSE(Picture::open(writeBytes("canvas.gif", canvas)));
}

TEST_F(PictureTest, APngWhoseGammaAndChromaticitiesAreSRgbsKeepsItsNumbers) {
    struct Case {
        const char* name;
        QImage::Format format;
        quint32 redX; // in 1/100000; sRGB's is 64000
        bool kept;
    };
    const int greys[] = {64, 128, 192};
    // cHRM is written with every chromaticity of sRGB except red x, which varies by case; gAMA is
    // always 1/2.2.
    for (Case c : {Case{"RGB", QImage::Format_RGB32, 64000, true},
                   Case{"grey", QImage::Format_Grayscale8, 64000, true},
                   Case{"RGB, red off by the last digit", QImage::Format_RGB32, 64001, true},
                   Case{"RGB of other primaries", QImage::Format_RGB32, 64100, false}}) {
        // Three 10-pixel-wide stripes of known greys, read back at x = 5, 15 and 25.
        QImage stripes(30, 10, QImage::Format_RGB32);
        for (int i = 0; i < 3; ++i)
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x)
                    stripes.setPixel(i * 10 + x, y, qRgb(greys[i], greys[i], greys[i]));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        stripes.convertToFormat(c.format).save(&buffer, "png");
        QByteArray chromaticities;
        // cHRM holds white x and y, then red, green and blue x and y, each as a four-byte
        // big-endian count of 1/100000; the shifts write the high byte first.
        for (quint32 value : {31270u, 32900u, c.redX, 33000u, 30000u, 60000u, 15000u, 6000u})
            for (int shift : {24, 16, 8, 0})
                chromaticities.append(char(value >> shift & 0xff));
        png = photos::withPngChunk(png, "cHRM", chromaticities);
        png = photos::withPngChunk(png, "gAMA", QByteArray("\0\0\xb1\x8f", 4)); // 45455: 1/2.2
        const auto picture = Picture::open(writeBytes("chunks.png", png));
        ASSERT_TRUE(picture) << c.name;
        const QImage pixels = picture->image();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(qGreen(pixels.pixel(i * 10 + 5, 5)) == greys[i], c.kept)
                << c.name << ", grey " << greys[i];
    }
}

TEST_F(PictureTest, ScaledDrawingKeepsTheContentInPlace) {
    auto photo = Picture::open(writeImage("big.jpg", halves(4000, 3000), "jpeg"));
    ASSERT_TRUE(photo);
    auto target = newPicture(133, 100);
    // 4000 x 3000 drawn into 133 x 100 keeps the red half left of about x = 66, so x = 10 is red
    // and x = 120 is blue.
    target->Graphics()->DrawPicture(photo, 0, 0, 133, 100, 0, 0, 4000, 3000);
    const QImage drawn = target->image();
    EXPECT_GT(qRed(drawn.pixel(10, 50)), 200);
    EXPECT_LT(qBlue(drawn.pixel(10, 50)), 60);
    EXPECT_GT(qBlue(drawn.pixel(120, 50)), 200);
    // The same file opened again draws the same.
    auto again = Picture::open(path("big.jpg"));
    auto second = newPicture(133, 100);
    second->Graphics()->DrawPicture(again, 0, 0, 133, 100, 0, 0, 4000, 3000);
    // Opening the file again must pick the same decoding and scaling, so the drawings match pixel
    // for pixel.
    EXPECT_EQ(second->image(), drawn);
}

TEST_F(PictureTest, APictureDrawnFromOthersIsDrawnAgainAtADenserScreensPixels) {
    auto photo = Picture::open(writeImage("big.jpg", halves(4000, 3000), "jpeg"));
    ASSERT_TRUE(photo);
    auto made = [&] {
        auto target = newPicture(200, 100);
        auto g = target->Graphics();
        g->setForeColor(RGB(232, 232, 232));
        g->FillRect(0, 0, 200, 100);
        g->DrawPicture(photo, 0, 0, 133, 100, 0, 0, 4000, 3000);
        return target;
    };
    auto target = made();
    // The picture keeps what was drawn into it, so at ratio 2 it is drawn again into 400 x 200:
    // the photo covers x below 266, red below 133 and blue beyond, and x = 300 is the grey fill.
    const QImage sharp = target->imageAt(2.0);
    EXPECT_EQ(sharp.size(), QSize(400, 200));
    EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
    EXPECT_GT(qRed(sharp.pixel(20, 100)), 200);
    EXPECT_GT(qBlue(sharp.pixel(250, 100)), 200);
    EXPECT_EQ(sharp.pixel(300, 100), qRgb(232, 232, 232));
    EXPECT_EQ(target->imageAt(1.0), target->image());
    EXPECT_EQ(target->Width(), 200) << "its size stays";

    // Drawn into otherwise, or drawn from a picture changed since: its own pixels, as they are.
    auto drawnInto = made();
    // Changing the pixels directly, or the source picture below, means imageAt can no longer
    // redraw, so it returns the picture's own pixels at ratio 1.
    drawnInto->mutableImage().setPixel(0, 0, qRgb(0, 255, 0));
    auto sourceChanged = made();
    photo->mutableImage().fill(Qt::green);
    for (const Ref<Picture>& picture : {drawnInto, sourceChanged}) {
        const QImage shown = picture->imageAt(2.0);
        EXPECT_EQ(shown.devicePixelRatio(), 1.0);
        EXPECT_EQ(shown, picture->image());
    }
    // The change to photo does not reach pixels already drawn from it: sourceChanged still shows
    // red where the red half was drawn.
    EXPECT_GT(qRed(sourceChanged->image().pixel(10, 50)), 200);
}

TEST(PictureLevels, TheSmallestLevelThatCoversTheDestination) {
    struct Case {
        QSize full, source, destination;
        int level;
    };
    // The level divides the source's sides; the largest one that still covers the destination
    // wins: 4000 / 8 = 500 covers 133 and exactly covers 500 x 375, but not 586, which needs 4000
    // / 4 = 1000; 1200 needs 2; 2100 exceeds 4000 / 2 = 2000, so 1.
    for (Case c : {Case{{4000, 3000}, {4000, 3000}, {133, 100}, 8}, Case{{4000, 3000}, {4000, 3000}, {586, 431}, 4},
                   Case{{4000, 3000}, {4000, 3000}, {1200, 900}, 2}, Case{{4000, 3000}, {4000, 3000}, {2100, 1575}, 1},
                   Case{{4000, 3000}, {4000, 3000}, {500, 375}, 8}, Case{{4000, 3000}, {1000, 750}, {500, 375}, 2},
                   Case{{30, 20}, {30, 20}, {30, 20}, 1}})
        EXPECT_EQ(levelFor(c.full, c.source, c.destination), c.level)
            << c.destination.width() << "x" << c.destination.height();
}

TEST_F(PictureTest, ABlackMaskMakesThePictureOpaque) {
    auto picture = newPicture(10, 10);
    auto fill = picture->Graphics();
    fill->setForeColor(RGB(232, 232, 232));
    fill->FillRect(0, 0, 10, 10);
    EXPECT_EQ(qAlpha(picture->image().pixel(5, 5)), 255);
    // Mask(true) makes a mask on the first call and returns that same mask afterwards.
    auto mask = picture->Mask(true);
    EXPECT_EQ(picture->Mask(true), mask);
    EXPECT_EQ(qAlpha(picture->image().pixel(5, 5)), 0) << "a new mask is white: transparent";
    auto g = mask->Graphics();
    g->setForeColor(RGB(0, 0, 0));
    g->FillRect(0, 0, 10, 10);
    // The mask's black makes the pixel opaque again, and its colour, 232 grey, was kept through
    // the masked state.
    EXPECT_EQ(qAlpha(picture->image().pixel(5, 5)), 255);
    EXPECT_EQ(qGray(picture->image().pixel(5, 5)), 232);
}

TEST_F(PictureTest, SavingWritesJpegAtomicallyOrReportsFailure) {
    auto picture = Picture::open(writeImage("source.png", halves(200, 100), "png"));
    // The target already exists, so saving must replace its old bytes.
    const std::string target = writeBytes("copy.jpg", "old content");
    EXPECT_TRUE(FolderItem(target).SaveAsJPEG(picture));
    auto reread = Picture::open(target);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->Width(), 200);
    // Hidden files whose names contain .copy would be left-over temporary files of the save.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).filter(".copy").isEmpty())
        << "no temporary file is left";
    // A path in a folder that does not exist makes SaveAsJPEG return false rather than throw.
    EXPECT_FALSE(FolderItem(path("no-such-folder/copy.jpg")).SaveAsJPEG(picture));
    EXPECT_TRUE(picture->Save(makeRef<FolderItem>(path("drag.png")), 151, -1));
    // QImageReader judges the file by its content, so the check holds even though the name ends in
    // .png.
    EXPECT_EQ(QImageReader(dir.filePath("drag.png")).format(), "jpeg") << "format 151 writes JPEG whatever the name";
}

} // namespace
