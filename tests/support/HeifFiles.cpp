/*
 * Encodes a picture to an HEIC file with libheif's HEVC encoder. heifImage copies the pixels into
 * an interleaved libheif image. writeHeic adds the colour profile, or the rotation and EXIF
 * orientation, that the kind asks for, then encodes the image, writes it to the path and releases
 * the libheif objects it allocated.
 */
#include "tests/support/HeifFiles.h"

#include "tests/support/PhotoFiles.h"

#include <QDir>
#include <QFile>

#include <libheif/heif.h>

#include <cstring>

namespace photos {

namespace {
// The picture as libheif's 8-bit RGB, or as its 10-bit RGB from the picture's 16 bits.
heif_image* heifImage(const QImage& picture, bool tenBits) {
    // RGB888 rows copy straight into an 8-bit plane. RGBX64 gives four 16-bit channels for each
    // pixel, of which the first three are scaled down.
    const QImage pixels = picture.convertToFormat(tenBits ? QImage::Format_RGBX64 : QImage::Format_RGB888);
    heif_image* image = nullptr;
    heif_image_create(pixels.width(), pixels.height(), heif_colorspace_RGB,
                      tenBits ? heif_chroma_interleaved_RRGGBB_LE : heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, pixels.width(), pixels.height(), tenBits ? 10 : 8);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    // Rows are placed at y × stride, because libheif's plane lines may be longer than the pixels
    // they hold.
    for (int y = 0; y < pixels.height(); ++y) {
        if (!tenBits) {
            std::memcpy(plane + y * stride, pixels.constScanLine(y), std::size_t(pixels.width()) * 3);
            continue;
        }
        const auto* in = reinterpret_cast<const quint16*>(pixels.constScanLine(y));
        auto* out = reinterpret_cast<quint16*>(plane + y * stride);
        // Shifting right by 6 keeps the top ten bits, so 65535 becomes 1023 and 32768 becomes 512.
        for (int x = 0; x < pixels.width(); ++x)
            for (int c = 0; c < 3; ++c)
                out[3 * x + c] = quint16(in[4 * x + c] >> 6);
    }
    return image;
}
} // namespace

std::string writeHeic(const QString& folder, const QString& name, const QImage& picture, HeifKind kind) {
    const bool hdr = kind == HeifKind::perceptualQuantizer;
    heif_image* image = heifImage(picture, hdr);
    // The profile is attached only for the high dynamic range kind, but it is freed at the end
    // either way.
    heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
    if (hdr) {
        nclx->color_primaries = heif_color_primaries_ITU_R_BT_2020_2_and_2100_0;
        nclx->transfer_characteristics = heif_transfer_characteristic_ITU_R_BT_2100_0_PQ;
        nclx->matrix_coefficients = heif_matrix_coefficients_ITU_R_BT_2020_2_non_constant_luminance;
        nclx->full_range_flag = 1;
        heif_image_set_nclx_color_profile(image, nclx);
    }
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
    heif_encoder_set_lossy_quality(encoder, 90);
    heif_encoding_options* options = heif_encoding_options_alloc();
    // Zero keeps the encoder from leaving the nclx profile out.
    options->macOS_compatibility_workaround_no_nclx_profile = 0;
    // Only the turned kind gets the clockwise rotation, along with the matching EXIF orientation
    // below.
    if (!hdr)
        options->image_orientation = heif_orientation_rotate_90_cw;
    heif_image_handle* handle = nullptr;
    heif_context_encode_image(context, image, encoder, options, &handle);
    if (!hdr) {
        // The EXIF block: its offset to the TIFF header (none), then the
        // header and one entry, the orientation 6 (a quarter clockwise).
        const QByteArray tiff = withOrientation(QByteArray("\xff\xd8", 2), 6).mid(2 + 4 + 6);
        const QByteArray exif = QByteArray(4, '\0') + tiff;
        heif_context_add_exif_metadata(context, handle, exif.constData(), int(exif.size()));
    }
    // The path in the local file-name encoding, handed to libheif and returned to the caller.
    const std::string native = QFile::encodeName(QDir(folder).filePath(name)).toStdString();
    heif_context_write_to_file(context, native.c_str());
    heif_image_handle_release(handle);
    heif_encoding_options_free(options);
    heif_encoder_release(encoder);
    heif_context_free(context);
    heif_nclx_color_profile_free(nclx);
    heif_image_release(image);
    return native;
}

} // namespace photos
