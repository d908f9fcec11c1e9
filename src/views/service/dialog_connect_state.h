#pragma once

#include "views/view_services.h"
#include "core/models/payload/root_payload.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

// The manual connect dialog: a code typed by the staff (or by a barcode scanner that types like
// a keyboard) is exchanged at the payload service for the connection payload; after the staff
// confirm the restaurant, the payload is stored, the screen connects and subscribes, and the
// status dialog shows the bound terminal.
//
// The object is the dialog's view model and lives as long as its route. Only one code is handled
// at a time in the whole program, whichever dialog it came from.
class DialogConnectState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by DialogConnectState::show")

    Q_PROPERTY(QString titleText READ titleText NOTIFY changed)
    Q_PROPERTY(QString messageText READ messageText NOTIFY changed)
    Q_PROPERTY(QString fieldHint READ fieldHint NOTIFY changed)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)
    Q_PROPERTY(QString code READ code NOTIFY changed)
    // The keys of the digit pad, in rows of three: "1" … "9", "", "0" and the delete key.
    Q_PROPERTY(QStringList padKeys READ padKeys CONSTANT)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    // The text under the field: the rejected-code text on error, else empty.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool fieldEnabled READ fieldEnabled NOTIFY changed)
    Q_PROPERTY(bool buttonEnabled READ buttonEnabled NOTIFY changed)

public:
    static constexpr auto routeName = "connect";
    static QUrl viewSource();

    // Opens the dialog; with `isCancelable` a tap beside it closes it. Completes when it closes.
    static QCoro::Task<> show(ViewServices services, bool isCancelable);
    // Whether a code is being handled anywhere in the program.
    static bool isHandlingCode() { return s_isHandlingCode; }

    explicit DialogConnectState(const ViewServices &services, QObject *parent = nullptr);
    ~DialogConnectState() override;

    QString titleText() const;
    QString messageText() const;
    QString fieldHint() const;
    QString buttonText() const;
    QString code() const { return m_code; }
    bool hasError() const { return m_hasError; }
    QString errorText() const;
    bool isLoading() const { return m_isLoading; }
    bool isCompleted() const { return m_isCompleted; }
    bool fieldEnabled() const { return !m_isLoading; }
    bool buttonEnabled() const { return !m_code.isEmpty() && !m_isLoading; }

    // The field's text changed: keeps it and clears the error.
    Q_INVOKABLE void edit(const QString &text);
    // A key of the digit pad: a digit is added at the end of the code, the delete key takes
    // the last character.
    Q_INVOKABLE void pressPadKey(const QString &key);
    static QStringList padKeys();
    // The button or Enter: handles the field's text as it is (not trimmed), unless a code is
    // already being handled or the field is empty.
    Q_INVOKABLE void submit();

    // Exchanges `code` for the payload and, when the staff confirm it, binds the screen.
    QCoro::Task<> handleCode(QString code);
    // Asks the staff to confirm the payload's restaurant; on "yes" stores the payload, closes the
    // dialog, connects, subscribes and shows the status dialog.
    QCoro::Task<> onResponsePayload(RootPayload payload);

    // The dialog's route closed: later steps of a running code leave this object alone.
    void markClosed() { m_isShown = false; }
    bool isShown() const { return m_isShown; }

signals:
    void changed();
    // A code was handled without binding: the field takes the focus again, so that the next
    // code can be typed or scanned right away.
    void focusRequested();

private:
    void release();

    static inline bool s_isHandlingCode = false;

    ViewServices m_services;

    QString m_code;
    bool m_hasError = false;
    bool m_isLoading = false;
    bool m_isCompleted = false;
    bool m_isShown = true;
};
