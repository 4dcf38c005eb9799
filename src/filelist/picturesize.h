// The width and height of a picture, read from its file's header for an image tag.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

struct TPictureSize {
    int Width = -1, Height = -1;  // -1, -1: unknown
    bool Known() const noexcept { return Width >= 0 && Height >= 0; }
};

// The size of the picture in FileName, chosen by its extension (.bmp, .gif, .png, .jpg, .jpeg)
// and its signature; (-1, -1) when the file is missing, not a regular file, too short, damaged
// or of another kind. Never ends the program, whatever the bytes.
TPictureSize PictureSize(const std::string& FileName);
// The same for a picture's first bytes in memory (LowerExt with its dot, e.g. ".png").
TPictureSize PictureSizeOf(std::string_view Bytes, std::string_view LowerExt);

}  // namespace orvane
