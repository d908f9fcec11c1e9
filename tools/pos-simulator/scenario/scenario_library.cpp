/*
 * Resolves a path to the folder that holds the restaurant, builds the compiler from it, then
 * compiles either the one named scenario or the matching ones in the folder. In a folder a
 * scenario's failure is recorded and the loop goes on. With a single file the same error reaches
 * the caller, as nothing else is left to play.
 */
#include "scenario/scenario_library.h"

#include "scenario/scenario_error.h"
#include "support/logger/logger_extension.h"

#include <QDir>
#include <QFileInfo>

ScenarioLibrary ScenarioLibrary::load(const QString &path, const QString &imagesBaseUrl)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        throw ScenarioError((path + QStringLiteral(": no such file or folder")).toStdString());
    }
    const QDir folder = info.isDir() ? QDir(info.absoluteFilePath()) : info.absoluteDir();
    // Loaded outside the try below: without a restaurant no scenario can be compiled, so its error
    // ends the load.
    ScenarioLibrary library(ScenarioCompiler(Restaurant::load(folder.filePath(restaurantFileName())), imagesBaseUrl));

    if (!info.isDir()) {
        library.m_scenarios.append(library.m_compiler.load(info.absoluteFilePath()));
        return library;
    }
    const QStringList files =
        folder.entryList({QLatin1Char('*') + scenarioSuffix()}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &file : files) {
        try {
            library.m_scenarios.append(library.m_compiler.load(folder.filePath(file)));
        } catch (const ScenarioError &error) {
            const QString text = QString::fromUtf8(error.what());
            logE(QStringLiteral("Сценарий пропущен: ") + text);
            library.m_skipped.append(text);
        }
    }
    if (library.m_scenarios.isEmpty()) {
        throw ScenarioError((folder.path() + QStringLiteral(": no usable *") + scenarioSuffix() + QStringLiteral(" file"))
                                .toStdString());
    }
    return library;
}
