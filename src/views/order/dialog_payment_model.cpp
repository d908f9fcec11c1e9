/*
 * Supplies the texts, styles and colours of the payment overlay in its two states, being paid and
 * paid. refresh() copies the order out of the context, and the getters derive everything from that
 * copy and the design at each read. isPaid() selects the title and message, and isBonusShown()
 * decides on the points line, the message that leads into it and the spacing around it. The view
 * therefore has to read all properties again after each changed signal.
 */
#include "views/order/dialog_payment_model.h"

#include "core/app_translates.h"
#include "quorel/services/service_quorel_design.h"
#include "core/services/service_app_context.h"
#include "core/tools/tools_color.h"
#include "views/view_design.h"
#include "views/view_services.h"

using namespace view_design;

DialogPaymentModel::DialogPaymentModel(QObject *parent) : QmlViewModel(parent) {}

DialogPaymentModel::DialogPaymentModel(const ViewServices &services, QObject *parent) : DialogPaymentModel(parent)
{
    attach(services);
}

void DialogPaymentModel::attach(const ViewServices &services)
{
    setDesign(services.design());
    m_contextService = services.context();
    // Design and text style changes are passed straight on, because nothing taken from the design
    // is stored here.
    connect(designService(), &ServiceQuorelDesign::designChanged, this, &DialogPaymentModel::changed);
    connect(designService(), &ServiceQuorelDesign::textStylesChanged, this, &DialogPaymentModel::changed);
    connect(m_contextService.get(), &ServiceAppContext::contextChanged, this, &DialogPaymentModel::refresh);
    refresh();
}

DialogPaymentModel::~DialogPaymentModel() = default;

void DialogPaymentModel::refresh()
{
    const auto &context = m_contextService->appContext();
    // The copy keeps the getters independent of the context's lifetime. Without an order a default
    // one replaces the last, so no earlier client or points linger.
    m_order = (context && context->order) ? *context->order : Order();
    emit changed();
}

bool DialogPaymentModel::isBonusShown() const
{
    // The client test also protects messageText(), which dereferences the client once this returns
    // true. An order with 0 points shows no points line.
    return isPaid() && m_order.loyalty.orderPointsEarned >= 1 && m_order.client.has_value();
}

QString DialogPaymentModel::titleText() const
{
    return AppTranslates::toUpperCaseIfDefault(isPaid() ? AppTranslates::dialogPaymentSuccessTitle
                                                        : AppTranslates::dialogPaymentTitle);
}

TextStyle DialogPaymentModel::titleStyle() const
{
    // Captured by the one lambda that needs it, since the lambdas receive just their palette.
    const bool dark = design().isDark();
    return design().textSwitch([](B p) { return p.styleName40().withColor(p.color101010()).withLineHeight(1.0); },
                               [](C p) { return p.styleName50().withColor(p.colorBasicD8D8D8()); },
                               [dark](M p) {
                                   return p.styleName42()
                                       .withColor(dark ? p.colorBasic202020() : p.colorBasicF0F0F0())
                                       .withVariation(QStringLiteral("wght"), 800);
                               });
}

QString DialogPaymentModel::messageText() const
{
    if (!isPaid()) {
        return AppTranslates::toString(AppTranslates::dialogPaymentMessage);
    }
    // "<name>, вам начислено" leads into the points line: without that line it would end in
    // nothing, so the plain thanks stand instead.
    if (isBonusShown() && !m_order.client->name.isEmpty()) {
        QString text = AppTranslates::toString(AppTranslates::dialogPaymentSuccessMessageClientName);
        // Only the first "%s" is replaced, by position, so a "%s" inside the name itself is left
        // alone. For "%s, вам начислено" and the name Anna, the index is 0 and the result is
        // "Anna, вам начислено". A translation without the mark is returned unchanged, without the
        // name.
        const qsizetype at = text.indexOf(QStringLiteral("%s"));
        if (at >= 0) {
            text.replace(at, 2, m_order.client->name);
        }
        return text;
    }
    // Reached by paid orders without a client, with an empty client name or with less than one
    // point.
    return AppTranslates::toString(AppTranslates::dialogPaymentSuccessMessageAnonym);
}

TextStyle DialogPaymentModel::messageStyle() const
{
    const bool dark = design().isDark();
    return design().textSwitch(
        [](B p) {
            return p.styleMedium20()
                .withColor(p.color101010())
                .withVariation(QStringLiteral("wght"), 500)
                .withVariation(QStringLiteral("wdth"), 80);
        },
        [](C p) { return p.styleMedium20().withColor(p.colorBasicD8D8D8()); },
        [dark](M p) { return p.styleMedium20().withColor(dark ? p.colorBasic202020() : p.colorBasicF0F0F0()); });
}

QString DialogPaymentModel::bonusText() const
{
    // Does not check the amount: 0 points would give "+0", so the view relies on isBonusShown() to
    // leave the line out.
    return QStringLiteral("+") + QString::number(m_order.loyalty.orderPointsEarned);
}

TextStyle DialogPaymentModel::bonusStyle() const
{
    // 24/20 of the message size (the text switch gives every style a size).
    const TextStyle message = messageStyle();
    // "general" may be the box's own shade (modern dark: 490606 on 202020): then the palette's
    // accent or text colour that can be read there.
    // "plain_2" is the basic preset's alone: none in the others.
    const QColor plain2 = design().configSwitch([](B p) { return p.color(DesignColor::plain_2); }, [](C) { return QColor(); },
                                                [](M) { return QColor(); });
    // The colour is tested against boxColor() itself, so it follows the box through presets and
    // design changes.
    const QColor points = ToolsColor::visibleOn(boxColor(), key(DesignColor::general), {key(DesignColor::secondary)},
                                                {key(DesignColor::basic_1), key(DesignColor::basic_3),
                                                 key(DesignColor::plain_1), plain2});
    // The size is derived from the message style and keeps its ratio when that changes: a message
    // size of 30 gives 36. The other traits of the message style, such as its variations, carry
    // over.
    return message.withFontSize(message.fontSizeOrZero() * 1.2).withLineHeight(1.1).withColor(points);
}

QString DialogPaymentModel::bonusWord() const
{
    // The number selects the plural form, so the word has to come from the same points value as
    // bonusText().
    return AppTranslates::pluralBonus(double(m_order.loyalty.orderPointsEarned)).toLower();
}

QColor DialogPaymentModel::veilColor() const
{
    // Alpha runs from 0 to 255: 102 covers the screen behind at 40 %, 204 at 80 %.
    return design().configSwitch([](B p) { return ToolsColor::withAlpha(p.colorPlain000000(), 102); },
                                 [](C p) { return ToolsColor::withAlpha(p.colorSuperDark303030(), 204); },
                                 [](M p) { return ToolsColor::withAlpha(p.colorPlain000000(), 102); });
}

QColor DialogPaymentModel::boxColor() const
{
    // bonusStyle() picks the points colour against this one, so changing a colour here can change
    // that choice too.
    return byPreset(DesignColor::plain_1, DesignColor::basic_3, DesignColor::basic_3, DesignColor::basic_1);
}

QColor DialogPaymentModel::doneColor() const
{
    return design().color(DesignColor::success);
}
