#pragma once

// A picture file as a source of decoded pixels. Toolkit-internal.
#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>

namespace tk {

// What makes a file the same unchanged file: its identity, size and modification time.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modifiedNs = 0;
    friend auto operator<=>(const FileIdentity&, const FileIdentity&) = default;
};

// A file whose headers have been read, by the decoder its content calls for.
class PictureSource {
  public:
    // The file's picture as its header describes it; null when the file holds
    // no picture that can be shown (not a picture, or too large to decode).
    static std::shared_ptr<PictureSource> probe(const std::string& nativePath);
    virtual ~PictureSource() = default;

    // A file being probed: open, a plain file of a size worth reading.
    struct File {
        int fd = -1;
        std::string path;
        FileIdentity identity;
    };

    // The size shown, upright.
    QSize size() const { return shown_; }
    // The file as it was when probed.
    const FileIdentity& identity() const { return identity_; }
    // The bytes of pixels that decoding that level holds: the level's own, and
    // the whole picture's too where the decoder does not scale.
    qint64 bytesToDecode(int denominator) const;
    // How a decode reads the file: whole into memory first, which is the
    // fastest; or in pieces as the decoder asks for them, which holds far less
    // memory where many decodes run side by side.
    enum class Reading { whole, inPieces };
    // The pixels at 1/denominator of the size (1, 2, 4 or 8), upright and in
    // sRGB (converted from the colour profile the file carries); a null
    // image when the file cannot be decoded after all.
    QImage decode(int denominator, Reading reading = Reading::whole) const;

  protected:
    explicit PictureSource(const File& file) : path_(file.path), identity_(file.identity) {}
    // Whether a picture that size (not empty), from a file of that many bytes, is worth decoding.
    static bool withinLimits(QSize size, qint64 fileBytes);
    // The file opened for decoding, while it is still a plain file; -1 otherwise.
    static int openPlainFile(const std::string& path);
    // The whole file in memory: decoders read a whole buffer much faster than
    // a file handed to them in small pieces. (Read, not mapped: a file
    // shortened by another program meanwhile must not fault.)
    QByteArray readWhole() const;

    // The pixels at 1/denominator (always 1 unless the decoder scales),
    // upright and in sRGB; null when they cannot be decoded.
    virtual QImage read(int denominator, Reading reading) const = 0;
    // Pixels at least that large that the file gives without decoding the
    // whole picture (a thumbnail or preview it holds besides, or a reduced
    // decode), upright and in sRGB; null when it has none.
    virtual QImage readReduced(QSize /*atLeast*/) const { return {}; }
    // What the decoder keeps besides the pixels it makes, decoding that level.
    virtual qint64 decoderBytes(int /*denominator*/) const { return decoderBytes_; }

    std::string path_;
    FileIdentity identity_;
    QSize shown_;
    // Whether the decoder makes the smaller levels itself.
    bool scalesWhileDecoding_ = false;
    // What the decoder keeps besides the pixels it makes.
    qint64 decoderBytes_ = 0;

  private:
    // The memory that decoding that level holds at its peak.
    qint64 memoryToDecode(int denominator) const;
};

// The level of a picture of size full that serves drawing source (in full-size
// pixels) into destination: the largest of 8, 4, 2 and 1 that keeps at least
// one level pixel for each destination pixel.
int levelFor(const QSize& full, const QSize& source, const QSize& destination);

} // namespace tk
