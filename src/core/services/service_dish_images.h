#pragma once

#include "core/services/dish_images/fetch_slots.h"
#include "core/services/dish_images/image_file_cache.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class ServiceQuorelDesign;
class ToolsEventBus;

// The card colours of recommended dishes and the image files of their pictures. Dish images are
// fetched through the shared image cache; in the corner modes of the design's
// "background_dish" ("color_left", "color_right") the colour of the picture's bottom-left or
// bottom-right pixel is remembered per address and announced with EventDishImageLoaded, so that
// the card continues the photo. Any other non-default value is a fixed colour for every dish.
// At most "ServiceDishImages.keyConcurrentFetches" downloads (10 by default) run at once.
// A lazy singleton of the service registry.
class ServiceDishImages : public QObject {
    Q_OBJECT
    // The bound on fetches at once.
    Q_PROPERTY(int concurrentFetches READ concurrentFetches NOTIFY concurrentFetchesChanged)

public:
    static inline const QString keyConcurrentFetches = QStringLiteral("ServiceDishImages.keyConcurrentFetches");
    static constexpr int defaultConcurrentFetches = 10;
    // The "Accept" header of every dish image download.
    static inline const QByteArray acceptHeader =
        QByteArray("image/png,image/bmp,image/jpg,image/tiff,image/gif,image/jpeg,image/webp");

    enum class Corner { left, right };

    // `cache` is the shared image cache, `design` the design whose "background_dish" picks the
    // card colours, `events` the bus that hears of a photo whose colour was found,
    // `concurrentFetches` the bound on downloads at once (see readConcurrentFetches for the
    // stored setting).
    ServiceDishImages(std::shared_ptr<ImageFileCache> cache, std::shared_ptr<ServiceQuorelDesign> design,
                      std::shared_ptr<ToolsEventBus> events, int concurrentFetches = defaultConcurrentFetches,
                      QObject *parent = nullptr);

    // The card colour for the dish image at `url` by the design's "background_dish": none for
    // absent, "" and "default"; the remembered corner colour in the corner modes; otherwise that
    // text read as a colour (none when it is not one).
    std::optional<QColor> getColor(const QString &url);
    // The image file, from the cache or downloaded; in a corner mode its colour is extracted
    // the first time. Throws ImageFileError (logged) when it cannot be had or decoded.
    QCoro::Task<ImageFile> getImageFile(QString url);
    // The picture at `url` decoded (off the UI thread) no larger than it is drawn: at the
    // smallest size that covers `bound` (decodedSize), full size for an empty bound. One copy
    // for every caller of the same bound while any of them holds it: the cards and bars that
    // show one dish share its pixels. Null when the bytes are no image; throws ImageFileError
    // (logged) when they cannot be had.
    QCoro::Task<std::shared_ptr<const QImage>> getDecodedImage(QString url, QSize bound = {});
    QCoro::Task<std::optional<QByteArray>> getFileFromCache(QString key);
    QCoro::Task<QByteArray> downloadFile(QString url, ImageRequestHeaders headers);
    // Empties the colour cache.
    void clearCache();

    // The colour of the bottom-left (or bottom-right) pixel of an encoded image; nothing when
    // the bytes are no image.
    static std::optional<QColor> extractColor(const QByteArray &bytes, Corner corner);
    // The size a picture of `source` pixels is decoded at for `bound`: scaled, keeping its
    // proportions, to the smallest size whose width and height both reach the bound's (a
    // height of 0 asks for the width alone), never larger than the picture itself. An empty
    // bound asks for the full size.
    static QSize decodedSize(const QSize &source, const QSize &bound);
    // The corner of a "background_dish" value, nothing for the other modes.
    static std::optional<Corner> cornerOf(const std::optional<QString> &mode);
    // A fixed card colour of a "background_dish" value; nothing for the default and corner
    // modes and for a text that is no colour.
    static std::optional<QColor> fixedColorOf(const std::optional<QString> &mode);
    // The stored setting as a bound: 10 when missing or not a whole number above 0.
    static int readConcurrentFetches(const std::optional<QString> &stored);

    int concurrentFetches() const { return m_slots.limit(); }
    int fetchesInProgress() const { return m_inProgress; }

signals:
    void concurrentFetchesChanged();

private:
    // Empties the colour cache when "background_dish" differs from the remembered mode.
    void checkDesign();
    QCoro::Task<ImageFile> fetch(QString url);

    std::shared_ptr<ImageFileCache> m_cache;
    std::shared_ptr<ServiceQuorelDesign> m_design;
    std::shared_ptr<ToolsEventBus> m_events;
    // Decoded pictures by bound and address, while something shows them.
    QHash<QString, std::weak_ptr<const QImage>> m_decoded;
    QHash<QString, QColor> m_colors;
    std::optional<QString> m_mode;
    bool m_modeSeen = false;
    int m_inProgress = 0;
    FetchSlots m_slots;
};
