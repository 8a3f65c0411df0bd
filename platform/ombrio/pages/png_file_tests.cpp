/*
 * Writes small pictures to the temporary folder and reads them back with libpng itself, not with
 * ReadPng, so that a mistake made alike in both directions could not hide.
 */
#include "png_file.h"

#include <png.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The process id in the name keeps test runs going on at the same time from sharing a file.
std::string TemporaryFile(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name)).string();
}

TEST(PngFiles, KeepEveryPixelOfThePicture) {
    const std::string path = TemporaryFile("three-by-two.png");
    // Three by two shows swapped sides, and RGB(10, 20, 30) shows swapped channels.
    const std::vector<COLORREF> pixels{RGB(255, 0, 0),  RGB(0, 255, 0),     RGB(0, 0, 255),
                                       RGB(10, 20, 30), RGB(255, 255, 255), RGB(0, 0, 0)};
    ASSERT_TRUE(ombrio::pages::WritePng(path, 3, 2, pixels));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0);
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0);
    for (size_t i = 0; i < pixels.size(); ++i)
        EXPECT_EQ(RGB(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]), pixels[i]) << i;
    std::filesystem::remove(path);
}

TEST(PngFiles, AreNotWrittenForInconsistentSizesOrUnwritablePaths) {
    const std::string path = TemporaryFile("wrong.png");
    EXPECT_FALSE(ombrio::pages::WritePng(path, 2, 2, std::vector<COLORREF>(3)));
    // No pixels do agree with 0 by 0, so it is the check for positive sizes that must refuse this
    // one.
    EXPECT_FALSE(ombrio::pages::WritePng(path, 0, 0, {}));
    EXPECT_FALSE(std::filesystem::exists(path));
    // The sizes agree here, so the failure has to come from opening the file.
    EXPECT_FALSE(ombrio::pages::WritePng("/nonexistent-folder/x.png", 1, 1, {RGB(1, 2, 3)}));
}

} // namespace
