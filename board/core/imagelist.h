#pragma once

#include <QImage>
#include <QString>
#include <QVector>

class Canvas;

// The pictures of the exercises: 32 x 32 images with transparent parts, numbered from 0.
class ImageList
{
public:
    static constexpr int kWidth = 32;
    static constexpr int kHeight = 32;
    static constexpr int kPictureCount = 9;

    // The nine pictures compiled into the game (":/pictures/1.png" .. "9.png").
    // A picture that cannot be read becomes a blank and is listed in errors().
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

    const QStringList& errors() const { return m_errors; }

private:
    QVector<QImage> m_images;
    QStringList m_errors;
};
