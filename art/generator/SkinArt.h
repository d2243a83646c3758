#pragma once

#include "art/Art.h"

#include <QImage>

// One of the ten frame and title-strip pieces, SkinTopLeft to SkinBottom.
QImage DrawSkinPicture(TArtPicture Which);
