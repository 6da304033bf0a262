#pragma once
#include <QIcon>
#include <QPixmap>
#include <vector>

// Images of one size that views refer to by index (tree nodes, tool buttons).
class cuiImageList
{
public:
    explicit cuiImageList(int size = 16) : size(size) {}

    int Add(const QPixmap& image)
    {
        images.push_back(image);
        return Count() - 1;
    }
    int Count() const { return static_cast<int>(images.size()); }
    int Size() const { return size; }
    // A null icon for an index outside the list.
    QIcon Icon(int index) const
    {
        return index >= 0 && index < Count() ? QIcon(images[index]) : QIcon();
    }
    QPixmap Image(int index) const
    {
        return index >= 0 && index < Count() ? images[index] : QPixmap();
    }

private:
    int size;
    std::vector<QPixmap> images;
};
