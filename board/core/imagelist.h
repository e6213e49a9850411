#pragma once

#include "canvas.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QVector>

#include <memory>

// The pictures of the exercises: 32 x 32 images with transparent parts, numbered from 0.
class ImageList
{
public:
    static constexpr int kWidth = 32;
    static constexpr int kHeight = 32;
    static constexpr int kPictureCount = 9;

    // The nine pictures compiled into the game (":/pictures/1.png" .. "9.png").
    // A picture that cannot be read becomes a blank and is listed in errors().
    // Their larger drawings ("<k>@1.25x.png", "<k>@1.5x.png", "<k>@2x.png") are read the first
    // time a canvas draws at a ratio above 1.
    static ImageList fromResources();

    // Adds an image, scaled to 32 x 32 if it has another size.
    void add(const QImage& image);
    int count() const { return int(m_images.size()); }
    // Image k, or a null image when there is none of that number.
    QImage image(int k) const;
    // Draws image k with its top-left corner at (x, y); transparent parts leave what
    // lies below. Nothing is drawn for a number the list does not hold.
    void Draw(Canvas& canvas, int x, int y, int k) const;
    // Image k on a white ground, 32 x 32; a null image when there is none.
    QImage bitmap(int k) const;
    // Image k, or image k on a white ground, as a picture a canvas draws at
    // any ratio: at ratios above 1 from the larger drawings where there are
    // any, the 32 x 32 image scaled otherwise.
    CanvasPicture picture(int k) const;
    CanvasPicture bitmapPicture(int k) const;

    // The scales the larger drawings are made at.
    static constexpr qreal kLargerScales[] = { 1.25, 1.5, 2.0 };

    const QStringList& errors() const { return m_errors; }

private:
    // The larger drawings, read when first asked for and shared by copies of the list.
    struct Larger {
        QString pathPattern;
        QHash<int, QImage> images;
        QImage at(int k, qreal ratio, bool onWhite);
    };

    QVector<QImage> m_images;
    QStringList m_errors;
    std::shared_ptr<Larger> m_larger;
};
