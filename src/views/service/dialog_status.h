#pragma once

#include "core/models/payload/root_payload.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

struct ViewServices;

// The status dialog: which POS terminal and restaurant the screen is bound to, with a button
// that unbinds it. It reads the stored connection payload each time it is shown.
class DialogStatus {
public:
    static constexpr auto routeName = "status";

    // Shows the dialog (a tap beside it closes it); completes when it closes.
    static QCoro::Task<> show(ViewServices services);
    // The unbind flow: asks for confirmation, then forgets the payload, the terminal link and
    // the display context, closes every dialog and opens the connect dialog, not cancelable.
    static QCoro::Task<> onButtonTap(ViewServices services);

    // "Терминал №<id> в ресторане <name>": the message for `payload`, placeholders emptied
    // without one.
    static QString messageFor(const std::optional<RootPayload> &payload);
    // The unbind confirmation's message for `payload`.
    static QString disconnectMessageFor(const std::optional<RootPayload> &payload);
};
