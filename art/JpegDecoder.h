#pragma once

#include <QImage>
#include <cstddef>

// Decodes a JPEG with libjpeg, opened at the first call, into a QImage::Format_RGB32
// picture. Damaged or truncated data, progressive or multi-scan files and frames over
// 1024 pixels a side give a null image, the costly ones before any pixel is decoded, as
// does a libjpeg that cannot be opened; nothing is printed.
QImage DecodeJpeg(const unsigned char* Data, std::size_t Size);
