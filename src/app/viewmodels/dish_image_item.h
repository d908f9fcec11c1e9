#pragma once

#include <QImage>
#include <QPointer>
#include "app/viewmodels/painted_image_item.h"
#include <QString>

#include <memory>

// A dish photo fetched through the dish image service (so that its card colour is taken from
// it), decoded off the UI thread and drawn covering the item or fitted to its width, centred
// and clipped. QML type "DishImage".
class DishImageItem : public PaintedImageItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(DishImage)

    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    // Covers the whole item (cropping), or fitted to its width.
    Q_PROPERTY(bool covers READ covers WRITE setCovers NOTIFY coversChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)

public:
    enum class Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    explicit DishImageItem(QQuickItem *parent = nullptr);

    QString url() const { return m_url; }
    void setUrl(const QString &url);
    bool covers() const { return m_covers; }
    void setCovers(bool covers);
    Status status() const { return m_status; }

    void paint(QPainter *painter) override;

signals:
    void urlChanged();
    void coversChanged();
    void statusChanged();

private:
    void load();
    void setStatus(Status status);

    QString m_url;
    bool m_covers = true;
    Status m_status = Status::Null;
    // Shared with every other item that shows the same picture.
    std::shared_ptr<const QImage> m_image;
    // Which load a finished fetch belongs to; older ones are dropped.
    int m_generation = 0;
};
