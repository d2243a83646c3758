#pragma once

#include "art/Art.h"

#include <array>
#include <cstddef>

// File names of the pictures in art/pictures. The program and the generator both take them
// from here; the program carries the pause picture in its resources, under ":/art/".
inline constexpr std::array<const char*, 19> ArtFileNames = {
    "skin_top_left.png",
    "skin_left.png",
    "skin_bottom_left.png",
    "skin_title_left.png",
    "skin_title_middle.png",
    "skin_title_right.png",
    "skin_top_right.png",
    "skin_right.png",
    "skin_bottom_right.png",
    "skin_bottom.png",
    "button_up.png",
    "button_over.png",
    "button_down.png",
    "button_checked.png",
    "button_disabled.png",
    "icon.png",
    "icon_48.png",
    "icon_64.png",
    "icon_128.png",
};
static_assert(ArtFileNames.size() == static_cast<std::size_t>(TArtPicture::Icon128) + 1);

inline constexpr const char* PauseFileName = "pauza.jpg";
// The lossless pictures' pixels as C++ arrays, which the program is built with.
inline constexpr const char* PixelArraysFileName = "pixels.inc";

inline const char* ArtFileName(TArtPicture Which)
{
    return ArtFileNames[static_cast<std::size_t>(Which)];
}
