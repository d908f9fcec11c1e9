/*
 * Checks the assets built into the program as resources. A design preset must lead to its own
 * promotion picture, the SVG files must be readable by Qt's renderer, and a fixed list of paths
 * must exist. The SVG test finds its files by walking the resource tree, so a new icon is covered
 * without an edit here, whereas the list of named paths is kept by hand.
 */
#include "core/app_assets.h"
#include "design_fixture.h"
#include "support/app/app_assets.h"
#include "test_support.h"
#include "test_main.h"

#include <QDirIterator>
#include <QImage>
#include <QSvgRenderer>
#include <QtTest>

class TestShippedAssets : public QObject {
    Q_OBJECT

private slots:
    void designedAssetByPreset_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("asset");
        QTest::newRow("basic") << "basic" << "assets/basic/image_promo.png";
        QTest::newRow("classic") << "classic" << "assets/classic/image_promo.png";
        QTest::newRow("modern") << "modern" << "assets/modern/image_promo.png";
        // A preset without pictures of its own falls back to the basic one: "winter" gives
        // assets/basic/image_promo.png.
        QTest::newRow("unknown preset") << "winter" << "assets/basic/image_promo.png";
    }

    void designedAssetByPreset()
    {
        QFETCH(QString, preset);
        QFETCH(QString, asset);
        TestEnvironment env;
        applyPreset(qPrintable(preset));
        QCOMPARE(designedAsset(*di::get<ServiceQuorelDesign>()), asset);
        // A square picture that covers a promotion card.
        const QImage image(AppAssets::resourcePath(asset));
        QVERIFY(!image.isNull());
        QCOMPARE(image.width(), image.height());
        // Together with the equal sides this sets the smallest picture at 500 by 500; 499 by 499
        // or 600 by 500 would fail.
        QVERIFY(image.width() >= 500);
    }

    void everySvgAssetDraws()
    {
        int count = 0;
        QDirIterator it(u":/assets"_qs, {u"*.svg"_qs}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QSvgRenderer renderer(path);
            QVERIFY2(renderer.isValid(), qPrintable(path));
            // A file can parse and still have no size, which would leave nothing to draw.
            QVERIFY2(!renderer.defaultSize().isEmpty(), qPrintable(path));
            ++count;
        }
        // Without this, an empty or absent resource folder would pass, as the loop would not run
        // at all.
        QVERIFY(count > 0);
    }

    void assetsTheViewsName_data()
    {
        QTest::addColumn<QString>("asset");
        for (const char *asset : {"assets/icons/settings.32.svg", "assets/icons/close.32.svg", "assets/icons/promo_done.svg",
                                  "assets/images/profile_male.svg", "assets/images/dish_stub.svg", "assets/translate.txt",
                                  "assets/build_assets.json"}) {
            QTest::newRow(asset) << QString::fromLatin1(asset);
        }
    }

    void assetsTheViewsName()
    {
        QFETCH(QString, asset);
        QVERIFY(AppAssets::exists(asset));
    }
};

GS_TEST_MAIN(TestShippedAssets)
#include "test_shipped_assets.moc"
