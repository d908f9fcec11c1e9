#pragma once

#include "plugin/frame_publisher.h"
#include "scenario/scenario.h"
#include "support/time/timer.h"

#include <QList>
#include <QObject>

#include <memory>

// Plays the scenarios one frame after another on the program's clock, each after its delay
// divided by the speed, and starts over after the last one when looping. Can be paused and
// stepped by hand (the control API does that for tests and demos).
class ScenarioPlayer : public QObject {
    Q_OBJECT

public:
    struct Options {
        double speed = 1.0;
        bool loop = true;
    };

    ScenarioPlayer(QList<Scenario> scenarios, std::shared_ptr<FramePublisher> publisher, Options options);
    ~ScenarioPlayer() override;

    // Schedules the first frame.
    void start();
    // No frame plays until resume(); playNext() still plays one.
    void pause();
    void resume();
    // Plays the frame due next at once; the following one is scheduled from now. False when
    // there is none left (the player finished without looping).
    bool playNext();

    bool isPaused() const { return m_paused; }
    bool isFinished() const { return m_finished; }
    // Frames played since the start, over all rounds.
    int playedCount() const { return m_played; }
    // Index of the scenario and of its frame due next.
    int scenarioIndex() const { return m_scenario; }
    int frameIndex() const { return m_frame; }
    const QList<Scenario> &scenarios() const { return m_scenarios; }

    Json status() const;

signals:
    void framePlayed(int scenario, int frame, const PublishReport &report);
    void finished();

private:
    void scheduleNext();
    void advance();
    QString label() const;

    QList<Scenario> m_scenarios;
    std::shared_ptr<FramePublisher> m_publisher;
    Options m_options;
    Timer m_timer;
    int m_scenario = 0;
    int m_frame = 0;
    int m_round = 1;
    int m_played = 0;
    bool m_paused = false;
    bool m_started = false;
    bool m_finished = false;
};
