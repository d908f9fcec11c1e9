#pragma once

#include "views/qml_view_model.h"
#include "views/view_design.h"
#include "quorel/models/text_style.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class ServiceAppContext;
struct ViewServices;

// One promotion card in the layout of the active preset: the background image (or the
// promotion stub), the tag labels and the name's line limit, the classic tone and the frames.
// Lengths named here are design values; the view scales those that the layout scales. A
// promotion image that fails is listed as failed, and the home screen redraws without it.
class WidgetPromoModel : public QmlViewModel, private view_design::ViewDesign {
    Q_OBJECT
    QML_ELEMENT

    // {"name", "tags", "imageUrl"} of the promotion.
    Q_PROPERTY(QVariantMap promotion READ promotion WRITE setPromotion NOTIFY changed)
    // The bar holds exactly this one promotion.
    Q_PROPERTY(bool single READ single WRITE setSingle NOTIFY changed)

    Q_PROPERTY(Layout layout READ layout NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString imageUrl READ imageUrl NOTIFY changed)
    // The image through the shared image cache; empty without an address.
    Q_PROPERTY(QUrl imageSource READ imageSource NOTIFY changed)
    Q_PROPERTY(int nameMaxLines READ nameMaxLines NOTIFY changed)
    // Each tag: {"text", "color" (chip fill or frame), "textColor", and in modern's frames
    // "fill", the colour inside the frame}.
    Q_PROPERTY(QVariantList tags READ tags NOTIFY changed)
    Q_PROPERTY(TextStyle tagStyle READ tagStyle NOTIFY changed)
    // The space kept below the basic card's name for the indicator (none on a single promotion).
    Q_PROPERTY(double indicatorSpace READ indicatorSpace NOTIFY changed)
    // Classic: the card colour, the frame lines and the tone.
    Q_PROPERTY(QColor cardColor READ cardColor NOTIFY changed)
    Q_PROPERTY(QColor frameColor READ frameColor NOTIFY changed)
    Q_PROPERTY(QColor toneWashColor READ toneWashColor NOTIFY changed)
    Q_PROPERTY(QColor toneGradientColor READ toneGradientColor NOTIFY changed)
    // The stub image: the design's "promotion_banner_placeholder" or the preset's own.
    Q_PROPERTY(QUrl stubSource READ stubSource NOTIFY changed)
    Q_PROPERTY(bool stubIsSvg READ stubIsSvg NOTIFY changed)
    // What the name stands on when that is known (basic's own stub behind a promotion without
    // an image: its colour where the name goes); invalid over a promotion's picture and in the
    // presets that draw over the stub.
    Q_PROPERTY(QColor nameSurface READ nameSurface NOTIFY changed)

public:
    enum class Layout { Basic, Classic, Modern };
    Q_ENUM(Layout)

    // QML's: the services come in classBegin().
    explicit WidgetPromoModel(QObject *parent = nullptr);
    WidgetPromoModel(const ViewServices &services, QObject *parent = nullptr);

    QVariantMap promotion() const { return m_promotion; }
    void setPromotion(const QVariantMap &value);
    bool single() const { return m_single; }
    void setSingle(bool value);

    Layout layout() const;
    QString name() const { return m_promotion.value(QStringLiteral("name")).toString(); }
    QString imageUrl() const { return m_promotion.value(QStringLiteral("imageUrl")).toString(); }
    QUrl imageSource() const;
    int nameMaxLines() const;
    QVariantList tags() const;
    TextStyle tagStyle() const;
    double indicatorSpace() const { return m_single ? 0 : 40; }
    QColor cardColor() const;
    QColor frameColor() const;
    QColor toneWashColor() const;
    QColor toneGradientColor() const;
    QUrl stubSource() const;
    bool stubIsSvg() const;
    QColor nameSurface() const;
    // The mean colour of the top half of the preset's own stub picture; invalid for a stub the
    // design names, or one that cannot be read.
    QColor stubTopColor() const;

    // The card's image could not be loaded (`fromPlaceholder`: its view drew the error
    // placeholder): logged, and the first time the address is listed as failed and the context
    // is announced again from the event loop.
    Q_INVOKABLE void imageFailed(const QString &error, bool fromPlaceholder);

signals:
    void changed();

private:
    void attach(const ViewServices &services) override;
    std::shared_ptr<ServiceAppContext> m_contextService;
    QVariantMap m_promotion;
    bool m_single = false;
};
