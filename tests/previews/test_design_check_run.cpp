#include "designer_run.h"
#include "support/json/json.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {


// A finding's line: "basic light 1024x768 04-order: contrast "ИТОГО" 20,30 100x24: …".
const QRegularExpression kFinding(QStringLiteral("^(\\w+) (\\w+) (\\d+x\\d+) (\\S+): (clipped|overlap|under|outside|contrast|cut) \"(.*)\" (-?\\d+),(-?\\d+) (\\d+)x(\\d+): (.+)$"));

QStringList findingLines(const QString &output)
{
    QStringList lines;
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (kFinding.match(line).hasMatch()) {
            lines.append(line);
        }
    }
    return lines;
}

} // namespace

// The design check run as a designer (and CI) runs it: the built program on the shipped
// configuration and samples, and on input that shows a fault or does not read.
class TestDesignCheckRun : public QObject {
    Q_OBJECT

private slots:
    // What ships: no text clipped, overlapping another, cut by a list at its end, outside the
    // window or under an item drawn over it in any preset and theme, and none of the shipped look (basic, light) that a guest
    // could not read. The presets' own palettes keep contrast findings (the README lists them as
    // the designer's choice).
    void shippedConfiguration()
    {
        QTemporaryDir work;
        const QString out = work.filePath(QStringLiteral("previews"));
        const Run run = runProgram({QStringLiteral("--check-design"), QStringLiteral("--render-previews=") + out}, work.path());
        QVERIFY2(run.status == 0 || run.status == 1, qPrintable(run.errors));
        const QStringList findings = findingLines(run.output);
        QVERIFY2(run.output.contains(QStringLiteral("Design check: %1 findings in 228 pictures").arg(findings.size())),
                 qPrintable(run.output.right(300)));
        QCOMPARE(run.status, findings.isEmpty() ? 0 : 1);

        QStringList faults;
        for (const QString &line : findings) {
            const auto match = kFinding.match(line);
            const QString kind = match.captured(5);
            const bool shippedLook = match.captured(1) == QLatin1String("basic") && match.captured(2) == QLatin1String("light");
            if (kind != QLatin1String("contrast") || shippedLook) {
                faults.append(line);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

        // The same lines beside the pictures, and a mark for each on the contact sheet.
        const QString report = QString::fromUtf8(readBytes(out + QStringLiteral("/design-check.txt")));
        QCOMPARE(report.split(QLatin1Char('\n'), Qt::SkipEmptyParts), findings);
        const QString sheet = QString::fromUtf8(readBytes(out + QStringLiteral("/index.html")));
        QCOMPARE(sheet.count(QStringLiteral("class=\"mark\"")), findings.size());
    }

    // A finding gives status 1, input that does not read 2; the check alone writes no files.
    void exitStatuses_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("a label whose texts cannot be read") << "--build-config=" << QByteArray("white") << 1 << "contrast \"";
        QTest::newRow("build configuration not JSON") << "--build-config=" << QByteArray("{\"general_config\": ") << 2
                                                     << "the build configuration does not read [";
        QTest::newRow("samples that do not read") << "--preview-samples=" << QByteArray("[") << 2 << "the preview samples do not read: ";
        QTest::newRow("the option with a value") << "--check-design=all" << QByteArray() << 2 << "unknown or malformed option [--check-design=all]";
    }

    void exitStatuses()
    {
        QFETCH(QString, option);
        QFETCH(QByteArray, content);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir work;
        QStringList arguments{QStringLiteral("--check-design")};
        if (option == QLatin1String("--build-config=")) {
            const QString file = work.filePath(QStringLiteral("label.json"));
            QByteArray bytes = content;
            if (content == "white") {
                // Every named colour white: white texts on white.
                Json document = JsonText::parse(readBytes(QStringLiteral(":/assets/build_config.json")));
                Json colours = Json::object();
                for (const char *key : {"general", "secondary", "light", "superdark"}) {
                    colours[key] = "#ffffff";
                }
                document["general_config"]["config"]["color_styles"] = colours;
                document["general_config"]["config"]["button_primary_text_color"] = "#ffffff";
                bytes = QByteArray::fromStdString(document.dump());
            }
            QFile label(file);
            QVERIFY(label.open(QIODevice::WriteOnly));
            label.write(bytes);
            label.close();
            arguments.append(option + file);
        } else if (option == QLatin1String("--preview-samples=")) {
            QDir().mkpath(work.filePath(QStringLiteral("samples/contexts")));
            QFile sample(work.filePath(QStringLiteral("samples/contexts/01-idle.json")));
            QVERIFY(sample.open(QIODevice::WriteOnly));
            sample.write(content);
            sample.close();
            arguments.append(option + work.filePath(QStringLiteral("samples")));
        } else {
            arguments = QStringList{option};
        }
        const Run run = runProgram(arguments, work.path());
        QVERIFY2(run.status == status, qPrintable(QStringLiteral("%1: %2").arg(run.status).arg(run.errors.right(500))));
        QVERIFY2(run.output.contains(message) || run.errors.contains(message), qPrintable(run.output.left(500) + run.errors.left(500)));
        if (status == 1) {
            QVERIFY(!findingLines(run.output).isEmpty());
        }
        // Nothing written but what the run's home holds (its settings folder, if any).
        const QStringList left = QDir(work.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
        QVERIFY2(left == QStringList{QStringLiteral("label.json")} || left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
    }
};

GS_TEST_MAIN(TestDesignCheckRun)
#include "test_design_check_run.moc"
