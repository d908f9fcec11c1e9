#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <memory>

class ToolsNavigator;

// The frame of every modal dialog: the content view centred over a veil, in a clipped box with
// the design's dialog colour, a close icon when the dialog can be cancelled. Shown as a dialog
// route of the application navigator.
class WidgetGeneralDialog {
public:
    // The frame's view; it loads the content view inside itself.
    static QUrl frameSource();
    // Gap between the top of the screen and the box, in design units (84.h).
    static constexpr double topGap = 84;

    // Opens a modal route named `routeName` whose content is the view `contentSource` bound to
    // `viewModel` (the route takes it over). With `isCancelable`, a tap beside the box or on the
    // close icon closes it with true, and the back action without a value. Completes with the
    // route's result; with no value at once when the navigator has no view yet.
    // (A coroutine: it takes its arguments by value, as they must outlive the caller's.)
    static QCoro::Task<QVariant> show(std::shared_ptr<ToolsNavigator> navigator, QUrl contentSource,
                                      QObject *viewModel, QString routeName, bool isCancelable = true);
};
