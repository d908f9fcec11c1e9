#pragma once

#include "core/services/service_dish_images.h"
#include "views/widgets/painted_image_item.h"

#include <QImage>
#include <QPointer>
#include <QSize>
#include <QString>

#include <memory>

// A dish photo fetched through the dish image service (so that its card colour is taken from
// it), decoded off the UI thread at the size it is drawn at, and drawn covering the item or
// fitted to its width, centred and clipped. When the item's size changes so much that the
// picture it has would be enlarged, or would be more than twice the size needed, the picture is
// decoded again for the new size; the one it has is drawn meanwhile. QML type "DishImage".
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
    // The pixels the item has now (null while none).
    QImage picture() const { return m_image ? *m_image : QImage(); }

    // The bound a picture is decoded for in an item of `size` pixels: the item's size when it
    // covers it, its width alone when it is fitted to the width; empty while there is no size.
    static QSize boundFor(const QSizeF &size, bool covers);
    // Whether a picture decoded for `decodedFor` serves an item that needs `needed`: it is not
    // smaller in either direction and not more than twice as large in both (in width, for a
    // bound of no height).
    static bool serves(const QSize &decodedFor, const QSize &needed);

    void paint(QPainter *painter) override;

signals:
    void urlChanged();
    void coversChanged();
    void statusChanged();

protected:
    // The dish image service it fetches through: the views' services of its engine.
    void classBegin() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    QPointer<ServiceDishImages> m_images;
    // Starts a fetch when the picture held does not serve the item's size and none is running.
    void fetchIfNeeded();
    void finished(int generation, std::shared_ptr<const QImage> image);
    void setStatus(Status status);
    QSize neededBound() const;

    QString m_url;
    bool m_covers = true;
    Status m_status = Status::Null;
    // Shared with every other item that shows the same picture at the same bound.
    std::shared_ptr<const QImage> m_image;
    // The bound the picture held, or the one being fetched, was asked for.
    QSize m_decodedFor;
    QSize m_fetchingFor;
    bool m_fetching = false;
    // Which address a finished fetch belongs to; fetches for an older one are dropped.
    int m_generation = 0;
};
