/*
 * Checks the pictures and cursors that ResourcePng, ResourceBitmap and ResourceCursor return for
 * numeric ids. It covers their sizes, a few pixel colours, which ids give nothing, and that
 * repeated calls return the same decoded picture.
 */
#include "res/resources.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

struct PictureSize
{
    int id;
    int width;
    int height;
};

TEST(ResourcesTest, HandlePicturesHaveTheirSizesAndLook)
{
    const QImage first = ResourcePng(200).toImage();
    EXPECT_EQ(first.size(), QSize(26, 26));
    // Translucent green disc: at most 60 % opaque, transparent in the corners.
    const QColor centre = first.pixelColor(13, 13);
    // Only the colour channels are compared. Alpha is checked separately and may be at most 153 of
    // 255, that is 60 %.
    EXPECT_EQ(centre.rgb() & 0xFFFFFF, QColor(0, 255, 0).rgb() & 0xFFFFFF);
    EXPECT_GT(centre.alpha(), 0);
    EXPECT_LE(centre.alpha(), 153);
    EXPECT_EQ(first.pixelColor(0, 0).alpha(), 0);
    for (int id = 201; id <= 230; ++id) {
        SCOPED_TRACE(id);
        // Ids 201..230 repeat the twelve pictures 200..211: 213 gives 201, and 224 gives 200, the
        // only one at 26 × 26.
        const int same = 200 + (id - 200) % 12;
        EXPECT_EQ(ResourcePng(id).size(), same == 200 ? QSize(26, 26) : QSize(25, 25));
        EXPECT_EQ(ResourcePng(id).toImage(), ResourcePng(same).toImage());
    }
    const QImage speaker = ResourcePng(EQPLOT_HANDLE_PNG_SPEAKER).toImage();
    EXPECT_EQ(speaker.size(), QSize(25, 25));
    EXPECT_EQ(speaker.pixelColor(12, 12), QColor(255, 0, 0));
}

TEST(ResourcesTest, BitmapsHaveTheSizesTheWindowsRelyOn)
{
    const PictureSize sizes[] = {
        {231, 15, 13}, {232, 15, 13}, {233, 15, 19}, {234, 98, 26},    {235, 96, 24}, {239, 13, 13},
        {240, 13, 13}, {241, 13, 13}, {242, 13, 13}, {243, 13, 13},    {244, 13, 13}, {245, 35, 25},
        {246, 35, 25}, {247, 35, 25}, {248, 35, 25}, {249, 1280, 726}, {250, 20, 14}, {251, 20, 14},
    };
    for (const PictureSize &s : sizes) {
        SCOPED_TRACE(s.id);
        EXPECT_EQ(ResourceBitmap(s.id).size(), QSize(s.width, s.height));
        // None of these bitmaps carries an alpha channel.
        EXPECT_FALSE(ResourceBitmap(s.id).hasAlpha());
    }
    // PNG 231 and bitmap 231 are different pictures.
    EXPECT_NE(ResourcePng(231).size(), ResourceBitmap(231).size());
}

TEST(ResourcesTest, UnknownIdsGiveNothingAndPicturesAreDecodedOnce)
{
    EXPECT_TRUE(ResourcePng(199).isNull());
    EXPECT_TRUE(ResourcePng(232).isNull());
    EXPECT_TRUE(ResourceBitmap(236).isNull());
    EXPECT_TRUE(ResourceBitmap(200).isNull());
    // Both calls return the same object, so the PNG is decoded once and kept.
    EXPECT_EQ(&ResourcePng(205), &ResourcePng(205));
    EXPECT_EQ(ResourceBitmap(234).cacheKey(), ResourceBitmap(234).cacheKey());
    EXPECT_EQ(ResourceCursor(IDC_HAND_CURSOR).shape(), Qt::BitmapCursor);
    EXPECT_FALSE(ResourceCursor(IDC_HAND_CURSOR).pixmap().isNull());
    // An unknown cursor id gives the standard arrow.
    EXPECT_EQ(ResourceCursor(1).shape(), Qt::ArrowCursor);
}

} // namespace
