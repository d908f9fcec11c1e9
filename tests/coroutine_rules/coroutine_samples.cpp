// Samples for check_coroutine_rules.py (not compiled): a line marked "expect: <rule>" must be
// found, and nothing else. The unmarked lines are the forms the rules ask for, or calls that
// only look like a dropped task.

class Service : public QObject {
public:
    QCoro::Task<> refresh();
    QCoro::Task<bool> store(QString key);
    static QCoro::Task<> show();
    QCoro::Task<QString> name();
    void connect();
    std::function<void()> onDone;

private:
    QString m_name;
    std::optional<QString> m_cached;
};

class Other {
public:
    void refreshLater();
};

QCoro::Task<> helper(int value);

void Service::dropsTasks()
{
    refresh(); // expect: dropped-task
    helper(1); // expect: dropped-task
    Service::show(); // expect: dropped-task
    di::get<Service>()->refresh(); // expect: dropped-task
    QObject::connect(this, &Service::changed, [this] { refresh(); }); // expect: dropped-task
    switch (m_kind) {
    case Kind::First:
        helper(2); // expect: dropped-task
        break;
    default:
        break;
    }
    if (m_page) {
        m_page->refresh(); // expect: dropped-task
    }
}

void Service::startsTasks()
{
    runDetached(refresh(), QStringLiteral("Service.refresh"));
    runDetached(helper(1), QStringLiteral("helper"));
    auto task = store(QStringLiteral("k"));
    const QCoro::Task<> later = refresh();
    // refresh(); in a comment
    logI(QStringLiteral("refresh();"));
    connect();
    QObject::connect(this, &Service::changed, this, &Service::connect);
    onDone();
    std::unique_lock lock(m_mutex);
    lock.unlock();
    Other().refreshLater();
    return;
}

QCoro::Task<> Service::awaits()
{
    co_await refresh();
    auto storing = store(QStringLiteral("k"));
    if (co_await storing) {
        co_return;
    }
    if (co_await store(QStringLiteral("k"))) { // expect: co-await-in-condition
    }
    while (!co_await store(QStringLiteral("k"))) { // expect: co-await-in-condition
    }
    const QFuture<int> running = QtConcurrent::run([value = m_name] { return value.size(); });
    co_await running;
    co_await QtConcurrent::run([value = m_name] { return value.size(); }); // expect: lambda-in-co-await
}

QCoro::Task<QString> Service::name()
{
    if (m_cached) {
        co_return *m_cached; // expect: co-return-member
    }
    if (m_name.isEmpty()) {
        co_return m_name; // expect: co-return-member
    }
    co_return QString(m_name);
}
