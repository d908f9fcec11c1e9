/*
 * Paints each picture in memory with QPainter from the restaurant's data. draw() is the way in: it
 * picks a painting method by kind, finds the key in the matching collection and returns nothing
 * when the lookup fails. Each painting method takes a canvas() whose size comes from sizeOf(),
 * then works from back to front, since later shapes cover earlier ones. The scattered circles and
 * food pieces come from a generator seeded by the key, so adding or moving a random call changes
 * every number drawn after it. Drawing changes no member, so calls do not depend on each other.
 */
#include "images/image_generator.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>

namespace {

const QString kFontFamily = QStringLiteral("Open Sans");

QFont font(int pixelSize, QFont::Weight weight)
{
    QFont result(kFontFamily);
    result.setPixelSize(pixelSize);
    result.setWeight(weight);
    return result;
}

// The largest font up to `pixelSize` in which `text` fits `box` (wrapped at words).
QFont fittingFont(const QString &text, const QRectF &box, int pixelSize, QFont::Weight weight, int flags)
{
    // Sizes go down in steps of 2 and stop above 10: a start of 84 tries 84, 82 and so on to 12.
    // The fallback of 10 is returned unmeasured, so a very long text can still run over its box.
    for (int size = pixelSize; size > 10; size -= 2) {
        const QFont candidate = font(size, weight);
        const QFontMetricsF metrics(candidate);
        // A single word wider than the box is not broken by word wrapping, so it makes the
        // measured width too large and forces a smaller font.
        const QRectF needed = metrics.boundingRect(box, flags, text);
        if (needed.width() <= box.width() && needed.height() <= box.height()) {
            return candidate;
        }
    }
    return font(10, weight);
}

void drawFittedText(QPainter &painter, const QRectF &box, int flags, const QString &text, int pixelSize,
                    QFont::Weight weight, const QColor &color)
{
    // The flags used for measuring must be the ones used for drawing, or the wrapping would differ
    // and the chosen size might not fit.
    painter.setFont(fittingFont(text, box, pixelSize, weight, flags));
    painter.setPen(color);
    painter.drawText(box, flags, text);
}

// The initials of up to two words: "Анна Смирнова" -> "АС".
QString initials(const QString &text)
{
    QString result;
    // Skipping empty parts lets repeated spaces pass. A word without letters adds nothing and does
    // not use up a place: "12 Анна Смирнова" still gives "АС".
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (result.size() == 2) {
            break;
        }
        for (const QChar c : word) {
            if (c.isLetter()) {
                result += c.toUpper();
                break;
            }
        }
    }
    return result;
}

// The brand inside «» when the name has one: "Ресторан «Печка»" -> "Печка".
QString brandName(const QString &name)
{
    const qsizetype open = name.indexOf(QChar(0x00AB));
    // The search starts after the opening mark, so an earlier closing mark is ignored. In
    // "Ресторан «Печка»" the marks are at 9 and 15, and mid(10, 5) is the brand. With a mark
    // missing, the whole name is returned.
    const qsizetype close = name.indexOf(QChar(0x00BB), open + 1);
    return open >= 0 && close > open ? name.mid(open + 1, close - open - 1) : name;
}

QRandomGenerator seededBy(const QString &key)
{
    // A new generator on each call restarts the sequence, so drawing a key again repeats the same
    // numbers instead of continuing from the last picture.
    return QRandomGenerator(quint32(qHash(key, 7)));
}

QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

QImage canvas(const QString &kind, bool transparent)
{
    QImage image(ImageGenerator::sizeOf(kind), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it has to be filled before anything is blended
    // over it. Transparent canvases keep the corners around the round logo and avatar see-through.
    image.fill(transparent ? Qt::transparent : Qt::white);
    return image;
}

} // namespace

ImageGenerator::ImageGenerator(Restaurant restaurant) : m_restaurant(std::move(restaurant)) {}

// The painting methods use fixed coordinates that match these sizes, so the two must change
// together: the greeting's text box starts at 80 and is 864 wide, which leaves 80 free on the
// right of 1024. The last size serves the logo and also any unknown kind, so a result here does
// not prove that the kind exists.
QSize ImageGenerator::sizeOf(const QString &kind)
{
    if (kind == QLatin1String("greeting")) {
        return {1024, 768};
    }
    if (kind == QLatin1String("promo")) {
        return {640, 400};
    }
    if (kind == QLatin1String("dish")) {
        return {600, 600};
    }
    if (kind == QLatin1String("avatar")) {
        return {300, 300};
    }
    return {400, 400};
}

std::optional<QImage> ImageGenerator::draw(const QString &kind, const QString &key) const
{
    if (kind == QLatin1String("logo")) {
        return logo();
    }
    if (kind == QLatin1String("greeting")) {
        // The slides are searched in order, so the first one wins if two share a key.
        for (const GreetingSlide &slide : m_restaurant.slides) {
            if (slide.key == key) {
                return greeting(slide);
            }
        }
        return std::nullopt;
    }
    if (kind == QLatin1String("promo")) {
        // The explicit optional gives both branches of the conditional one common type; the dish
        // and avatar lookups below do the same.
        const auto it = m_restaurant.promotions.constFind(key);
        return it == m_restaurant.promotions.constEnd() ? std::nullopt : std::optional<QImage>(promotion(*it));
    }
    if (kind == QLatin1String("dish")) {
        const auto it = m_restaurant.menu.constFind(key);
        return it == m_restaurant.menu.constEnd() ? std::nullopt : std::optional<QImage>(dish(*it));
    }
    if (kind == QLatin1String("avatar")) {
        const auto it = m_restaurant.clients.constFind(key);
        return it == m_restaurant.clients.constEnd() ? std::nullopt : std::optional<QImage>(avatar(key, *it));
    }
    return std::nullopt;
}

QImage ImageGenerator::greeting(const GreetingSlide &slide) const
{
    QImage image = canvas(QStringLiteral("greeting"), false);
    const QRectF area = image.rect();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient background(area.topLeft(), area.bottomRight());
    background.setColorAt(0, slide.color.lighter(115));
    background.setColorAt(1, slide.color.darker(150));
    painter.fillRect(area, background);

    // Soft circles in the accent colour.
    QRandomGenerator random = seededBy(slide.key);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        // The radius runs from 60 to 279 and the centre from 0.45 to 1.05 of the width, about 461
        // to 1075 of 1024. The circles therefore gather on the right, and the image edge cuts off
        // what sticks out.
        const double radius = 60 + random.bounded(220);
        const QPointF centre(area.width() * (0.45 + random.generateDouble() * 0.6), random.generateDouble() * area.height());
        painter.setBrush(withAlpha(slide.accent, 28 + random.bounded(40)));
        painter.drawEllipse(centre, radius, radius);
    }

    // The restaurant's name above a short rule.
    painter.setFont(font(30, QFont::DemiBold));
    painter.setPen(withAlpha(Qt::white, 230));
    painter.drawText(QRectF(80, 70, 860, 44), Qt::AlignLeft | Qt::AlignVCenter,
                     brandName(m_restaurant.launchPayload.terminalInfo.restaurant.name));
    painter.fillRect(QRectF(80, 124, 90, 6), slide.accent);

    // The title is aligned to the bottom of its box at y 520 and the subtitle to the top of its
    // own at 540, so the gap between them stays the same however many lines either one takes.
    drawFittedText(painter, QRectF(80, 240, 864, 280), Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, slide.title, 84,
                   QFont::Bold, Qt::white);
    drawFittedText(painter, QRectF(80, 540, 864, 150), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, slide.subtitle, 38,
                   QFont::Normal, withAlpha(Qt::white, 225));
    return image;
}

QImage ImageGenerator::logo() const
{
    QImage image = canvas(QStringLiteral("logo"), true);
    const QString name = m_restaurant.launchPayload.terminalInfo.restaurant.name;
    const QString brand = brandName(name);
    // The logo shares the first slide's colour. Without slides the hue comes from the name, and
    // the remainder is taken before the cast to int so that it stays within the 0 to 359 that
    // fromHsv() accepts.
    const QColor color = m_restaurant.slides.isEmpty() ? QColor::fromHsv(int(qHash(name) % 360), 150, 160)
                                                       : m_restaurant.slides.first().color;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = QRectF(image.rect()).adjusted(10, 10, -10, -10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(disc);
    painter.setPen(QPen(Qt::white, 8));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(disc.adjusted(22, 22, -22, -22));
    painter.setPen(Qt::white);
    painter.setFont(font(190, QFont::Bold));
    // Shifting both top and bottom by -30 moves the box without resizing it, so the letter centres
    // on y 170 instead of 200 and leaves room for the brand line at 250.
    painter.drawText(disc.adjusted(0, -30, 0, -30), Qt::AlignCenter, initials(brand).left(1));
    drawFittedText(painter, QRectF(90, 250, 220, 60), Qt::AlignCenter, brand.toUpper(), 40, QFont::DemiBold, Qt::white);
    return image;
}

QImage ImageGenerator::promotion(const PromotionOffer &offer) const
{
    QImage image = canvas(QStringLiteral("promo"), false);
    const QRectF area = image.rect();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient background(area.topLeft(), area.bottomRight());
    background.setColorAt(0, offer.color);
    background.setColorAt(1, offer.color.darker(160));
    painter.fillRect(area, background);

    // Diagonal stripes on the right.
    painter.save();
    // The clip starts at x 352 of 640. It sits between save() and restore() because the badge and
    // caption drawn later reach across the whole picture and would otherwise be cut.
    painter.setClipRect(QRectF(area.width() * 0.55, 0, area.width() * 0.45, area.height()));
    painter.setPen(QPen(withAlpha(offer.accent, 60), 18));
    // Each stripe rises 400 to the right over the full height of 400, so the first, from x -400,
    // meets the top edge at 0. Starting that far left and ending past the right edge leaves no
    // corner of the clipped area without stripes.
    for (int x = -400; x < 1100; x += 48) {
        painter.drawLine(QPointF(x, area.height()), QPointF(x + 400, 0));
    }
    painter.restore();

    // An offer without a badge gets a percent sign, so the large text area is not left blank.
    const QString badge = offer.badge.isEmpty() ? QStringLiteral("%") : offer.badge;
    drawFittedText(painter, QRectF(40, 40, 400, 200), Qt::AlignLeft | Qt::AlignVCenter, badge, 150, QFont::ExtraBold,
                   offer.accent);
    drawFittedText(painter, QRectF(44, 250, 552, 110), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, offer.caption, 40,
                   QFont::DemiBold, Qt::white);
    return image;
}

QImage ImageGenerator::dish(const MenuDish &dish) const
{
    QImage image = canvas(QStringLiteral("dish"), false);
    const QRectF area = image.rect();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // One flat colour to the edges: the dish cards may take theirs from a bottom corner.
    painter.fillRect(area, dish.accent);
    QRandomGenerator random = seededBy(dish.key);
    const QPointF centre = area.center();

    // Shadow, plate, rim.
    painter.setPen(Qt::NoPen);
    // The shadow fades to nothing at radius 260, just inside the ellipse of 262, so no hard edge
    // shows. Its lowest point is 300 + 14 + 262 = 576 of 600, which keeps the picture's borders in
    // the flat colour.
    QRadialGradient shadow(centre + QPointF(0, 14), 260);
    shadow.setColorAt(0.8, QColor(0, 0, 0, 70));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.setBrush(shadow);
    painter.drawEllipse(centre + QPointF(0, 14), 262, 262);
    painter.setBrush(QColor(250, 250, 248));
    // The discs go from large to small: the 168 disc covers all but a ring 10 wide of the darker
    // 178 one, and that ring reads as the rim of the well.
    painter.drawEllipse(centre, 240, 240);
    painter.setBrush(QColor(236, 236, 232));
    painter.drawEllipse(centre, 178, 178);
    painter.setBrush(QColor(248, 248, 245));
    painter.drawEllipse(centre, 168, 168);

    // The food: overlapping soft pieces in the dish's colour.
    for (int i = 0; i < 14; ++i) {
        const double angle = random.generateDouble() * 2 * M_PI;
        // An even spread of distances, not of area, crowds the pieces towards the middle. The
        // farthest reach is 95 plus a radius of 73 stretched by at most 1.15, just under 179, so
        // the food stays on the plate of 240.
        const double distance = random.generateDouble() * 95;
        const QPointF at = centre + QPointF(std::cos(angle) * distance, std::sin(angle) * distance);
        const double radius = 34 + random.bounded(40);
        QColor piece = dish.color;
        // Every third piece, 5 of the 14, is lightened by a factor of 118 to 137; the others are
        // darkened by 100 to 129, where 100 leaves the colour as it is.
        piece = i % 3 == 0 ? piece.lighter(118 + random.bounded(20)) : piece.darker(100 + random.bounded(30));
        // The gradient's centre sits up and to the left of the piece, so all pieces look lit from
        // the same side.
        QRadialGradient shade(at - QPointF(radius / 3, radius / 3), radius * 1.4);
        shade.setColorAt(0, piece.lighter(125));
        shade.setColorAt(1, piece);
        painter.setBrush(shade);
        painter.drawEllipse(at, radius, radius * (0.75 + random.generateDouble() * 0.4));
    }
    // Garnish.
    for (int i = 0; i < 18; ++i) {
        const double angle = random.generateDouble() * 2 * M_PI;
        const double distance = random.generateDouble() * 130;
        const QPointF at = centre + QPointF(std::cos(angle) * distance, std::sin(angle) * distance);
        // Hues 95 to 124 are greens. The garnish is drawn last to lie on top, and it spreads to
        // 130 where the centres of the food stop at 95.
        painter.setBrush(QColor::fromHsv(95 + random.bounded(30), 170, 120 + random.bounded(60)));
        painter.drawEllipse(at, 5 + random.bounded(5), 3 + random.bounded(3));
    }
    return image;
}

QImage ImageGenerator::avatar(const QString &key, const Client &client) const
{
    QImage image = canvas(QStringLiteral("avatar"), true);
    const QRectF area = image.rect();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The hue comes from the key and not the name, so two clients with the same name can still
    // differ in colour.
    const int hue = int(qHash(key, 3) % 360);
    QLinearGradient background(area.topLeft(), area.bottomRight());
    background.setColorAt(0, QColor::fromHsv(hue, 110, 230));
    // The remainder wraps the second hue round the colour circle: 340 + 30 gives 10.
    background.setColorAt(1, QColor::fromHsv((hue + 30) % 360, 170, 150));
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawEllipse(area);
    painter.setPen(Qt::white);
    painter.setFont(font(120, QFont::DemiBold));
    // The added space makes name and surname separate words for initials(). An empty surname
    // leaves one letter, and a name of two words already supplies both.
    painter.drawText(area, Qt::AlignCenter, initials(client.name + QLatin1Char(' ') + client.surname));
    return image;
}
