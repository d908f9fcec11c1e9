/*
 * Turns one order item into the rows its view draws, with texts formatted and styles already
 * chosen. rows() leads: it adds a product row, then a block for whatever lineModifiers() returns,
 * and for a real second half two more indented products with their own blocks. lineEnd() is a
 * separate call that closes the line. Nothing is kept between calls, so the result depends on the
 * arguments and the app-wide translation and upper-case settings.
 */
#include "views/order/order_row_builder.h"

#include "core/app_translates.h"
#include "core/libs/extensions/upper_case_extension.h"
#include "core/tools/tools_mapper_decimal.h"

#include <QRegularExpression>

namespace {

// Design units of the layout.
constexpr double kIndent = 20;
constexpr double kProductTop = 12;
constexpr double kModifiersTop = 10;
constexpr double kModifiersTitleGap = 30;
constexpr double kFirstModifierTop = 15;
constexpr double kModifierTop = 12;
// Applied on both sides of a divider: by dividerRow() above it, and by rows() on top of the
// product that follows.
constexpr double kHalfSpace = 20;

QString currencyText(const OrderViewStyles &styles)
{
    return QStringLiteral(" ") + UpperCaseExtension::toUpperCaseIfDefault(styles.currencySign);
}

using Row = OrderRowsModel::Row;

// With nameOnly the quantity and price stay empty and showPrice is false. rows() asks for that in
// the heading of a split line, because each half below shows its own amount.
Row productRow(const ProductItem &product, bool nameOnly, bool isFirst, double indent, const OrderViewStyles &styles)
{
    Row row;
    row.kind = OrderRowsModel::Product;
    row.indent = indent;
    row.spaceAbove = isFirst ? 0.0 : kProductTop;
    row.name = OrderRowBuilder::displayName(product.name);
    row.nameStyle = styles.name;
    row.showPrice = !nameOnly;
    row.quantity = nameOnly ? QString() : OrderRowBuilder::productQuantity(product.quantity);
    row.quantityStyle = styles.quantity;
    row.price = nameOnly ? QString() : ToolsMapperDecimal::money(product.cost);
    row.priceStyle = styles.price;
    row.currency = currencyText(styles);
    row.currencyStyle = styles.currency;
    return row;
}

Row modifierRow(const ModifierItem &modifier, double spaceAbove, double indent, const OrderViewStyles &styles)
{
    // Quantity decides whether an amount shows at all, cost only how it looks. Quantity 2 with
    // cost 0 shows the formatted zero in the free style without "+ "; quantity 0 leaves the name
    // alone even if the cost is above zero.
    const bool showPrice = modifier.quantity > Decimal(0);
    const bool paid = modifier.cost > Decimal(0);
    const QString cost = ToolsMapperDecimal::money(modifier.cost);
    Row row;
    row.kind = OrderRowsModel::Modifier;
    row.indent = indent;
    row.spaceAbove = spaceAbove;
    row.name = OrderRowBuilder::displayName(modifier.name);
    row.nameStyle = styles.name;
    row.showPrice = showPrice;
    row.quantity = showPrice ? ToolsMapperDecimal::roundPrice_optionalDot(modifier.quantity) : QString();
    row.quantityStyle = styles.quantity;
    row.price = showPrice ? (paid ? QStringLiteral("+ ") + cost : cost) : QString();
    row.priceStyle = paid ? styles.modifierPrice : styles.modifierPriceFree;
    row.currency = currencyText(styles);
    row.currencyStyle = styles.currency;
    return row;
}

// The title row is added without looking at the list, so callers check for an empty one first;
// otherwise a title would stand over nothing.
void appendModifierBlock(QList<Row> &rows, const QList<ModifierItem> &modifiers, double indent, const OrderViewStyles &styles)
{
    // Title and modifiers sit one step deeper than their product: 0 becomes 20, and 20 inside a
    // half becomes 40.
    const double blockIndent = indent + kIndent;
    Row title;
    title.kind = OrderRowsModel::ModifiersTitle;
    title.indent = blockIndent;
    title.spaceAbove = kModifiersTop;
    title.title = AppTranslates::toString(AppTranslates::orderModifiersTitle);
    title.titleStyle = styles.modifiersTitle;
    title.gap = kModifiersTitleGap;
    title.lineColor = styles.modifiersDividerColor;
    title.lineThickness = styles.modifiersDividerThickness;
    rows.append(title);
    for (qsizetype i = 0; i < modifiers.size(); ++i) {
        rows.append(modifierRow(modifiers[i], i == 0 ? kFirstModifierTop : kModifierTop, blockIndent, styles));
    }
}

Row dividerRow(double indent)
{
    Row row;
    row.kind = OrderRowsModel::Divider;
    row.indent = indent;
    row.spaceAbove = kHalfSpace;
    return row;
}

} // namespace

QString OrderRowBuilder::displayName(const QString &name)
{
    // A match ends at the first closing bracket, so "A [x] B [y]" loses both parts and gives "AB".
    // An opening bracket that is never closed stays in the name.
    static const QRegularExpression brackets(QStringLiteral("\\s*\\[[^\\]]*\\]\\s*"));
    QString text = name;
    text.replace(brackets, QString());
    return UpperCaseExtension::toUpperCaseIfDefault(text.trimmed());
}

QString OrderRowBuilder::productQuantity(const Decimal &quantity)
{
    return quantity == Decimal(1) ? QString() : ToolsMapperDecimal::roundPrice_optionalDot(quantity);
}

bool OrderRowBuilder::hasRealSecondHalf(const OrderItem &item)
{
    // A second half that is present but empty counts as none. Presence is tested first, since the
    // second test dereferences it.
    return item.secondary && !item.secondary->isEmpty();
}

QList<ModifierItem> OrderRowBuilder::lineModifiers(const OrderItem &item)
{
    QList<ModifierItem> modifiers = item.modifiers;
    // With two halves the primary's modifiers belong to its own block in rows(); adding them here
    // as well would show them twice.
    if (!hasRealSecondHalf(item)) {
        modifiers.append(item.primary.modifiers);
    }
    return modifiers;
}

QList<OrderRowsModel::Row> OrderRowBuilder::rows(const OrderItem &item, bool isFirst, const OrderViewStyles &styles)
{
    const bool secondHalf = hasRealSecondHalf(item);
    QList<Row> rows;
    rows.append(productRow(item.primary, secondHalf, isFirst, 0, styles));
    const QList<ModifierItem> modifiers = lineModifiers(item);
    if (!modifiers.isEmpty()) {
        appendModifierBlock(rows, modifiers, 0, styles);
    }
    if (secondHalf) {
        // Both halves in full, indented, each after a divider with space around it.
        for (const ProductItem *product : {&item.primary, &*item.secondary}) {
            rows.append(dividerRow(kIndent));
            Row row = productRow(*product, false, isFirst, kIndent, styles);
            // Adds to the space productRow() has set: 12 + 20 = 32 in a later line, 0 + 20 = 20 in
            // the first, for both halves alike.
            row.spaceAbove += kHalfSpace;
            rows.append(row);
            if (!product->modifiers.isEmpty()) {
                appendModifierBlock(rows, product->modifiers, kIndent, styles);
            }
        }
    }
    return rows;
}

double OrderRowBuilder::spaceBelow(const OrderItem &item, bool isLast)
{
    if (isLast) {
        return 0;
    }
    return lineModifiers(item).isEmpty() ? 24 : 34;
}

OrderRowsModel::Row OrderRowBuilder::lineEnd(const OrderItem &item, bool isLast)
{
    Row row;
    row.kind = OrderRowsModel::LineEnd;
    row.spaceBelow = spaceBelow(item, isLast);
    row.divider = !isLast;
    return row;
}
