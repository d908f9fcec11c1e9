/*
 * Turns an order item into a flat list of maps, top to bottom, with one helper for each kind of
 * row. One test, whether there is a real second half, picks the layout in rows() and also decides
 * which modifiers lineModifiers() returns, so that none is drawn twice. Styles come from the
 * caller, and no state of an item is kept between calls.
 */
#include "app/viewmodels/widget_order_item_model.h"

#include "app/app_translates.h"
#include "app/libs/extensions/upper_case_extension.h"
#include "app/tools/tools_mapper_decimal.h"
#include "app/viewmodels/prices_qml.h"

#include <QRegularExpression>

namespace {

// Design units of the layout.
constexpr double kIndent = 20;
constexpr double kProductTop = 12;
constexpr double kModifiersTop = 10;
constexpr double kModifiersTitleGap = 30;
constexpr double kFirstModifierTop = 15;
constexpr double kModifierTop = 12;
// Used above a divider and again between the divider and the product after it.
constexpr double kHalfSpace = 20;

// The leading blank is the gap between the amount and the sign.
QString currencyText()
{
    return QStringLiteral(" ") + UpperCaseExtension::toUpperCaseIfDefault(PricesQml::currencySign());
}

// With `nameOnly` the quantity and price become empty texts, but their keys stay, so that product
// rows have the same shape. A product of the first line gets no space above it, others 12.
QVariantMap productRow(const ProductItem &product, bool nameOnly, bool isFirst, double indent, const OrderViewStyles &styles)
{
    return QVariantMap{
        {QStringLiteral("kind"), QStringLiteral("product")},
        {QStringLiteral("indent"), indent},
        {QStringLiteral("spaceAbove"), isFirst ? 0.0 : kProductTop},
        {QStringLiteral("name"), WidgetOrderItemModel::displayName(product.name)},
        {QStringLiteral("nameStyle"), QVariant::fromValue(styles.name)},
        {QStringLiteral("showPrice"), !nameOnly},
        {QStringLiteral("quantity"), nameOnly ? QString() : WidgetOrderItemModel::productQuantity(product.quantity)},
        {QStringLiteral("quantityStyle"), QVariant::fromValue(styles.quantity)},
        {QStringLiteral("price"), nameOnly ? QString() : ToolsMapperDecimal::roundPrice_optionalDot(product.cost)},
        {QStringLiteral("priceStyle"), QVariant::fromValue(styles.price)},
        {QStringLiteral("currency"), currencyText()},
        {QStringLiteral("currencyStyle"), QVariant::fromValue(styles.currency)},
    };
}

// Quantity and cost are judged apart. A quantity of 0 hides all amounts; a quantity of 2 at cost 0
// shows both amounts in the free style; a cost above 0 adds "+ " before the price. Unlike for
// products, a quantity of 1 is shown.
QVariantMap modifierRow(const ModifierItem &modifier, double spaceAbove, double indent, const OrderViewStyles &styles)
{
    const bool showPrice = modifier.quantity > Decimal(0);
    const bool paid = modifier.cost > Decimal(0);
    const QString cost = ToolsMapperDecimal::roundPrice_optionalDot(modifier.cost);
    return QVariantMap{
        {QStringLiteral("kind"), QStringLiteral("modifier")},
        {QStringLiteral("indent"), indent},
        {QStringLiteral("spaceAbove"), spaceAbove},
        {QStringLiteral("name"), WidgetOrderItemModel::displayName(modifier.name)},
        {QStringLiteral("nameStyle"), QVariant::fromValue(styles.name)},
        {QStringLiteral("showPrice"), showPrice},
        {QStringLiteral("quantity"), showPrice ? ToolsMapperDecimal::roundPrice_optionalDot(modifier.quantity) : QString()},
        {QStringLiteral("quantityStyle"), QVariant::fromValue(styles.quantity)},
        {QStringLiteral("price"), showPrice ? (paid ? QStringLiteral("+ ") + cost : cost) : QString()},
        {QStringLiteral("priceStyle"), QVariant::fromValue(paid ? styles.modifierPrice : styles.modifierPriceFree)},
        {QStringLiteral("currency"), currencyText()},
        {QStringLiteral("currencyStyle"), QVariant::fromValue(styles.currency)},
    };
}

// Adds the title even for an empty list, so callers check for modifiers first. The block sits 20
// deeper than its product: at 20 under the line's first row, at 40 under a half.
void appendModifierBlock(QVariantList &rows, const QList<ModifierItem> &modifiers, double indent, const OrderViewStyles &styles)
{
    const double blockIndent = indent + kIndent;
    rows.append(QVariantMap{
        {QStringLiteral("kind"), QStringLiteral("modifiersTitle")},
        {QStringLiteral("indent"), blockIndent},
        {QStringLiteral("spaceAbove"), kModifiersTop},
        {QStringLiteral("title"), AppTranslates::toString(AppTranslates::orderModifiersTitle)},
        {QStringLiteral("titleStyle"), QVariant::fromValue(styles.modifiersTitle)},
        {QStringLiteral("gap"), kModifiersTitleGap},
        {QStringLiteral("lineColor"), styles.modifiersDividerColor},
        {QStringLiteral("lineThickness"), styles.modifiersDividerThickness},
    });
    for (qsizetype i = 0; i < modifiers.size(); ++i) {
        rows.append(modifierRow(modifiers[i], i == 0 ? kFirstModifierTop : kModifierTop, blockIndent, styles));
    }
}

QVariantMap dividerRow(double indent)
{
    return QVariantMap{
        {QStringLiteral("kind"), QStringLiteral("divider")},
        {QStringLiteral("indent"), indent},
        {QStringLiteral("spaceAbove"), kHalfSpace},
    };
}

} // namespace

QString WidgetOrderItemModel::displayName(const QString &name)
{
    // Static, so that the pattern is compiled once. A match ends at the first closing bracket, so
    // "A [x] B [y] C" loses both parts and gives "ABC", while an opening bracket that is never
    // closed stays in the name.
    static const QRegularExpression brackets(QStringLiteral("\\s*\\[[^\\]]*\\]\\s*"));
    QString text = name;
    text.replace(brackets, QString());
    return UpperCaseExtension::toUpperCaseIfDefault(text.trimmed());
}

QString WidgetOrderItemModel::productQuantity(const Decimal &quantity)
{
    // The comparison is exact: 1 gives no text, while 0 and 1.5 are formatted.
    return quantity == Decimal(1) ? QString() : ToolsMapperDecimal::roundPrice_optionalDot(quantity);
}

bool WidgetOrderItemModel::hasRealSecondHalf(const OrderItem &item)
{
    // A second product that is present but empty counts as none, and the line is then drawn as a
    // single product.
    return item.secondary && !item.secondary->isEmpty();
}

QList<ModifierItem> WidgetOrderItemModel::lineModifiers(const OrderItem &item)
{
    QList<ModifierItem> modifiers = item.modifiers;
    // With a second half the primary's own modifiers are left out, because rows() draws them under
    // the primary in the indented block. With one modifier on the line and two on the primary this
    // gives three for a single product, but one for a line with halves.
    if (!hasRealSecondHalf(item)) {
        modifiers.append(item.primary.modifiers);
    }
    return modifiers;
}

QVariantList WidgetOrderItemModel::rows(const OrderItem &item, bool isFirst, const OrderViewStyles &styles)
{
    const bool secondHalf = hasRealSecondHalf(item);
    QVariantList rows;
    // With a second half the first row is a mere heading: quantity and price appear on the halves
    // below.
    rows.append(productRow(item.primary, secondHalf, isFirst, 0, styles));
    const QList<ModifierItem> modifiers = lineModifiers(item);
    if (!modifiers.isEmpty()) {
        appendModifierBlock(rows, modifiers, 0, styles);
    }
    if (secondHalf) {
        // Both halves in full, indented, each after a divider with space around it.
        for (const ProductItem *product : {&item.primary, &*item.secondary}) {
            rows.append(dividerRow(kIndent));
            QVariantMap row = productRow(*product, false, isFirst, kIndent, styles);
            // Adds the gap after the divider to the product's own space: 20 + 12 = 32, or 20 + 0 =
            // 20 in the first line of the order.
            row[QStringLiteral("spaceAbove")] = kHalfSpace + row[QStringLiteral("spaceAbove")].toDouble();
            rows.append(row);
            if (!product->modifiers.isEmpty()) {
                appendModifierBlock(rows, product->modifiers, kIndent, styles);
            }
        }
    }
    return rows;
}

double WidgetOrderItemModel::spaceBelow(const OrderItem &item, bool isLast)
{
    if (isLast) {
        return 0;
    }
    return lineModifiers(item).isEmpty() ? 24 : 34;
}
