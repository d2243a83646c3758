#pragma once

#include <QIcon>
#include <QImage>

// Every picture of the game. The skin pieces are named after the picture
// controls that show them on the main window.
enum class TArtPicture {
    SkinTopLeft,     // Image1, 6x24
    SkinLeft,        // Image2, 6x2, stretched
    SkinBottomLeft,  // Image3, 6x9
    SkinTitleLeft,   // Image4, 22x22
    SkinTitleMiddle, // Image5, 1x22, stretched
    SkinTitleRight,  // Image6, 39x22
    SkinTopRight,    // Image7, 5x24
    SkinRight,       // Image8, 5x2, stretched
    SkinBottomRight, // Image9, 5x9
    SkinBottom,      // Image10, 2x6, stretched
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
