/*
 * Checks how AppAssets finds assets compiled into the program: by path, as bytes with and without
 * a copy, and as a URL. Paths that lead to no file must give an empty optional.
 */
#include "support/app/app_assets.h"
#include "test_main.h"

#include <QtTest>

class TestAppAssets : public QObject {
    Q_OBJECT

private slots:
    void compiledInAssetsAreReadable()
    {
        QVERIFY(AppAssets::exists(QStringLiteral("assets/build_assets.json")));
        // A leading slash must not keep the asset from being found.
        QVERIFY(AppAssets::read(QStringLiteral("/assets/build_assets.json")).has_value());
        QCOMPARE(AppAssets::url(QStringLiteral("assets/x.png")), QStringLiteral("qrc:/assets/x.png"));
    }

    // The view without a copy holds the same bytes as a read, whether the asset is stored
    // compressed or not.
    void viewHoldsTheBytesOfARead_data()
    {
        // The column name must match the variable in QFETCH; the test slot runs once for each row.
        QTest::addColumn<QString>("path");
        QTest::newRow("a shipped font") << "assets/fonts/OpenSans-Regular.ttf";
        QTest::newRow("a text file") << "assets/build_assets.json";
        QTest::newRow("an icon") << "assets/icons/close.32.svg";
    }

    void viewHoldsTheBytesOfARead()
    {
        QFETCH(QString, path);
        const auto read = AppAssets::read(path);
        QVERIFY(read.has_value());
        // Without this, two empty results would compare equal and pass.
        QVERIFY(!read->isEmpty());
        QCOMPARE(AppAssets::view(path), read);
    }

    void missingAssetIsNothing()
    {
        QVERIFY(!AppAssets::exists(QStringLiteral("assets/none.txt")));
        QCOMPARE(AppAssets::read(QStringLiteral("assets/none.txt")), std::nullopt);
        QCOMPARE(AppAssets::view(QStringLiteral("assets/none.txt")), std::nullopt);
        // This directory holds the font tested above, yet it has no bytes of its own to view.
        QCOMPARE(AppAssets::view(QStringLiteral("assets/fonts")), std::nullopt);
    }
};

GS_TEST_GUILESS_MAIN(TestAppAssets)
#include "test_app_assets.moc"
