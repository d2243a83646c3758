#pragma once

#include <QByteArray>
#include <QImage>

// A baseline JFIF JPEG of three colour components, made with libjpeg.
QByteArray EncodeJpeg(const QImage& Picture, int Quality);
