/*
 * Checks how a window size becomes width, height and font factors against a design size of 1024 by
 * 768. A data table feeds one test that compares the factors with worked values; the other tests
 * cover the state before the first init, the change signal, a null window and the log. Each test
 * creates its TestEnvironment before the scale object and reads logged messages back through it.
 */
#include "support/ui/service_display_scale.h"
#include "support/di/service_registry.h"
#include "program_wiring.h"
#include "test_support.h"
#include "test_main.h"

#include <QtTest>

class TestDisplayScale : public QObject {
    Q_OBJECT

private slots:
    // Wide rows divide the width by 1024 and the height by 768: 1920 / 1024 = 1.875 and 1080 / 768
    // = 1.40625. The other rows divide both by 768. The font factor is the smaller of the two.
    void factors_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("font");
        QTest::newRow("full HD is wide") << QSizeF(1920, 1080) << 1.0 << true << 1.875 << 1.40625 << 1.40625;
        QTest::newRow("design size") << QSizeF(1024, 768) << 1.0 << true << 1.0 << 1.0 << 1.0;
        QTest::newRow("square") << QSizeF(1080, 1080) << 1.0 << false << 1.40625 << 1.40625 << 1.40625;
        QTest::newRow("5:4 is wide") << QSizeF(1280, 1024) << 1.0 << true << 1.25 << (1024.0 / 768) << 1.25;
        // 1120 / 960 is exactly 7 / 6, so the limit itself counts as wide. One unit less, in the
        // next row, changes the width's divisor to 768 and lifts its factor from about 1.09 to
        // 1.46.
        QTest::newRow("exactly 7:6 is wide") << QSizeF(1120, 960) << 1.0 << true << (1120.0 / 1024) << 1.25 << (1120.0 / 1024);
        QTest::newRow("just under 7:6 is square") << QSizeF(1119, 960) << 1.0 << false << (1119.0 / 768) << 1.25 << 1.25;
        QTest::newRow("1000 square") << QSizeF(1000, 1000) << 1.0 << false << (1000.0 / 768) << (1000.0 / 768) << (1000.0 / 768);
        QTest::newRow("portrait is square") << QSizeF(768, 1024) << 1.0 << false << 1.0 << (1024.0 / 768) << 1.0;
        QTest::newRow("pixel ratio cancels out") << QSizeF(960, 540) << 2.0 << true << 0.9375 << 0.703125 << 0.703125;
    }

    void factors()
    {
        QFETCH(QSizeF, window);
        QFETCH(double, ratio);
        TestEnvironment env;
        ServiceDisplayScale scale;
        scale.init(window, ratio);
        QTEST(scale.isWideScreen(), "wide");
        QTEST(scale.widthFactor(), "width");
        QTEST(scale.heightFactor(), "height");
        QTEST(scale.fontFactor(), "font");
    }

    void beforeTheFirstInitEverythingIsOne()
    {
        TestEnvironment env;
        registerProgramWiring();
        const auto scale = di::get<ServiceDisplayScale>();
        QCOMPARE(scale->scaleH(10), 10.0);
        QCOMPARE(scale->scaleW(10), 10.0);
        QCOMPARE(scale->scaleF(10), 10.0);
        QCOMPARE(scale->defaultSize(), QSizeF(1024, 768));
    }

    void eachRecomputationSignalsOnceWithTheNewFactors()
    {
        TestEnvironment env;
        ServiceDisplayScale scale;
        QList<double> seen;
        // Reads the factor while the signal is being delivered, so a signal sent before the new
        // factors are stored would record the old one.
        QObject::connect(&scale, &ServiceDisplayScale::scaleChanged, [&] { seen << scale.widthFactor(); });
        scale.init(QSizeF(1920, 1080), 1.0);
        scale.init(QSizeF(1024, 768), 1.0);
        // The cast selects the window overload; a null window must add no third entry to the list.
        scale.init(static_cast<const QWindow *>(nullptr));
        QCOMPARE(seen, (QList<double>{1.875, 1.0}));
    }

    void absentWindowKeepsTheFactors()
    {
        TestEnvironment env;
        ServiceDisplayScale scale;
        scale.init(QSizeF(1920, 1080), 1.0);
        scale.init(static_cast<const QWindow *>(nullptr));
        QCOMPARE(scale.widthFactor(), 1.875);
        QVERIFY(env.log().contains("Error init context is Null or not mounted"));
    }

    void logLines()
    {
        TestEnvironment env;
        ServiceDisplayScale scale;
        scale.init(QSizeF(1920, 1080), 1.0);
        QVERIFY2(env.log().contains("[ServiceDisplayScale.init] Display size h[1080] w[1920]"), qPrintable(env.log().all()));
        QVERIFY(env.log().contains("Default size Size(1024, 768)"));
        QVERIFY(env.log().contains("ScaleFactor in app w[1.875] h[1.40625] fs[1.40625]"));
    }
};

GS_TEST_GUILESS_MAIN(TestDisplayScale)
#include "test_display_scale.moc"
