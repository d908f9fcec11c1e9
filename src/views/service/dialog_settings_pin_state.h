#pragma once

#include "quorel/models/text_style.h"
#include "views/view_design.h"
#include "views/view_services.h"
#include "core/services/settings_pin_attempts.h"
#include "support/time/timer.h"
#include "support/ui/mask_text_input_formatter.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

#include <optional>

// The settings PIN dialog: four digits typed into a hidden field or on the on-screen digit pad,
// shown as one dot per digit in four cells (the monitor faces the guest) with underlines that
// tell filled, current and empty cells apart. A correct PIN closes it with "true"; a wrong or
// short one shows the error until the input changes, and the digits stay. Wrong PINs in a row
// are counted in the store (SettingsPinAttempts): from the fifth on, input is refused for a
// wait that doubles with each (SettingsPinLockout), and the error line shows the time left.
//
// The object is the dialog's view model and lives as long as its route.
class DialogSettingsPinState : public QObject, private view_design::ViewDesign {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by DialogSettingsPinState::show")

    Q_PROPERTY(QString titleText READ titleText NOTIFY changed)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)
    // The text above the cells: the wrong-PIN text, or empty.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // The hidden field's text and cursor as the formatter leaves them.
    Q_PROPERTY(QString inputText READ inputText NOTIFY changed)
    Q_PROPERTY(int inputCursor READ inputCursor NOTIFY changed)
    // The four cells: a dot for each digit typed, else "".
    Q_PROPERTY(QStringList cells READ cells NOTIFY changed)
    // Input is refused until the wait after too many wrong PINs has run out.
    Q_PROPERTY(bool locked READ locked NOTIFY changed)
    // The keys of the digit pad, in rows of three: "1" … "9", "", "0" and the delete key.
    Q_PROPERTY(QStringList padKeys READ padKeys CONSTANT)
    // The colour of each cell's underline.
    Q_PROPERTY(QVariantList lineColors READ lineColors NOTIFY changed)
    Q_PROPERTY(TextStyle digitStyle READ digitStyle NOTIFY changed)
    // Room above the digits for their glyphs, which a style of a tight line height draws above
    // the line: the error line stays clear of them.
    Q_PROPERTY(double digitTopRoom READ digitTopRoom NOTIFY changed)
    Q_PROPERTY(TextStyle errorStyle READ errorStyle NOTIFY changed)

public:
    static constexpr auto routeName = "settings_pin";
    static constexpr int pinLength = 4;
    // What a cell shows for a typed digit.
    static constexpr char16_t dot = u'\u2022';
    static constexpr auto deleteKey = "⌫";
    static QUrl viewSource();

    // Opens the dialog (a tap beside it closes it); true only when the right PIN was confirmed.
    static QCoro::Task<bool> show(ViewServices services);

    explicit DialogSettingsPinState(const ViewServices &services, QObject *parent = nullptr);
    ~DialogSettingsPinState() override;

    QString titleText() const;
    QString buttonText() const;
    QString errorText() const;
    QString inputText() const { return m_value.text; }
    int inputCursor() const { return m_value.selectionExtent < 0 ? int(m_value.text.size()) : m_value.selectionExtent; }
    QStringList cells() const;
    QVariantList lineColors() const;
    TextStyle digitStyle() const;
    double digitTopRoom() const;
    TextStyle errorStyle() const;
    bool locked() const { return m_lockedFor > Clock::Duration::zero(); }
    static QStringList padKeys();

    // The hidden field changed to `text` with the cursor at `cursor`: the formatter keeps only
    // what the mask accepts, and the error goes.
    Q_INVOKABLE void edit(const QString &text, int cursor);
    // A key of the digit pad: a digit is added at the end, the delete key takes the last one.
    Q_INVOKABLE void pressPadKey(const QString &key);
    // The button (or Enter): closes the dialog with "true" for the right PIN, else shows the
    // error and counts the wrong PIN. The hidden field keeps the focus, so a keyboard goes on
    // typing.
    Q_INVOKABLE void confirm();
    // A tap on the cells: brings the keyboard back when it is hidden (`keyboardInset` is the
    // view's bottom inset, 0 without an on-screen keyboard).
    Q_INVOKABLE void tapCells(double keyboardInset);
    // The application's state changed (Qt::ApplicationState).
    Q_INVOKABLE void lifecycleChanged(int state);

    void markClosed() { m_isShown = false; }

signals:
    void changed();
    // The view takes the focus from the hidden field and gives it back (the keyboard reopens).
    void focusDropped();
    void focusRequested();

private:
    // A colour that stands on the dialog box.
    QColor onDialog(const QColor &preferred) const;

    void refocusAfter(Clock::Duration delay);
    // Reads the wait after wrong PINs from the store and follows it.
    void startLockout();
    // Follows the wait: refuses input while it runs, the time left counted once a second.
    void followLockout();

    MaskTextInputFormatter m_formatter;
    TextEditingValue m_value = TextEditingValue::collapsed(QString(), 0);
    std::optional<QString> m_errorText;
    std::optional<int> m_lastLifecycleState;
    bool m_isShown = true;
    Timer m_refocus;
    ViewServices m_services;
    SettingsPinAttempts m_attempts;
    Clock::TimePoint m_lockedUntil;
    Clock::Duration m_lockedFor = Clock::Duration::zero();
    Timer m_lockTick;
};
