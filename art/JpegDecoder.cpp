#include "art/JpegDecoder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE declared first
#include <optional>
#include <vector>

#include <jpeglib.h>

namespace {

// libjpeg is opened when the first picture is decoded, not with the program: only the pause
// picture needs it, and a library loaded at start costs every start the binding of its
// symbols and puts one more library in the way of every symbol Qt looks up.
struct TJpegLibrary {
    decltype(&jpeg_std_error) StdError;
    decltype(&jpeg_CreateDecompress) CreateDecompress;
    decltype(&jpeg_mem_src) MemSrc;
    decltype(&jpeg_read_header) ReadHeader;
    decltype(&jpeg_has_multiple_scans) HasMultipleScans;
    decltype(&jpeg_start_decompress) StartDecompress;
    decltype(&jpeg_read_scanlines) ReadScanlines;
    decltype(&jpeg_finish_decompress) FinishDecompress;
    decltype(&jpeg_destroy_decompress) DestroyDecompress;
};

#ifdef _WIN32
// The DLL beside the program.
using TLibrary = HMODULE;
TLibrary OpenLibrary(const char* Name) { return ::LoadLibraryA(Name); }
void* FindSymbol(TLibrary Library, const char* Name)
{
    return reinterpret_cast<void*>(::GetProcAddress(Library, Name));
}
void CloseLibrary(TLibrary Library) { ::FreeLibrary(Library); }
#else
using TLibrary = void*;
TLibrary OpenLibrary(const char* Name) { return ::dlopen(Name, RTLD_NOW | RTLD_LOCAL); }
void* FindSymbol(TLibrary Library, const char* Name) { return ::dlsym(Library, Name); }
void CloseLibrary(TLibrary Library) { ::dlclose(Library); }
#endif

template <typename TFunction>
bool FindJpegFunction(TLibrary Library, const char* Name, TFunction& Function)
{
    Function = reinterpret_cast<TFunction>(FindSymbol(Library, Name));
    return Function != nullptr;
}

std::optional<TJpegLibrary> OpenJpegLibrary()
{
    // Kept open for the rest of the run.
    const TLibrary Library = OpenLibrary(ZORVAK_JPEG_LIBRARY);
    if (Library == nullptr)
        return std::nullopt;
    TJpegLibrary Jpeg{};
    if (FindJpegFunction(Library, "jpeg_std_error", Jpeg.StdError)
        && FindJpegFunction(Library, "jpeg_CreateDecompress", Jpeg.CreateDecompress)
        && FindJpegFunction(Library, "jpeg_mem_src", Jpeg.MemSrc)
        && FindJpegFunction(Library, "jpeg_read_header", Jpeg.ReadHeader)
        && FindJpegFunction(Library, "jpeg_has_multiple_scans", Jpeg.HasMultipleScans)
        && FindJpegFunction(Library, "jpeg_start_decompress", Jpeg.StartDecompress)
        && FindJpegFunction(Library, "jpeg_read_scanlines", Jpeg.ReadScanlines)
        && FindJpegFunction(Library, "jpeg_finish_decompress", Jpeg.FinishDecompress)
        && FindJpegFunction(Library, "jpeg_destroy_decompress", Jpeg.DestroyDecompress))
        return Jpeg;
    CloseLibrary(Library);
    return std::nullopt;
}

const TJpegLibrary* JpegLibrary()
{
    static const std::optional<TJpegLibrary> Library = OpenJpegLibrary();
    return Library ? &*Library : nullptr;
}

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

bool ReadHeader(const TJpegLibrary& Jpeg, jpeg_decompress_struct* Info, TErrorManager* Errors,
                const unsigned char* Data, std::size_t Size)
{
    if (setjmp(Errors->Escape))
        return false;
    Jpeg.CreateDecompress(Info, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
    Jpeg.MemSrc(Info, Data, static_cast<unsigned long>(Size));
    if (Jpeg.ReadHeader(Info, TRUE) != JPEG_HEADER_OK)
        return false;
    if (Info->image_width == 0 || Info->image_height == 0
        || Info->image_width > MaxSide || Info->image_height > MaxSide)
        return false;
    if (Info->progressive_mode || Jpeg.HasMultipleScans(Info))
        return false;
    Info->out_color_space = JCS_RGB;
    return true;
}

bool ReadPixels(const TJpegLibrary& Jpeg, jpeg_decompress_struct* Info, TErrorManager* Errors,
                JSAMPLE* RowBuffer, uchar* Bits, qsizetype Stride)
{
    if (setjmp(Errors->Escape))
        return false;
    Jpeg.StartDecompress(Info);
    if (Info->output_components != 3 || Info->output_width != Info->image_width
        || Info->output_height != Info->image_height)
        return false;
    JSAMPROW Row = RowBuffer;
    while (Info->output_scanline < Info->output_height) {
        auto* Line = reinterpret_cast<QRgb*>(Bits + Stride * Info->output_scanline);
        if (Jpeg.ReadScanlines(Info, &Row, 1) != 1)
            return false;
        for (JDIMENSION X = 0; X < Info->output_width; ++X)
            Line[X] = qRgb(RowBuffer[3 * X], RowBuffer[3 * X + 1], RowBuffer[3 * X + 2]);
    }
    Jpeg.FinishDecompress(Info);
    return true;
}

} // namespace

QImage DecodeJpeg(const unsigned char* Data, std::size_t Size)
{
    if (Data == nullptr || Size == 0)
        return {};
    const TJpegLibrary* Jpeg = JpegLibrary();
    if (Jpeg == nullptr)
        return {};

    jpeg_decompress_struct Info{};
    TErrorManager Errors{};
    Info.err = Jpeg->StdError(&Errors.Base);
    Errors.Base.error_exit = LeaveOnError;
    Errors.Base.emit_message = LeaveOnWarning;
    Errors.Base.output_message = StayQuiet;

    QImage Picture;
    if (ReadHeader(*Jpeg, &Info, &Errors, Data, Size)) {
        Picture = QImage(static_cast<int>(Info.image_width), static_cast<int>(Info.image_height),
                         QImage::Format_RGB32);
        std::vector<JSAMPLE> RowBuffer(static_cast<std::size_t>(Info.image_width) * 3);
        if (Picture.isNull()
            || !ReadPixels(*Jpeg, &Info, &Errors, RowBuffer.data(), Picture.bits(), Picture.bytesPerLine()))
            Picture = QImage();
    }
    Jpeg->DestroyDecompress(&Info);
    return Picture;
}
