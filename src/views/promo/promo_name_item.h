#pragma once

#include "core/tools/promo_name_layout.h"
#include "quorel/services/service_quorel_design.h"
#include "views/widgets/painted_image_item.h"
#include "support/ui/service_display_scale.h"

#include <QString>

#include <QPointer>

#include <memory>

// A promotion name drawn as the design wants it: the marked-up pieces in the preset's base
// style, shrunk to the largest size that fits the box and the line limit, with rounded colour
// bands behind the coloured pieces drawn first. The bands may reach `overflow` pixels outside
// the box, so the item is that much larger than the box on every side. QML type "PromoNameText".
class PromoNameItem : public PaintedImageItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(PromoNameText)

    // The promotion's name with its markup.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(int maxLines READ maxLines WRITE setMaxLines NOTIFY maxLinesChanged)
    // What the name stands on, when known: a piece whose colour can practically not be seen
    // there takes another key of the palette.
    Q_PROPERTY(QColor surfaceColor READ surfaceColor WRITE setSurfaceColor NOTIFY surfaceColorChanged)
    Q_PROPERTY(double overflow READ overflow CONSTANT)
    // The size the name is drawn at, for the box it has now.
    Q_PROPERTY(double fontSize READ fontSize NOTIFY laidOut)
    // Every line of the name is drawn (none cut by the line limit or the box).
    Q_PROPERTY(bool complete READ complete NOTIFY laidOut)

public:
    static constexpr double kOverflow = 12;
    // A name that does not fit at half its size goes on shrinking down to this (times the font
    // factor) before lines are cut.
    static constexpr double kMinFontSize = 14;

    explicit PromoNameItem(QQuickItem *parent = nullptr);
    ~PromoNameItem() override;

    QString name() const { return m_name; }
    void setName(const QString &name);
    int maxLines() const { return m_maxLines; }
    void setMaxLines(int maxLines);
    QColor surfaceColor() const { return m_surfaceColor; }
    void setSurfaceColor(const QColor &color);
    static double overflow() { return kOverflow; }
    double fontSize() const { return m_layout ? m_layout->fontSize() : 0; }
    bool complete() const { return !m_layout || !m_layout->exceedsLines(); }

    // The runs, base size and options of a name in the active design and preset: left-aligned
    // in basic, centred in the others; sizes times the display's font factor.
    struct Style {
        QList<TextSpan> spans;
        PromoNameLayout::Options options;
        double baseSize = 60;
        // Centred vertically in its box (classic) or at the top.
        bool verticalCentre = false;
    };
    static Style styleFor(const ServiceQuorelDesign &design, double fontFactor, const QString &name, int maxLines,
                          const QColor &surface = QColor());

    void paint(QPainter *painter) override;

signals:
    void nameChanged();
    void maxLinesChanged();
    void surfaceColorChanged();
    void laidOut();

protected:
    // The design and the display scale it draws with: the views' services of its engine.
    void classBegin() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void setDesign(ServiceQuorelDesign *design);
    void relayout();

    QPointer<ServiceQuorelDesign> m_design;
    QPointer<ServiceDisplayScale> m_scale;
    QString m_name;
    int m_maxLines = 3;
    QColor m_surfaceColor;
    bool m_verticalCentre = false;
    std::unique_ptr<PromoNameLayout> m_layout;
};
