#pragma once

#include <QMetaObject>
#include <QNetworkReply>
#include <QPointer>

#include <coroutine>
#include <memory>

// `co_await ReplyFinished(reply)` resumes the coroutine once the reply has finished.
//
// It resumes exactly once. Qt 6.4 can emit `finished` a second time for a reply that already
// finished (after an error on the same reply, with the warning "QNetworkReplyImplPrivate::error:
// Internal problem"); by then the coroutine that waited may have ended and its frame be freed.
// The connection is therefore single-shot and goes away with the awaiter.
class ReplyFinished {
public:
    explicit ReplyFinished(QNetworkReply *reply) : m_reply(reply) {}
    ~ReplyFinished() { QObject::disconnect(m_connection); }
    // Moved only before it is awaited, while it holds no connection.
    ReplyFinished(ReplyFinished &&) = default;
    ReplyFinished &operator=(ReplyFinished &&) = delete;

    bool await_ready() const noexcept { return !m_reply || m_reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> handle)
    {
        m_connection = QObject::connect(
            m_reply, &QNetworkReply::finished, m_reply, [handle] { handle.resume(); }, Qt::SingleShotConnection);
    }
    void await_resume() noexcept { QObject::disconnect(m_connection); }

private:
    QPointer<QNetworkReply> m_reply;
    QMetaObject::Connection m_connection;
};

// Deletes from the event loop: the coroutine that waited on a reply may end inside the reply's own
// `finished` signal, and neither the reply nor its network manager may go away there.
struct DeleteLater {
    void operator()(QObject *object) const
    {
        if (object) {
            object->deleteLater();
        }
    }
};
using OwnedReply = std::unique_ptr<QNetworkReply, DeleteLater>;
