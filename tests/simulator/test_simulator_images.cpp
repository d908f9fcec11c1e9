/*
 * Checks the simulator's pictures at three levels: drawn by ImageGenerator alone, encoded to PNG
 * by ImageServer, and fetched over HTTP from a running SimulatorTestWorld. A picture is chosen by
 * a kind and a key; the first two levels draw from the fixture restaurant, so rows that expect a
 * picture may only use keys it holds. Each _data slot feeds the slot of the same name, which runs
 * once per row. The HTTP rows put kind and key in the path, may ask for a size in the query, and
 * expect 200, 400 or 404.
 */
#include "images/image_server.h"
#include "simulator_test_world.h"
#include "test_support.h"
#include "test_main.h"

#include <QImage>
#include <QtTest>

class TestSimulatorImages : public QObject {
    Q_OBJECT

private slots:
    void everyKindIsDrawnAtItsSize_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QSize>("size");
        QTest::newRow("greeting slide") << "greeting" << "first" << QSize(1024, 768);
        QTest::newRow("greeting slide without colours") << "greeting" << "second" << QSize(1024, 768);
        QTest::newRow("logo") << "logo" << "" << QSize(400, 400);
        QTest::newRow("promotion") << "promo" << "combo" << QSize(640, 400);
        QTest::newRow("dish") << "dish" << "soup" << QSize(600, 600);
        QTest::newRow("modifier drawn as a dish") << "dish" << "cream" << QSize(600, 600);
        QTest::newRow("avatar") << "avatar" << "ivan" << QSize(300, 300);
    }

    void everyKindIsDrawnAtItsSize()
    {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QFETCH(QSize, size);
        ImageServer server{ImageGenerator(fixtureRestaurant())};
        const auto png = server.png(kind, key);
        QVERIFY(png.has_value());
        QImage image;
        QVERIFY(image.loadFromData(*png, "PNG"));
        QCOMPARE(image.size(), size);
        // Drawn, not blank: more than a handful of colours.
        QSet<QRgb> colours;
        // A grid of every seventh pixel is enough: even the smallest picture here, 300 by 300,
        // gives 43 x 43 = 1849 samples.
        for (int y = 0; y < image.height(); y += 7) {
            for (int x = 0; x < image.width(); x += 7) {
                colours.insert(image.pixel(x, y));
            }
        }
        QVERIFY2(colours.size() > 20, qPrintable(QString::number(colours.size())));
        // The same key always gives the same picture.
        ImageServer other{ImageGenerator(fixtureRestaurant())};
        // A second server draws from a fresh fixture, so equality cannot come from anything the
        // first one kept. The PNG bytes are compared, so both drawing and encoding must be
        // repeatable.
        QCOMPARE(*other.png(kind, key), *png);
    }

    void unknownPicturesAreNotDrawn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::newRow("unknown dish") << "dish" << "borshch";
        QTest::newRow("unknown slide") << "greeting" << "third";
        QTest::newRow("unknown promotion") << "promo" << "gift";
        QTest::newRow("unknown client") << "avatar" << "petr";
        QTest::newRow("unknown kind") << "poster" << "soup";
    }

    void unknownPicturesAreNotDrawn()
    {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QVERIFY(!ImageGenerator(fixtureRestaurant()).draw(kind, key).has_value());
    }

    // Dish cards may take their colour from a bottom corner: both corners are the dish's flat
    // background colour.
    void dishCornersAreTheBackgroundColour()
    {
        const Restaurant restaurant = fixtureRestaurant();
        const QImage image = *ImageGenerator(restaurant).draw(QStringLiteral("dish"), QStringLiteral("soup"));
        const QColor accent = restaurant.menu[QStringLiteral("soup")].accent;
        // Pixels count from 0, so in a 600 by 600 dish the corners are (0, 599) and (599, 599).
        // Comparing rgb() takes plain 8-bit values and leaves out how each QColor stores its
        // colour.
        QCOMPARE(image.pixelColor(0, image.height() - 1).rgb(), accent.rgb());
        QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1).rgb(), accent.rgb());
        // The plate is in the middle.
        QVERIFY(image.pixelColor(300, 80).rgb() != accent.rgb());
    }

    void theServerAnswersPicturesOverHttp_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        // The picture's size when it is not the kind's own.
        QTest::addColumn<QSize>("size");
        // An unset QSize is -1 by -1 and so not valid, which makes the test leave the size
        // unchecked.
        QTest::newRow("logo") << "/images/logo.png" << 200 << QSize();
        QTest::newRow("dish of the menu") << "/images/dish/borsch.png" << 200 << QSize();
        QTest::newRow("client avatar") << "/images/avatar/anna.png" << 200 << QSize();
        QTest::newRow("greeting slide full screen") << "/images/greeting/lunch.png?size=1920x1080" << 200 << QSize(1920, 1080);
        // The asked size is met exactly, even though its 4:3 shape differs from the square dish.
        QTest::newRow("dish at a smaller size") << "/images/dish/borsch.png?size=120x90" << 200 << QSize(120, 90);
        // This row and the next two name a picture that exists, so the 400 can only come from the
        // size: a missing height, a zero width, or a width of 5000.
        QTest::newRow("size without a height") << "/images/greeting/lunch.png?size=1920" << 400 << QSize();
        QTest::newRow("size of nothing") << "/images/greeting/lunch.png?size=0x10" << 400 << QSize();
        QTest::newRow("size too large") << "/images/greeting/lunch.png?size=5000x100" << 400 << QSize();
        QTest::newRow("unknown dish") << "/images/dish/borshch.png" << 404 << QSize();
        // A well-formed size does not hide a missing picture: the answer is still 404.
        QTest::newRow("unknown dish at a size") << "/images/dish/borshch.png?size=10x10" << 404 << QSize();
        QTest::newRow("not a png") << "/images/dish/borsch.jpg" << 404 << QSize();
        QTest::newRow("nested path") << "/images/dish/a/b.png" << 404 << QSize();
    }

    void theServerAnswersPicturesOverHttp()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QSize, size);
        TestEnvironment env(false);
        SimulatorTestWorld world;
        const HttpAnswer answer = httpRequest("GET", world.url(path));
        QCOMPARE(answer.status, status);
        if (status == 200) {
            QCOMPARE(answer.header("Content-Type"), QByteArray("image/png"));
            QImage image;
            QVERIFY(image.loadFromData(answer.body, "PNG"));
            if (size.isValid()) {
                QCOMPARE(image.size(), size);
            }
        }
    }

    void picturesAreOnlyRead()
    {
        TestEnvironment env(false);
        SimulatorTestWorld world;
        // The same path answers GET with 200, so 405 shows that the method is refused, not the
        // picture.
        QCOMPARE(httpRequest("POST", world.url(QStringLiteral("/images/logo.png")), "x").status, 405);
    }
};

GS_TEST_MAIN(TestSimulatorImages)
#include "test_simulator_images.moc"
