#pragma once

#include <QImage>

// The 200x187 picture of a steaming cup shown while the game is paused.
QImage DrawPausePicture();
