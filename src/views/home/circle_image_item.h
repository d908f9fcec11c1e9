#pragma once

#include "views/widgets/painted_image_item.h"

#include <QColor>
#include <QImage>
#include <QQmlEngine>
#include <QString>

#include <memory>

class QSvgRenderer;

// A picture clipped to the circle of its box, on a disc of `background`: the network image at
// `address` through the shared image cache, cropped to cover, drawn at once when it arrives;
// until then and when it cannot be loaded, the placeholder (an asset path, a "qrc:" URL or a
// network address; a vector drawing with `placeholderVector`, tinted with `placeholderTint`
// when that is valid). QML type "CircleImage".
class CircleImageItem : public PaintedImageItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(CircleImage)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY addressChanged)
    Q_PROPERTY(QColor background READ background WRITE setBackground NOTIFY lookChanged)
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder NOTIFY lookChanged)
    Q_PROPERTY(bool placeholderVector READ placeholderVector WRITE setPlaceholderVector NOTIFY lookChanged)
    Q_PROPERTY(QColor placeholderTint READ placeholderTint WRITE setPlaceholderTint NOTIFY lookChanged)
    // The network image is drawn (loaded and not failed).
    Q_PROPERTY(bool imageShown READ imageShown NOTIFY imageShownChanged)

public:
    explicit CircleImageItem(QQuickItem *parent = nullptr);
    ~CircleImageItem() override;

    QString address() const { return m_address; }
    void setAddress(const QString &address);
    QColor background() const { return m_background; }
    void setBackground(const QColor &color);
    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString &placeholder);
    bool placeholderVector() const { return m_placeholderVector; }
    void setPlaceholderVector(bool vector);
    QColor placeholderTint() const { return m_placeholderTint; }
    void setPlaceholderTint(const QColor &color);
    bool imageShown() const { return !m_image.isNull(); }

    void paint(QPainter *painter) override;

signals:
    void addressChanged();
    void lookChanged();
    void imageShownChanged();
    // The network image could not be loaded.
    void failed(const QString &error);

private:
    void loadPlaceholder();
    void setImage(QImage image);
    // Loads a network address through the image cache into `target` (a member of this item).
    void fetch(const QString &address, QImage CircleImageItem::*target, bool reportFailure);

    QString m_address;
    QColor m_background;
    QString m_placeholder;
    bool m_placeholderVector = true;
    QColor m_placeholderTint;
    QImage m_image;
    QImage m_placeholderImage;
    std::unique_ptr<QSvgRenderer> m_placeholderRenderer;
    int m_generation = 0;
};
