/*
 * Runs the settings PIN prompt. Typed and padded input both go through edit(), which masks it and
 * emits changed(), the signal on which the view reads cells, colours and texts again. confirm()
 * compares the PIN with the one ServiceAccessGate reports, then either closes its own route with
 * "true", which show() turns into a bool, or records a failure and starts the wait. locked() looks
 * only at the stored time left, so followLockout() has to refresh that value for as long as the
 * wait runs.
 */
#include "views/service/dialog_settings_pin_state.h"

#include "core/app_translates.h"
#include "core/dialogs/widget_general_dialog.h"
#include "quorel/services/service_quorel_design.h"
#include "core/tools/tools_color.h"
#include "views/singletons/dialog_styles.h"
#include "views/service/service_access_gate.h"
#include "views/view_design.h"
#include "support/storage/tools_storage.h"
#include "support/tools/navigator_route.h"
#include "support/tools/tools_navigator.h"
#include "support/ui/service_display_scale.h"

#include <QPointer>

#include <algorithm>

using namespace std::chrono_literals;
using namespace view_design;

namespace {

MaskFilter digitFilter()
{
    // Without Qt's Unicode option `\d` matches 0 to 9 only, so other scripts' digits do not fit
    // the mask, even though isDigit() in pressPadKey() lets them through.
    return MaskFilter{{QLatin1Char('#'), QRegularExpression(QStringLiteral("\\d"))}};
}

} // namespace

QUrl DialogSettingsPinState::viewSource()
{
    return QUrl(QStringLiteral("qrc:/GuestScreen/views/service/DialogSettingsPin.qml"));
}

QCoro::Task<bool> DialogSettingsPinState::show(ViewServices services)
{
    auto *state = new DialogSettingsPinState(services);
    // The state may be destroyed with its route while the coroutine waits; the guard is then null
    // and markClosed() is skipped.
    QPointer<DialogSettingsPinState> guard(state);
    auto closed = WidgetGeneralDialog::show(services.navigator(), viewSource(), state, QString::fromLatin1(routeName), true);
    const QVariant result = co_await closed;
    if (guard) {
        guard->markClosed();
    }
    // A dialog dismissed without a result gives false. The type is checked first because a
    // QVariant holding the bool true would also convert to the text "true".
    co_return result.typeId() == QMetaType::QString && result.toString() == QStringLiteral("true");
}

DialogSettingsPinState::DialogSettingsPinState(const ViewServices &services, QObject *parent)
    : QObject(parent),
      ViewDesign(services.design()),
      m_formatter(QStringLiteral("####"), digitFilter()),
      m_services(services),
      m_attempts(services.storage())
{
    auto *design = designService();
    // Colours and styles are worked out on each read, so passing both design signals on as
    // changed() is enough to restyle an open dialog.
    connect(design, &ServiceQuorelDesign::designChanged, this, &DialogSettingsPinState::changed);
    connect(design, &ServiceQuorelDesign::textStylesChanged, this, &DialogSettingsPinState::changed);
    // A wait that an earlier dialog (or an earlier run) started goes on here.
    startLockout();
}

DialogSettingsPinState::~DialogSettingsPinState() = default;

QString DialogSettingsPinState::titleText() const
{
    return AppTranslates::toUpperCaseIfDefault(AppTranslates::settingsPinTitle);
}

QString DialogSettingsPinState::buttonText() const
{
    return AppTranslates::toString(AppTranslates::settingsPinAction);
}

QString DialogSettingsPinState::errorText() const
{
    // The wait takes precedence over m_errorText, which may still be set underneath.
    if (locked()) {
        // Rounds up, so the line does not reach 0:00 while input is still refused: 64200 ms left
        // gives (64200 + 999) / 1000 = 65 seconds, shown as 1:05, and 1 ms still gives 0:01.
        const qint64 seconds = (m_lockedFor.count() + 999) / 1000;
        const QString left = QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
        return AppTranslates::toString(AppTranslates::settingsPinLocked).replace(QStringLiteral("%s"), left);
    }
    return m_errorText.value_or(QString());
}

// The digits and their lines stand on the dialog box: in modern light "basic_3" is the box's own
// 202020, and the palette's other text key is taken.
QColor DialogSettingsPinState::onDialog(const QColor &preferred) const
{
    return ToolsColor::visibleOn(DialogStyles::dialogSurface(design()), preferred, {}, {key(DesignColor::basic_1), key(DesignColor::basic_3)});
}

QStringList DialogSettingsPinState::cells() const
{
    QStringList cells;
    for (int i = 0; i < pinLength; ++i) {
        cells.append(i < m_value.text.size() ? QString(QChar(dot)) : QString());
    }
    return cells;
}

QStringList DialogSettingsPinState::padKeys()
{
    // The empty entry holds the place to the left of "0" in the last row; pressPadKey() ignores it
    // because its size is 0.
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
            QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
            QStringLiteral("9"), QString(),          QStringLiteral("0"), QString::fromUtf8(deleteKey)};
}


QVariantList DialogSettingsPinState::lineColors() const
{
    // The index of the current cell as well as the count: with two digits typed, cells 0 and 1 are
    // filled, 2 is current and 3 empty. With four typed no cell is current.
    const int filled = int(m_value.text.size());
    QVariantList colors;
    for (int i = 0; i < pinLength; ++i) {
        if (i < filled) {
            colors.append(onDialog(design().colorSwitch(DesignColor::basic_3, DesignColor::basic_2, DesignColor::basic_3)));
        } else if (i == filled) {
            colors.append(key(DesignColor::secondary));
        } else {
            colors.append(design().colorSwitch(DesignColor::basic_2, DesignColor::dark_1, DesignColor::basic_2));
        }
    }
    return colors;
}

TextStyle DialogSettingsPinState::digitStyle() const
{
    const TextStyle style = design().textStyleSwitch(DesignTextStyle::basic, DesignTextStyle::basic, DesignTextStyle::name);
    return style.withColor(onDialog(design().colorSwitch(DesignColor::basic_3, DesignColor::basic_1, DesignColor::basic_3)));
}

double DialogSettingsPinState::digitTopRoom() const
{
    // A negative inset means the glyphs rise above the line: -6 asks for 6 of room, while 3 asks
    // for none.
    return std::max(0.0, -digitStyle().topInset());
}

TextStyle DialogSettingsPinState::errorStyle() const
{
    const TextStyle style = design().textStyleSwitch(DesignTextStyle::small, DesignTextStyle::small, DesignTextStyle::small_2);
    return style.withColor(design().colorSwitch(DesignColor::error, DesignColor::general, DesignColor::secondary));
}

void DialogSettingsPinState::edit(const QString &text, int cursor)
{
    if (locked()) {
        // Refused: the view shows the text as it was.
        emit changed();
        return;
    }
    // The formatter needs the old value beside the new one, and the view must read back m_value
    // rather than `text`, since characters may have been dropped.
    m_value = m_formatter.formatEditUpdate(m_value, TextEditingValue::collapsed(text, cursor));
    m_errorText.reset();
    emit changed();
}

void DialogSettingsPinState::pressPadKey(const QString &key)
{
    const QString text = m_value.text;
    if (key == QString::fromUtf8(deleteKey)) {
        // On empty cells nothing is edited, so the error after a wrong PIN stays visible;
        // chopped(1) also requires at least one character.
        if (!text.isEmpty()) {
            edit(text.chopped(1), int(text.size()) - 1);
        }
        return;
    }
    if (key.size() == 1 && key.at(0).isDigit()) {
        // The pad works at the end wherever the field's cursor was: "12" and key 3 give "123" with
        // the cursor at 3.
        edit(text + key, int(text.size()) + 1);
    }
}

void DialogSettingsPinState::startLockout()
{
    // Kept as an end point, so a late tick cannot stretch the wait. With nothing remaining the end
    // point is now, and followLockout() finds the dialog unlocked.
    m_lockedUntil = Clock::current().nowPoint() + m_attempts.remaining();
    followLockout();
}

void DialogSettingsPinState::followLockout()
{
    // Read before m_lockedFor is overwritten, because locked() is derived from it.
    const bool wasLocked = locked();
    const auto left = std::chrono::duration_cast<Clock::Duration>(m_lockedUntil - Clock::current().nowPoint());
    m_lockedFor = left > Clock::Duration::zero() ? left : Clock::Duration::zero();
    if (locked()) {
        // The tick calls this method itself; without the check the timer would be started anew
        // every second.
        if (!m_lockTick.isActive()) {
            m_lockTick.startPeriodic(std::chrono::seconds(1), [this] { followLockout(); });
        }
    } else {
        m_lockTick.cancel();
        // Only the change from locked to unlocked clears the text. confirm() sets its error just
        // before coming here, and when that failure brings no wait the error must survive.
        if (wasLocked) {
            // The wait is over: a fresh start for the next PIN.
            m_errorText.reset();
        }
    }
    emit changed();
}

void DialogSettingsPinState::confirm()
{
    if (locked()) {
        return;
    }
    const QString pin = m_value.text;
    // The length test comes first, so an empty field cannot match an empty configured PIN. The
    // expected PIN is fetched at each try, not remembered from the opening.
    if (pin.size() == pinLength && pin == ServiceAccessGate::currentAccess(m_services).pin) {
        m_attempts.clear();
        emit focusDropped();
        auto navigator = m_services.navigator();
        for (NavigatorRoute *route : navigator->routesNamed(QString::fromLatin1(routeName))) {
            // Picks the route by its view model, not by name alone, so that only this dialog gets
            // the result. The method returns at once, as the object lives no longer than its
            // route.
            if (route->viewModel() == this) {
                navigator->close(route, QStringLiteral("true"));
                return;
            }
        }
        return;
    }
    m_errorText = AppTranslates::toString(AppTranslates::settingsPinErrorCode);
    // Must come before startLockout(), which asks m_attempts for the wait this failure has just
    // caused. A short PIN counts as a failure too.
    m_attempts.recordFailure();
    // The next PIN starts from empty cells: typed over the wrong one, it would only change the
    // last digit and cost another try.
    m_value = TextEditingValue::collapsed(QString(), 0);
    m_formatter.clear();
    // Also emits changed(), which publishes the new error and the emptied cells.
    startLockout();
}

void DialogSettingsPinState::tapCells(double keyboardInset)
{
    if (keyboardInset > 0) {
        return;
    }
    emit focusDropped();
    refocusAfter(1ms);
}

void DialogSettingsPinState::lifecycleChanged(int state)
{
    // The optional is empty before the first call and so unequal to ApplicationInactive: a first
    // Active goes on to the refocus below.
    if (m_lastLifecycleState == Qt::ApplicationInactive && state == Qt::ApplicationActive) {
        return;
    }
    if (m_isShown && state == Qt::ApplicationActive) {
        emit focusDropped();
        refocusAfter(10ms);
    }
    m_lastLifecycleState = state;
}

void DialogSettingsPinState::refocusAfter(Clock::Duration delay)
{
    m_refocus.startOnce(delay, [this] {
        // Checked when the timer fires, not when it starts, since the dialog may close in between.
        if (m_isShown) {
            emit focusRequested();
        }
    });
}
