/*
 * Converts between COLORREF pixels and PNG files through libpng's simplified API, where a
 * png_image is set up, used and released within one call. Both directions go through a packed
 * buffer of three bytes a pixel, and both report failure by returning false.
 */
#include "png_file.h"

#include <png.h>

namespace ombrio::pages {

bool WritePng(const std::string& posixPath, int width, int height, const std::vector<COLORREF>& pixels) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return false;
    // A COLORREF keeps red in its lowest byte and has a fourth, unused byte, so the pixels are
    // unpacked one by one instead of being handed over as they are.
    std::vector<png_byte> rgb;
    rgb.reserve(pixels.size() * 3);
    for (COLORREF pixel : pixels) {
        rgb.push_back(GetRValue(pixel));
        rgb.push_back(GetGValue(pixel));
        rgb.push_back(GetBValue(pixel));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // The row stride of 0 tells libpng that the rows follow each other without padding, as they do
    // in rgb.
    const bool written = png_image_write_to_file(&image, posixPath.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}

bool ReadPng(const std::string& posixPath, Picture& picture) {
    constexpr png_uint_32 kLargestSide = 16384;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, posixPath.c_str()) == 0)
        return false;
    // Checked before the buffer is allocated, because the sizes come from the file. At the limit
    // the buffer takes 16384 * 16384 * 3 = 805306368 bytes.
    if (image.width == 0 || image.height == 0 || image.width > kLargestSide || image.height > kLargestSide) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    // libpng releases the image here whether or not the read succeeds, so only the early return
    // above frees it. The caller's picture is still untouched if this fails.
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0)
        return false;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels.clear();
    picture.pixels.reserve(rgb.size() / 3);
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        picture.pixels.push_back(RGB(rgb[i], rgb[i + 1], rgb[i + 2]));
    return true;
}

} // namespace ombrio::pages
