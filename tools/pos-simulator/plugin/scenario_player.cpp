/*
 * Walks a cursor, m_scenario and m_frame, over the frames; it points at the frame due next.
 * start() arms a timer, the timer calls playNext(), and that publishes the frame, moves the cursor
 * with advance(), emits framePlayed and arms the timer again. Pausing cancels the timer but leaves
 * the cursor where it is.
 */
#include "plugin/scenario_player.h"

#include "support/logger/logger_extension.h"

#include <algorithm>
#include <cmath>

ScenarioPlayer::ScenarioPlayer(QList<Scenario> scenarios, std::shared_ptr<FramePublisher> publisher, Options options)
    : m_scenarios(std::move(scenarios)), m_publisher(std::move(publisher)), m_options(options)
{
    // A library without frames plays nothing.
    m_finished = std::all_of(m_scenarios.cbegin(), m_scenarios.cend(),
                             [](const Scenario &scenario) { return scenario.frames.isEmpty(); });
    // The cursor must rest on a real frame, so leading empty scenarios are skipped. An empty list
    // also counts as finished, which keeps this loop from indexing it.
    while (!m_finished && m_scenarios[m_scenario].frames.isEmpty()) {
        ++m_scenario;
    }
}

ScenarioPlayer::~ScenarioPlayer() = default;

void ScenarioPlayer::start()
{
    m_started = true;
    if (m_finished) {
        logW(QStringLiteral("Нет шагов для проигрывания"));
        return;
    }
    logI(QStringLiteral("Старт: сценариев[%1] скорость[%2] повтор[%3]")
             .arg(m_scenarios.size())
             .arg(m_options.speed)
             .arg(m_options.loop ? QStringLiteral("да") : QStringLiteral("нет")));
    scheduleNext();
}

void ScenarioPlayer::pause()
{
    if (!m_paused) {
        m_paused = true;
        m_timer.cancel();
        logI(QStringLiteral("Пауза перед %1").arg(label()));
    }
}

void ScenarioPlayer::resume()
{
    if (m_paused) {
        m_paused = false;
        logI(QStringLiteral("Продолжение с %1").arg(label()));
        scheduleNext();
    }
}

bool ScenarioPlayer::playNext()
{
    if (m_finished) {
        return false;
    }
    // A step by hand replaces the pending one; without the cancel the old timer would play the
    // following frame too early.
    m_timer.cancel();
    const ScenarioFrame &frame = m_scenarios[m_scenario].frames[m_frame];
    // The indexes are copied because advance() moves the cursor before the signal reports the
    // frame just played.
    const int scenario = m_scenario;
    const int index = m_frame;
    const PublishReport report = m_publisher->publish(frame, label());
    ++m_played;
    advance();
    emit framePlayed(scenario, index, report);
    if (m_finished) {
        logI(QStringLiteral("Все сценарии проиграны"));
        emit finished();
    } else {
        // Scheduling comes after the signal, so a slot that calls pause() still stops the next
        // frame.
        scheduleNext();
    }
    return true;
}

void ScenarioPlayer::scheduleNext()
{
    // playNext() also gets here while paused or before start(); it has then played its one frame
    // and nothing follows by itself.
    if (m_finished || m_paused || !m_started) {
        return;
    }
    const auto delay = m_scenarios[m_scenario].frames[m_frame].delay;
    // A delay of 3000 at speed 2 becomes 1500 milliseconds.
    const auto scaled = std::chrono::milliseconds(qint64(std::llround(double(delay.count()) / m_options.speed)));
    m_timer.startOnce(scaled, [this] { playNext(); });
}

void ScenarioPlayer::advance()
{
    ++m_frame;
    // This is a loop because the next scenario may be empty too. It ends because the constructor
    // marks a library without any frames as finished.
    while (m_frame >= m_scenarios[m_scenario].frames.size()) {
        m_frame = 0;
        ++m_scenario;
        if (m_scenario >= m_scenarios.size()) {
            if (!m_options.loop) {
                // The cursor goes back to the last scenario, so label() and status() still find a
                // valid one after the end.
                m_scenario = int(m_scenarios.size()) - 1;
                m_frame = int(m_scenarios[m_scenario].frames.size()) - 1;
                m_finished = true;
                return;
            }
            m_scenario = 0;
            ++m_round;
            logI(QStringLiteral("Сценарии начинаются заново, круг[%1]").arg(m_round));
        }
    }
}

QString ScenarioPlayer::label() const
{
    const Scenario &scenario = m_scenarios[m_scenario];
    return QStringLiteral("Сценарий[%1/%2 %3] шаг[%4/%5 %6]")
        .arg(m_scenario + 1)
        .arg(m_scenarios.size())
        .arg(scenario.name)
        .arg(m_frame + 1)
        .arg(scenario.frames.size())
        .arg(scenario.frames.value(m_frame).title);
}

Json ScenarioPlayer::status() const
{
    Json json = Json::object();
    json["round"] = m_round;
    json["scenario_index"] = m_scenario;
    // value() returns a default scenario or frame when the index is out of range, so the status
    // also works for an empty library.
    json["scenario"] = JsonWrite::string(m_scenarios.value(m_scenario).name);
    json["step_index"] = m_frame;
    json["step"] = JsonWrite::string(m_scenarios.value(m_scenario).frames.value(m_frame).title);
    json["played"] = m_played;
    json["published"] = m_publisher->publishedCount();
    json["paused"] = m_paused;
    json["finished"] = m_finished;
    return json;
}
