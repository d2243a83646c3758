#include "art/generator/JpegEncoder.h"

#include <cstdio> // jpeglib.h needs FILE declared first
#include <cstdlib>

#include <jpeglib.h>

QByteArray EncodeJpeg(const QImage& Picture, int Quality)
{
    const QImage Source = Picture.convertToFormat(QImage::Format_RGB888);

    // libjpeg's default error handler ends the generator with a message,
    // which is all a build tool needs.
    jpeg_compress_struct Info{};
    jpeg_error_mgr Errors{};
    Info.err = jpeg_std_error(&Errors);
    jpeg_create_compress(&Info);

    unsigned char* Buffer = nullptr;
    unsigned long Size = 0;
    jpeg_mem_dest(&Info, &Buffer, &Size);

    Info.image_width = static_cast<JDIMENSION>(Source.width());
    Info.image_height = static_cast<JDIMENSION>(Source.height());
    Info.input_components = 3;
    Info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&Info); // JFIF header, baseline Huffman coding
    jpeg_set_quality(&Info, Quality, TRUE);

    jpeg_start_compress(&Info, TRUE);
    while (Info.next_scanline < Info.image_height) {
        JSAMPROW Row = const_cast<JSAMPLE*>(Source.constScanLine(static_cast<int>(Info.next_scanline)));
        jpeg_write_scanlines(&Info, &Row, 1);
    }
    jpeg_finish_compress(&Info);
    jpeg_destroy_compress(&Info);

    QByteArray Result(reinterpret_cast<const char*>(Buffer), static_cast<qsizetype>(Size));
    std::free(Buffer);
    return Result;
}
