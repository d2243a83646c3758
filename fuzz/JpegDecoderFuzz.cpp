// The JPEG decoder on any bytes: a picture of the promised kind or none, never a crash, a
// leak or a hang.

#include "art/JpegDecoder.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QImage Picture = DecodeJpeg(Data, Size);
    FUZZ_CHECK(Picture.isNull()
               || (Picture.format() == QImage::Format_RGB32 && Picture.width() <= 1024
                   && Picture.height() <= 1024));
    return 0;
}
