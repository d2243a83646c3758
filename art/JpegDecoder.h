#pragma once

#include <QImage>
#include <cstddef>

// Decodes a JPEG with libjpeg into a QImage::Format_RGB32 picture. Damaged,
// truncated or implausibly large data gives a null image; nothing is printed.
QImage DecodeJpeg(const unsigned char* Data, std::size_t Size);
