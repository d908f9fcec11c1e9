#pragma once

#include "views/widgets/painted_image_item.h"

#include <QColor>
#include <QString>

#include <memory>

class QSvgRenderer;

// An SVG asset drawn to the item's size and, when a colour is given, tinted with it: the
// colour takes the drawing's shape (source-in). QML type "SvgIcon".
class SvgIconItem : public PaintedImageItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(SvgIcon)
    // An asset path ("assets/icons/close.32.svg") or a URL ("qrc:/...", "file:...").
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    // Invalid or fully transparent: the drawing's own colours.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // The drawing's aspect ratio (width / height); 1 until a drawing is loaded.
    Q_PROPERTY(double aspectRatio READ aspectRatio NOTIFY sourceChanged)
    Q_PROPERTY(bool valid READ isValid NOTIFY sourceChanged)

public:
    explicit SvgIconItem(QQuickItem *parent = nullptr);
    ~SvgIconItem() override;

    QString source() const { return m_source; }
    void setSource(const QString &source);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    double aspectRatio() const;
    bool isValid() const;

    void paint(QPainter *painter) override;

signals:
    void sourceChanged();
    void colorChanged();

private:
    QString m_source;
    QColor m_color;
    std::unique_ptr<QSvgRenderer> m_renderer;
};
