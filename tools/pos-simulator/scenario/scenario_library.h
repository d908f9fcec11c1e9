#pragma once

#include "scenario/scenario_compiler.h"

#include <QList>
#include <QStringList>

// The restaurant and the scenarios the player plays. From a folder: its restaurant.json and
// every *.scenario.json in name order; a scenario file that cannot be used is logged and
// skipped. From one scenario file: that scenario, with the restaurant.json beside it.
class ScenarioLibrary {
public:
    // Throws ScenarioError when the restaurant cannot be read or no scenario is usable.
    static ScenarioLibrary load(const QString &path, const QString &imagesBaseUrl);

    const ScenarioCompiler &compiler() const { return m_compiler; }
    const Restaurant &restaurant() const { return m_compiler.restaurant(); }
    const QList<Scenario> &scenarios() const { return m_scenarios; }
    // One line per skipped file: the file and what is wrong with it.
    const QStringList &skipped() const { return m_skipped; }

    static QString restaurantFileName() { return QStringLiteral("restaurant.json"); }
    static QString scenarioSuffix() { return QStringLiteral(".scenario.json"); }

private:
    explicit ScenarioLibrary(ScenarioCompiler compiler) : m_compiler(std::move(compiler)) {}

    ScenarioCompiler m_compiler;
    QList<Scenario> m_scenarios;
    QStringList m_skipped;
};
