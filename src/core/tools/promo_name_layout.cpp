/*
 * Shapes a promotion name once, in the constructor, and keeps the line count, size and line box
 * for the later calls to read. The fit test compares those stored numbers, while the bands and the
 * drawing go back to the shaped lines. Both stop at the same number of shown lines, so a cut name
 * gets no band below its last visible line. The size search builds a throwaway layout for each
 * size it tries.
 */
#include "core/tools/promo_name_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>
#include <optional>

PromoNameBandGeometry PromoNameBandGeometry::forFamily(const QString &family)
{
    if (family == QLatin1String("Pragmatica") || family == QLatin1String("Helsa Display")) {
        return {11, 18};
    }
    return {};
}

PromoNameLayout::PromoNameLayout(QList<TextSpan> spans, Options options, double width, double size)
    : m_spans(std::move(spans)), m_options(std::move(options)), m_width(width), m_fontSize(size)
{
    QFont font = m_options.font;
    font.setPixelSize(std::max(1, int(std::lround(size))));
    for (const TextSpan &span : m_spans) {
        m_text += span.text;
    }
    // Line breaks of the name are hard breaks of the layout.
    QString laidOut = m_text;
    // One character replaces one character, so offsets into m_text stay valid in the layout; the
    // colour runs and bands() rely on that.
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);

    m_layout = std::make_unique<QTextLayout>(laidOut, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(m_options.alignment);
    m_layout->setTextOption(option);

    // Runs are placed by adding up lengths: spans of 5 and 3 characters cover 0 to 5 and 5 to 8.
    QList<QTextLayout::FormatRange> formats;
    int start = 0;
    for (const TextSpan &span : m_spans) {
        QTextLayout::FormatRange range;
        range.start = start;
        range.length = int(span.text.size());
        range.format.setForeground(span.color);
        formats.append(range);
        start += range.length;
    }
    m_layout->setFormats(formats);

    const QFontMetricsF metrics(font);
    // A multiple of 1.2 at 20 pixels gives a 24 pixel box. When the glyphs are taller than the
    // box, the centring offset below turns negative and they overhang evenly at top and bottom.
    m_lineBox = m_options.lineHeight > 0 ? m_options.lineHeight * font.pixelSize() : metrics.height();
    const double glyphBox = metrics.ascent() + metrics.descent();

    m_layout->beginLayout();
    double y = 0;
    double widest = 0;
    int lines = 0;
    // Lines past the limit are laid out too, so the stored count is the full one and the widest
    // line may be one that is not shown.
    while (true) {
        QTextLine line = m_layout->createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(m_width);
        // The glyphs sit in the middle of the line box.
        line.setPosition(QPointF(0, y + (m_lineBox - glyphBox) / 2));
        y += m_lineBox;
        widest = std::max(widest, line.naturalTextWidth());
        ++lines;
    }
    m_layout->endLayout();
    m_lineCount = lines;
    // A limit of 0 means no limit. With 5 lines, a limit of 3 and a 24 pixel box, the stored
    // height is 72, not 120.
    m_exceeds = m_options.maxLines > 0 && lines > m_options.maxLines;
    const int shown = m_exceeds ? m_options.maxLines : lines;
    m_size = QSizeF(widest, shown * m_lineBox);
}

// Defined here because the header only forward-declares QTextLayout, and unique_ptr needs the
// complete type to delete it.
PromoNameLayout::~PromoNameLayout() = default;

bool PromoNameLayout::fits(double height) const
{
    // The 0.01 absorbs floating-point error, so a name exactly as large as its box still fits.
    return !m_exceeds && m_size.height() <= height + 0.01 && m_size.width() <= m_width + 0.01;
}

QList<PromoNameBand> PromoNameLayout::bands() const
{
    QList<PromoNameBand> result;
    const QString plain = m_text;
    const int shown = m_exceeds ? m_options.maxLines : m_lineCount;
    for (const TextSpan &span : m_spans) {
        if (!TextItemTypes::isColor(span.type) || span.text.isEmpty()) {
            continue;
        }
        const qsizetype start = plain.indexOf(span.text, 0, Qt::CaseInsensitive);
        if (start < 0) {
            continue;
        }
        const qsizetype end = start + span.text.size();
        for (int i = 0; i < shown; ++i) {
            const QTextLine line = m_layout->lineAt(i);
            const qsizetype lineStart = line.textStart();
            const qsizetype lineEnd = lineStart + line.textLength();
            const qsizetype from = std::max(start, lineStart);
            // Trailing blanks of a wrapped line take no room.
            qsizetype to = std::min(end, lineEnd);
            while (to > from && plain.at(to - 1).isSpace()) {
                --to;
            }
            if (from >= to) {
                continue;
            }
            const double x1 = line.cursorToX(int(from));
            const double x2 = line.cursorToX(int(to));
            const double top = i * m_lineBox;
            // In right-to-left text the end of a piece can lie left of its start, hence the
            // minimum and the absolute width.
            const QRectF text(std::min(x1, x2), top, std::abs(x2 - x1), m_lineBox);
            const PromoNameBandGeometry &g = m_options.bandGeometry;
            // Text from x 40 to 100 gets a band from 34 to 106. With 11 down and 18 lower, a 48
            // pixel line box gives a band from 11 to 41.
            result.append(PromoNameBand{QRectF(text.left() - g.left, text.top() + g.down, text.width() + g.wider,
                                               text.height() - g.lower),
                                        span.bandColor});
        }
    }
    return result;
}

void PromoNameLayout::draw(QPainter &painter, QPointF origin) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const PromoNameBand &band : bands()) {
        if (band.color.alpha() == 0) {
            continue;
        }
        painter.setBrush(band.color);
        painter.drawRoundedRect(band.rect.translated(origin), PromoNameBandGeometry::radius,
                                PromoNameBandGeometry::radius);
    }
    const int shown = m_exceeds ? m_options.maxLines : m_lineCount;
    // The pen colours only text that no colour run covers.
    const QColor base = m_spans.isEmpty() ? QColor(Qt::white) : m_spans.first().color;
    painter.setPen(base);
    for (int i = 0; i < shown; ++i) {
        // Draws the line with the colour runs of the layout.
        m_layout->lineAt(i).draw(&painter, origin);
    }
    painter.restore();
}

double PromoNameLayout::fitSize(const QList<TextSpan> &spans, const Options &options, QSizeF box, double baseSize,
                                double textScale)
{
    const auto fitsAt = [&](double size) {
        return PromoNameLayout(spans, options, box.width(), size).fits(box.height());
    };
    if (fitsAt(baseSize)) {
        return baseSize * textScale;
    }
    // Relies on every size below a fitting one fitting too. For 10 to 20 with 13 the largest that
    // fits, it tries 15, 12, 13 and 14, then returns 13. An empty range gives no result.
    const auto largestFitting = [&](int low, int high) {
        std::optional<int> best;
        while (low <= high) {
            const int middle = low + (high - low) / 2;
            if (fitsAt(middle)) {
                best = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        return best;
    };
    const int half = int(std::floor(baseSize / 2));
    std::optional<int> best = largestFitting(half, int(std::ceil(baseSize)));
    int smallest = half;
    // Sizes from half up have already failed, so this range ends just below it: a base of 25 and a
    // minimum of 8 search 12 to 25, then 8 to 11.
    if (!best && options.minSize > 0 && int(std::ceil(options.minSize)) < half) {
        smallest = int(std::ceil(options.minSize));
        best = largestFitting(smallest, half - 1);
    }
    // The scale is applied after fitting, so a factor above 1 can make the name larger than the
    // box it was measured for.
    return double(best.value_or(smallest)) * textScale;
}
