#pragma once

#include <QIcon>
#include <QImage>

// Every picture of the game. The skin pieces make the main window's frame and title strip,
// each named after its place there.
enum class TArtPicture {
    SkinTopLeft,     // 6x24
    SkinLeft,        // 6x2, stretched
    SkinBottomLeft,  // 6x9
    SkinTitleLeft,   // 22x22
    SkinTitleMiddle, // 1x22, stretched
    SkinTitleRight,  // 39x22
    SkinTopRight,    // 5x24
    SkinRight,       // 5x2, stretched
    SkinBottomRight, // 5x9
    SkinBottom,      // 2x6, stretched
    ButtonUp,
    ButtonOver,
    ButtonDown,
    ButtonChecked,
    ButtonDisabled, // 80x25
    Icon,           // 32x32, 256-colour palette
    // The icon at the sizes of the installed theme icons, for the window system: enlarged by
    // the largest whole factor that fits, each pixel a square block, centred on a transparent
    // ground where the size is no multiple of 32.
    Icon48,
    Icon64,
    Icon128
};

// A lossless picture built into the program: the 24-bit ones as QImage::Format_RGB32, the
// icon as stored (QImage::Format_Indexed8), its larger sizes as QImage::Format_ARGB32, the
// form the window system takes icons in.
QImage ArtPicture(TArtPicture Which);

// The picture shown while the game is paused, 200x187, decoded on the first
// call and kept; a null image if its data cannot be decoded.
QImage PausePicture();

// The icon of the program's windows, in the sizes taskbars and switchers ask for, so that none
// of them has to blur it by scaling. Every size is a built-in picture: nothing is scaled.
QIcon AppIcon();
