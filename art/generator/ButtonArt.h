#pragma once

#include "art/Art.h"

#include <QImage>

// One of the five 80x25 button pictures, ButtonUp to ButtonDisabled.
QImage DrawButtonPicture(TArtPicture Which);
