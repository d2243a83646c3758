#include "art/JpegDecoder.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE declared first
#include <vector>

#include <jpeglib.h>

namespace {

// The game's own picture is 200 x 187, one baseline scan. Decoding time grows
// with the frame and, for progressive or multi-scan files, with the number of
// scans, so anything much larger or made of several scans is refused unread.
constexpr JDIMENSION MaxSide = 1024;

struct TErrorManager {
    jpeg_error_mgr Base; // first, so libjpeg's pointer to it is a pointer to us
    std::jmp_buf Escape;
};

// libjpeg's own handler ends the process; ours jumps back into the step that
// called libjpeg, which then reports failure.
[[noreturn]] void LeaveOnError(j_common_ptr Info)
{
    std::longjmp(reinterpret_cast<TErrorManager*>(Info->err)->Escape, 1);
}

// libjpeg only warns about truncated or corrupt scans and goes on with a
// half-grey picture; for the game that is as broken as an error.
void LeaveOnWarning(j_common_ptr Info, int Level)
{
    if (Level < 0)
        LeaveOnError(Info);
}

void StayQuiet(j_common_ptr) {}

// The two steps below call libjpeg between setjmp and a possible longjmp, so
// they hold no object with a destructor that a jump could skip.

bool ReadHeader(jpeg_decompress_struct* Info, TErrorManager* Errors,
                const unsigned char* Data, std::size_t Size)
{
    if (setjmp(Errors->Escape))
        return false;
    jpeg_create_decompress(Info);
    jpeg_mem_src(Info, Data, static_cast<unsigned long>(Size));
    if (jpeg_read_header(Info, TRUE) != JPEG_HEADER_OK)
        return false;
    if (Info->image_width == 0 || Info->image_height == 0
        || Info->image_width > MaxSide || Info->image_height > MaxSide)
        return false;
    if (Info->progressive_mode || jpeg_has_multiple_scans(Info))
        return false;
    Info->out_color_space = JCS_RGB;
    return true;
}

bool ReadPixels(jpeg_decompress_struct* Info, TErrorManager* Errors,
                JSAMPLE* RowBuffer, uchar* Bits, qsizetype Stride)
{
    if (setjmp(Errors->Escape))
        return false;
    jpeg_start_decompress(Info);
    if (Info->output_components != 3 || Info->output_width != Info->image_width
        || Info->output_height != Info->image_height)
        return false;
    JSAMPROW Row = RowBuffer;
    while (Info->output_scanline < Info->output_height) {
        auto* Line = reinterpret_cast<QRgb*>(Bits + Stride * Info->output_scanline);
        if (jpeg_read_scanlines(Info, &Row, 1) != 1)
            return false;
        for (JDIMENSION X = 0; X < Info->output_width; ++X)
            Line[X] = qRgb(RowBuffer[3 * X], RowBuffer[3 * X + 1], RowBuffer[3 * X + 2]);
    }
    jpeg_finish_decompress(Info);
    return true;
}

} // namespace

QImage DecodeJpeg(const unsigned char* Data, std::size_t Size)
{
    if (Data == nullptr || Size == 0)
        return {};

    jpeg_decompress_struct Info{};
    TErrorManager Errors{};
    Info.err = jpeg_std_error(&Errors.Base);
    Errors.Base.error_exit = LeaveOnError;
    Errors.Base.emit_message = LeaveOnWarning;
    Errors.Base.output_message = StayQuiet;

    QImage Picture;
    if (ReadHeader(&Info, &Errors, Data, Size)) {
        Picture = QImage(static_cast<int>(Info.image_width), static_cast<int>(Info.image_height),
                         QImage::Format_RGB32);
        std::vector<JSAMPLE> RowBuffer(static_cast<std::size_t>(Info.image_width) * 3);
        if (Picture.isNull()
            || !ReadPixels(&Info, &Errors, RowBuffer.data(), Picture.bits(), Picture.bytesPerLine()))
            Picture = QImage();
    }
    jpeg_destroy_decompress(&Info);
    return Picture;
}
