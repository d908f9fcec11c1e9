#pragma once

#include "core/tools/barcode_drawing.h"
#include "views/widgets/painted_image_item.h"

#include <QQmlEngine>
#include <QString>

#include <memory>

class QSvgRenderer;

// The drawing of WidgetBarcode: the data text `content` as a code of `type` (BarcodeDrawing), scaled into the
// item keeping its proportions and centred, in opaque black. Data that no code can hold shows a
// placeholder: a grey frame with a cross. QML type "BarcodeView".
class BarcodeItem : public PaintedImageItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(BarcodeView)
    // The data text ("data" is taken by every item's children).
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY drawingChanged)
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY drawingChanged)
    // Nothing could be drawn and the placeholder is shown.
    Q_PROPERTY(bool placeholder READ isPlaceholder NOTIFY drawingChanged)
    Q_PROPERTY(bool drawn READ isDrawn NOTIFY drawingChanged)

public:
    explicit BarcodeItem(QQuickItem *parent = nullptr);
    ~BarcodeItem() override;

    QString content() const { return m_content; }
    void setContent(const QString &content);
    QString type() const { return m_type; }
    void setType(const QString &type);
    bool isPlaceholder() const { return m_drawing.tooLong; }
    bool isDrawn() const { return !m_drawing.isEmpty(); }
    const BarcodeDrawing &drawing() const { return m_drawing; }

    void paint(QPainter *painter) override;

signals:
    void drawingChanged();

private:
    void refresh();

    QString m_content;
    QString m_type = QStringLiteral("qr");
    BarcodeDrawing m_drawing;
    std::unique_ptr<QSvgRenderer> m_renderer;
    bool m_complete = false;
};
