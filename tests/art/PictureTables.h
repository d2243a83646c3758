#pragma once

#include "art/Art.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

struct TNamedPixel {
    QPoint At;
    QRgb Colour;
};

// One row of a picture's description: the pixels it names with their colours.
// Where two rows of one picture name the same pixel, the later row wins.
struct TTableRow {
    QString Name;
    std::vector<TNamedPixel> Pixels;
};

struct TPictureEntry {
    TArtPicture Which;
    QString Name;
    QSize Size;
};

// The ten skin pieces and the five button pictures.
const std::vector<TPictureEntry>& LosslessPictures();

// The described pixels of one of those pictures, in override order.
std::vector<TTableRow> TableOf(TArtPicture Which);
