#pragma once

#include <QImage>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kelo {

// A picture as QML hands it from one C++ item to another (the player's artwork to an artwork
// square): an image, or none. QML has no type for QImage. A plain value.
class Picture {
    Q_GADGET
    QML_VALUE_TYPE(picture)
    Q_PROPERTY(bool isNull READ isNull CONSTANT)

public:
    Picture() = default;
    explicit Picture(QImage image) : image_(std::move(image)) {}

    const QImage& image() const { return image_; }
    bool isNull() const { return image_.isNull(); }

    // The same picture: the same image data, or none on both sides.
    friend bool operator==(const Picture& a, const Picture& b) {
        return a.isNull() == b.isNull() && (a.isNull() || a.image_.cacheKey() == b.image_.cacheKey());
    }

private:
    QImage image_;
};

} // namespace kelo
