#pragma once

#include "views/view_design.h"
#include "quorel/models/text_style.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>

class QJSEngine;
struct ViewServices;

// The looks of modal dialogs, alerts and the blocking progress dialog for the active design
// preset and theme, as the QML singleton "DialogStyles". Text styles carry their colour and are
// scaled to the window. Everything follows a design rebuild and a change of the display scale.
class DialogStyles : public QObject, private view_design::ViewDesign {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // The veil behind a dialog.
    Q_PROPERTY(QColor barrierColor READ barrierColor NOTIFY changed)
    // The dialog's box (also the alert's background).
    Q_PROPERTY(QColor dialogColor READ dialogColor NOTIFY changed)
    Q_PROPERTY(QColor closeIconColor READ closeIconColor NOTIFY changed)

    // WidgetAlert.
    Q_PROPERTY(TextStyle alertErrorStyle READ alertErrorStyle NOTIFY changed)
    // Qt alignment flags of the error label.
    Q_PROPERTY(int alertErrorAlignment READ alertErrorAlignment NOTIFY changed)
    // The error label stands below the title instead of above it.
    Q_PROPERTY(bool alertErrorAfterTitle READ alertErrorAfterTitle NOTIFY changed)
    Q_PROPERTY(TextStyle alertTitleStyle READ alertTitleStyle NOTIFY changed)
    Q_PROPERTY(TextStyle alertMessageStyle READ alertMessageStyle NOTIFY changed)
    Q_PROPERTY(TextStyle alertBadgeStyle READ alertBadgeStyle NOTIFY changed)
    Q_PROPERTY(QColor alertBadgeBorderColor READ alertBadgeBorderColor NOTIFY changed)
    // The secondary button is an outlined button (else a second primary one), in this colour.
    Q_PROPERTY(bool alertSecondaryOutlined READ alertSecondaryOutlined NOTIFY changed)
    Q_PROPERTY(QColor alertSecondaryColor READ alertSecondaryColor NOTIFY changed)

    // The veil behind and around a blocking request.
    Q_PROPERTY(QColor progressDialogColor READ progressDialogColor NOTIFY changed)

public:
    explicit DialogStyles(const ViewServices &services, QObject *parent = nullptr);
    // The registry's instance, which the engine borrows.
    static DialogStyles *create(QQmlEngine *, QJSEngine *);

    QColor barrierColor() const;
    QColor dialogColor() const { return dialogSurface(); }
    // The dialog box's colour, for what is drawn on it.
    QColor dialogSurface() const { return dialogSurface(design()); }
    static QColor dialogSurface(const ServiceQuorelDesign &design);
    QColor closeIconColor() const;

    TextStyle alertErrorStyle() const;
    int alertErrorAlignment() const;
    bool alertErrorAfterTitle() const;
    TextStyle alertTitleStyle() const;
    TextStyle alertMessageStyle() const;
    TextStyle alertBadgeStyle() const;
    QColor alertBadgeBorderColor() const;
    bool alertSecondaryOutlined() const;
    QColor alertSecondaryColor() const;

    QColor progressDialogColor() const;

    // The width of a dialog's content (inside its 30-pixel frame): as wide as the content asks,
    // at least `minimum`, and within 80 % of the window (of 800 pixels while the window's width
    // is unknown) less the frame.
    Q_INVOKABLE static double contentWidth(double wanted, double windowWidth, double minimum = 0);

signals:
    void changed();

private:
    // The text colour of a dialog's title and message.
    QColor dialogTextColor() const;
};
