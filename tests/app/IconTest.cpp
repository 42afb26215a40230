// The program icon's two images: their sizes and their colours.
#include <gtest/gtest.h>

#include <QImage>
#include <set>

#include "res/IconData.h"

namespace {

// Decodes both embedded PNG images and checks that each has its stated width and height and uses
// between 3 and 16 different colours.
TEST(ProgramIcon, TwoImagesOfSixteenColours) {
    const struct {
        const unsigned char* data;
        size_t size;
        int side;
    } images[] = {{pennaroIcon16, pennaroIcon16Size, 16}, {pennaroIcon32, pennaroIcon32Size, 32}};
    for (const auto& image : images) {
        QImage picture;
        ASSERT_TRUE(picture.loadFromData(image.data, static_cast<int>(image.size), "PNG")) << image.side;
        EXPECT_EQ(picture.width(), image.side);
        EXPECT_EQ(picture.height(), image.side);
        // The set keeps one entry for each different pixel value, so its size is the number of
        // colours used, however often they occur.
        std::set<QRgb> colours;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) colours.insert(picture.pixel(x, y));
        EXPECT_LE(colours.size(), 16u) << image.side;
        EXPECT_GT(colours.size(), 2u) << image.side;  // a picture, not a blank square
    }
}

}  // namespace
