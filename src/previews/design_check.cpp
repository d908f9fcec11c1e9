#include "previews/design_check.h"

#include "core/tools/tools_color.h"

#include <QFont>
#include <QHash>
#include <QQuickItem>

#include <algorithm>

namespace {

// Overlaps smaller than this (in px, either way) are anti-aliased edges, not faults.
constexpr double kTouch = 2.0;

struct Drawn {
    QQuickItem *item;
    // Where its glyphs (a text) or its paint (another item) are, in window pixels, cut to what
    // the clipping items above it let through.
    QRectF rect;
    bool isText;
    // The innermost list (a clipping Flickable) it is drawn in, if any.
    QQuickItem *list = nullptr;
};

bool paints(QQuickItem *item)
{
    if (item->inherits("QQuickRectangle")) {
        const QColor color = item->property("color").value<QColor>();
        return color.alpha() > 0;
    }
    if (item->inherits("QQuickImage") || item->inherits("QQuickAnimatedImage")) {
        return item->property("status").toInt() == 1; // Image.Ready
    }
    return false;
}

// The items in the order they are drawn: a parent, then its children by z (negative z below).
void collect(QQuickItem *item, const QRectF &clip, QList<Drawn> &into, QQuickItem *list = nullptr)
{
    if (!item->isVisible() || item->opacity() <= 0) {
        return;
    }
    QRectF within = clip;
    if (item->clip()) {
        within &= item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        if (item->inherits("QQuickFlickable")) {
            list = item;
        }
    }
    QList<QQuickItem *> children = item->childItems();
    std::stable_sort(children.begin(), children.end(), [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
    auto child = children.cbegin();
    for (; child != children.cend() && (*child)->z() < 0; ++child) {
        collect(*child, within, into, list);
    }
    const bool isText = item->inherits("QQuickText") && !item->property("text").toString().trimmed().isEmpty();
    if (isText || paints(item)) {
        const QRectF own = isText ? item->boundingRect() : QRectF(0, 0, item->width(), item->height());
        into.append({item, item->mapRectToScene(own), isText, list});
        into.last().rect &= within;
    }
    for (; child != children.cend(); ++child) {
        collect(*child, within, into, list);
    }
}

// The colour most of the box shows.
QColor commonColour(const QImage &picture, const QRect &box)
{
    QHash<QRgb, int> counts;
    for (int y = std::max(0, box.top()); y <= std::min(picture.height() - 1, box.bottom()); ++y) {
        for (int x = std::max(0, box.left()); x <= std::min(picture.width() - 1, box.right()); ++x) {
            ++counts[picture.pixel(x, y) | 0xFF000000u];
        }
    }
    QRgb best = 0xFFFFFFFFu;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return QColor::fromRgb(best);
}

QString shown(QQuickItem *text)
{
    QString value = text->property("text").toString().simplified();
    return value.size() > 60 ? value.left(59) + QChar(0x2026) : value;
}

QString size(const QSizeF &size)
{
    return QStringLiteral("%1x%2").arg(qRound(size.width())).arg(qRound(size.height()));
}

bool meets(const QRectF &a, const QRectF &b)
{
    const QRectF both = a & b;
    return both.width() >= kTouch && both.height() >= kTouch;
}

// A text's box without the leading above and below its glyphs (a fifth of a line each).
QRectF glyphs(const Drawn &text)
{
    const int lines = std::max(1, text.item->property("lineCount").toInt());
    const double leading = text.item->mapRectToScene(text.item->boundingRect()).height() / lines / 5;
    return text.rect.adjusted(0, leading, 0, -leading);
}

// Whether the item lets what is under it show through: a dimming veil over a text, not a card.
bool seeThrough(QQuickItem *item)
{
    double opacity = 1;
    for (QQuickItem *up = item; up; up = up->parentItem()) {
        opacity *= up->opacity();
    }
    if (opacity < 1) {
        return true;
    }
    return item->inherits("QQuickRectangle") && item->property("color").value<QColor>().alpha() < 255;
}

} // namespace

QString DesignFinding::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Clipped:
        return QStringLiteral("clipped");
    case Kind::Overlap:
        return QStringLiteral("overlap");
    case Kind::Under:
        return QStringLiteral("under");
    case Kind::Outside:
        return QStringLiteral("outside");
    case Kind::Contrast:
        return QStringLiteral("contrast");
    case Kind::Cut:
        return QStringLiteral("cut");
    }
    return {};
}

QString DesignFinding::line() const
{
    return QStringLiteral("%1 \"%2\" %3,%4 %5x%6: %7")
        .arg(kindName(kind), text)
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height())
        .arg(detail);
}

DesignCheck::DesignCheck(QQuickItem *root, QSize window, std::function<QImage()> grab)
    : m_root(root), m_window(window), m_grab(std::move(grab))
{
}

double DesignCheck::requiredContrast(double pixelSize, bool bold)
{
    return pixelSize >= 24 || (bold && pixelSize >= 18.66) ? 3.0 : 4.5;
}

QList<DesignFinding> DesignCheck::findings()
{
    QList<Drawn> drawn;
    collect(m_root, QRectF(-1e6, -1e6, 2e6, 2e6), drawn);
    const QRectF window(QPointF(0, 0), QSizeF(m_window));
    // What a layer over the whole window hides is not checked.
    qsizetype first = 0;
    for (qsizetype i = drawn.size() - 1; i >= 0; --i) {
        if (!drawn[i].isText && drawn[i].rect.contains(window)) {
            first = i;
            break;
        }
    }

    QList<DesignFinding> found;
    const auto add = [&found](DesignFinding::Kind kind, const Drawn &text, const QString &detail) {
        found.append({kind, shown(text.item), text.rect.toAlignedRect(), detail});
    };
    for (qsizetype i = first; i < drawn.size(); ++i) {
        const Drawn &text = drawn[i];
        if (!text.isText || text.rect.isEmpty()) {
            continue;
        }
        QQuickItem *item = text.item;
        const QSizeF content(item->property("contentWidth").toReal(), item->property("contentHeight").toReal());
        const bool elided = item->property("elide").toInt() != Qt::ElideNone;
        // A line's leading may stand out of a tight box; half a line more is a line cut off.
        const int lines = std::max(1, item->property("lineCount").toInt());
        const double halfLine = content.height() / lines / 2;
        if (!elided && (content.width() > item->width() + 1 || content.height() > item->height() + halfLine)) {
            add(DesignFinding::Kind::Clipped, text,
                QStringLiteral("%1 in %2").arg(size(content), size(item->size())));
        }
        if (text.list && text.list->property("atYEnd").toBool()) {
            // A list at its end has no row to come: a row its edge cuts stays cut.
            const QRectF whole = item->mapRectToScene(item->boundingRect());
            const QRectF list = text.list->mapRectToScene(QRectF(0, 0, text.list->width(), text.list->height()));
            const QRectF wholeGlyphs = glyphs({item, whole, true});
            const double above = list.top() - wholeGlyphs.top();
            const double below = wholeGlyphs.bottom() - list.bottom();
            // Only the leading of a row that is gone shows: nothing of it can be seen.
            const bool seen = (wholeGlyphs & text.rect).height() >= kTouch;
            if (seen && (above >= kTouch || below >= kTouch)) {
                add(DesignFinding::Kind::Cut, text,
                    QStringLiteral("cut by the %1 edge of a list at its end: %2 of %3 px shown")
                        .arg(above >= kTouch ? QStringLiteral("top") : QStringLiteral("bottom"))
                        .arg(qRound(text.rect.height()))
                        .arg(qRound(whole.height())));
            }
        }
        if (!window.contains(text.rect.adjusted(1, 1, -1, -1))) {
            add(DesignFinding::Kind::Outside, text,
                QStringLiteral("beyond %1").arg(size(window.size())));
        }
        for (qsizetype j = i + 1; j < drawn.size(); ++j) {
            const Drawn &over = drawn[j];
            if (!meets(glyphs(text), over.isText ? glyphs(over) : over.rect)) {
                continue;
            }
            const QSizeF both = (text.rect & over.rect).size();
            if (!over.isText && seeThrough(over.item) && over.rect.contains(text.rect)) {
                continue; // dimmed as a whole (a button that cannot be pressed yet)
            }
            if (over.isText) {
                add(DesignFinding::Kind::Overlap, text,
                    QStringLiteral("overlaps \"%1\" by %2").arg(shown(over.item), size(both)));
            } else if (!item->isAncestorOf(over.item)) {
                add(DesignFinding::Kind::Under, text,
                    QStringLiteral("under %1 by %2").arg(QString::fromLatin1(over.item->metaObject()->className()), size(both)));
            }
        }
    }

    // Contrast: each text against the picture without it.
    for (qsizetype i = first; i < drawn.size(); ++i) {
        const Drawn &text = drawn[i];
        const QRect pixels = text.rect.toAlignedRect().intersected(QRect(QPoint(0, 0), m_window));
        // The text of a control that cannot be used yet needs no contrast (as WCAG has it).
        if (!text.isText || pixels.isEmpty() || !text.item->isEnabled()) {
            continue;
        }
        // A sliver that a clip leaves of a line is not read: no contrast to reach.
        const int textLines = std::max(1, text.item->property("lineCount").toInt());
        const double lineHeight = text.item->mapRectToScene(text.item->boundingRect()).height() / textLines;
        if (text.rect.height() < lineHeight / 4) {
            continue;
        }
        QQuickItem *item = text.item;
        item->setVisible(false);
        const QColor behind = commonColour(m_grab(), pixels);
        item->setVisible(true);
        QColor colour = item->property("color").value<QColor>();
        if (colour.alpha() < 255) {
            const double a = colour.alphaF();
            colour = QColor::fromRgbF(float(colour.redF() * a + behind.redF() * (1 - a)),
                                      float(colour.greenF() * a + behind.greenF() * (1 - a)),
                                      float(colour.blueF() * a + behind.blueF() * (1 - a)));
        }
        const QFont font = item->property("font").value<QFont>();
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const double px = (font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF()) * box.height()
            / std::max(1.0, item->height());
        const double need = requiredContrast(px, font.weight() >= QFont::Bold);
        const double ratio = ToolsColor::contrast(colour, behind);
        if (ratio < need) {
            add(DesignFinding::Kind::Contrast, text,
                QStringLiteral("%1 on %2 %3:1 (need %4, %5 px)")
                    .arg(colour.name(), behind.name())
                    .arg(ratio, 0, 'f', 2)
                    .arg(need, 0, 'f', 1)
                    .arg(px, 0, 'f', 1));
        }
    }
    return found;
}
