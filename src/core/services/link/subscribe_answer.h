#pragma once

#include <QtGlobal>

// Whether the context of a subscribe answer may be shown. The answer was computed by the plugin
// when it took the task; a context that came through the queue after the request was sent may
// be newer, and the answer, arriving later, must not turn the screen back to an older state.
// The answer's context bypasses the queue's ordering by creation time, so it is shown only when
// no queue context was applied while the request was under way.
//
// Pure: the count of queue contexts applied, when the request was sent and when the answer came.
class SubscribeAnswer {
public:
    static bool mayApplyContext(quint64 queueContextsAtRequest, quint64 queueContextsAtAnswer)
    {
        return queueContextsAtAnswer == queueContextsAtRequest;
    }
};
