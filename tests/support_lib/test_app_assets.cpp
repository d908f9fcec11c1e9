#include "support/app/app_assets.h"

#include <QtTest>

class TestAppAssets : public QObject {
    Q_OBJECT

private slots:
    void compiledInAssetsAreReadable()
    {
        QVERIFY(AppAssets::exists(QStringLiteral("assets/build_assets.json")));
        QVERIFY(AppAssets::read(QStringLiteral("/assets/build_assets.json")).has_value());
        QCOMPARE(AppAssets::url(QStringLiteral("assets/x.png")), QStringLiteral("qrc:/assets/x.png"));
    }

    void missingAssetIsNothing()
    {
        QVERIFY(!AppAssets::exists(QStringLiteral("assets/none.txt")));
        QCOMPARE(AppAssets::read(QStringLiteral("assets/none.txt")), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestAppAssets)
#include "test_app_assets.moc"
