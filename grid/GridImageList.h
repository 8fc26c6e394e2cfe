#pragma once
// The image list a grid can be bound to: equally sized pictures addressed by
// index, for row and cell images.
#include <QPixmap>
#include <vector>

namespace tempix {

class GridImageList {
public:
    GridImageList(int imageWidth, int imageHeight) : m_width(imageWidth), m_height(imageHeight) {}
    int ImageWidth() const { return m_width; }
    int ImageHeight() const { return m_height; }
    int Count() const { return static_cast<int>(m_images.size()); }
    // Index 1 is the first image; 0 means none.
    void Add(const QPixmap& image) { m_images.push_back(image.scaled(m_width, m_height)); }
    const QPixmap* Image(int index) const {
        return index >= 1 && index <= Count() ? &m_images[static_cast<size_t>(index - 1)] : nullptr;
    }

private:
    int m_width;
    int m_height;
    std::vector<QPixmap> m_images;
};

} // namespace tempix
