#pragma once

#include "quorel/tools/text_span.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;
class QTextLayout;

// Where the band behind a coloured piece of a promotion name sits, relative to the line box of
// the text: some display families draw their glyphs low in a tall line box, so their band is
// moved down and made lower.
struct PromoNameBandGeometry {
    double down = 0;
    double lower = 0;
    // Always: 6 to the left of the text and 12 wider, corners of radius 4 (unscaled).
    static constexpr double left = 6;
    static constexpr double wider = 12;
    static constexpr double radius = 4;

    // 11 down and 18 lower for "Pragmatica" and "Helsa Display"; none for any other family.
    static PromoNameBandGeometry forFamily(const QString &family);
    bool operator==(const PromoNameBandGeometry &other) const = default;
};

struct PromoNameBand {
    QRectF rect;
    QColor color;
    bool operator==(const PromoNameBand &other) const = default;
};

// A promotion name laid out in its box: the runs of the name at one font size, wrapped to the
// box's width, lines placed one line height apart. Measures with QTextLayout.
class PromoNameLayout {
public:
    struct Options {
        // The base font; its size is set by the layout.
        QFont font;
        // Line height as a multiple of the size; 0 for the font's own.
        double lineHeight = 0;
        Qt::Alignment alignment = Qt::AlignLeft;
        int maxLines = 3;
        PromoNameBandGeometry bandGeometry;
        // The smallest size a name that fits at no size from half its base size up may go down
        // to before its lines are cut; 0 for none.
        double minSize = 0;
    };

    PromoNameLayout(QList<TextSpan> spans, Options options, double width, double size);
    ~PromoNameLayout();

    // Whether every line fits within `maxLines`, the box's width and `height`.
    bool fits(double height) const;
    int lineCount() const { return m_lineCount; }
    bool exceedsLines() const { return m_exceeds; }
    QSizeF size() const { return m_size; }
    double fontSize() const { return m_fontSize; }

    // The bands behind the coloured pieces: for each, its text's first occurrence in the whole
    // name (letter case ignored), one band per line box it occupies.
    QList<PromoNameBand> bands() const;
    // Bands first, then the text over them (cut after `maxLines` lines), at `origin`.
    void draw(QPainter &painter, QPointF origin) const;

    // The size a name is drawn at in a box: `baseSize` when it fits there; otherwise the largest
    // whole size from floor(baseSize / 2) to ceil(baseSize) that fits (binary search); when none
    // does, the largest from the options' `minSize` below that which fits, or the smallest tried;
    // then times the text scale factor.
    static double fitSize(const QList<TextSpan> &spans, const Options &options, QSizeF box, double baseSize,
                          double textScale = 1.0);

private:
    QList<TextSpan> m_spans;
    Options m_options;
    double m_width;
    double m_fontSize;
    QString m_text;
    std::unique_ptr<QTextLayout> m_layout;
    int m_lineCount = 0;
    bool m_exceeds = false;
    QSizeF m_size;
    double m_lineBox = 0;
};
