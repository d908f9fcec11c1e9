/*
 * Checks how dish pictures are fetched, decoded, shared and turned into card colours, with a fake
 * image host in place of a real server. A typical test creates the environment, applies a
 * background mode, gets the service, gives the host its pictures, then awaits the service's tasks
 * and compares the results with what the host was asked for. The mode sits in the applied build
 * configuration, so a test can also change it while the service is in use. Table-driven tests pair
 * a method ending in _data, which fills the rows, with the method that reads them by column name.
 */
#include "core/models/events.h"
#include "core/services/service_dish_images.h"
#include "design_fixture.h"
#include "fake_image_host.h"
#include "support/events/tools_event_bus.h"
#include "support/storage/tools_storage.h"
#include "test_support.h"
#include "test_main.h"

#include <QDir>

#include <vector>
#include <QtTest>

namespace {

using Color = std::optional<QColor>;

// The program's dish image service (its cache in the test's data folder, the design the test
// applied), with `concurrentFetches` stored as its download bound when one is given.
std::shared_ptr<ServiceDishImages> makeService(int concurrentFetches = 0)
{
    // The wiring has to be in place before either lookup below asks di for an object.
    wireProgramOnce();
    if (concurrentFetches > 0) {
        // Stored as text and before the service is looked up, so a bound read at construction
        // would already be there. With the default of 0 nothing is written and the setting stays
        // as it was.
        di::get<ToolsStorage>()->putString(ServiceDishImages::keyConcurrentFetches, QString::number(concurrentFetches));
    }
    return di::get<ServiceDishImages>();
}

// A null mode leaves the key out of the configuration, while an empty but non-null one stores it
// with an empty value. The rows "absent" and "empty" rely on that difference.
void applyBackground(const QString &mode)
{
    applyBuildConfig(mode.isNull() ? Json::object() : Json{{"background_dish", mode.toStdString()}});
}

} // namespace

// A QTest column needs a metatype for its type, and the macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Color)

class TestDishImages : public QObject {
    Q_OBJECT

private slots:
    // The card colour of a dish after its photo was fetched once.
    void cornerColours_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QColor>("left");
        QTest::addColumn<QColor>("right");
        QTest::addColumn<Color>("expected");
        // How many EventDishImageLoaded are expected over two fetches of one address. It is 0
        // where the colour does not come from the picture, which the test also uses to tell fixed
        // colours from corner colours.
        QTest::addColumn<int>("events");
        const QColor white(Qt::white);
        const QColor red(0xC0, 0x20, 0x10);
        const QColor clear(0, 0, 0, 0);
        QTest::newRow("left corner: white") << "color_left" << white << red << Color(white) << 1;
        QTest::newRow("right corner") << "color_right" << white << red << Color(red) << 1;
        // A fully transparent corner is still a colour: Color(clear) holds a value and differs
        // from the empty Color() of the rows without one.
        QTest::newRow("transparent corner") << "color_left" << clear << red << Color(clear) << 1;
        QTest::newRow("fixed colour") << "#FF8800" << white << red << Color(QColor(0xFF, 0x88, 0x00)) << 0;
        QTest::newRow("fixed colour without #") << "FF8800" << white << red << Color(QColor(0xFF, 0x88, 0x00)) << 0;
        // The text form puts alpha first (80, then FF8800), the QColor constructor takes it last.
        QTest::newRow("fixed colour with alpha") << "#80FF8800" << white << red
                                                 << Color(QColor(0xFF, 0x88, 0x00, 0x80)) << 0;
        QTest::newRow("absent") << QString() << white << red << Color() << 0;
        QTest::newRow("empty") << "" << white << red << Color() << 0;
        QTest::newRow("default") << "default" << white << red << Color() << 0;
        QTest::newRow("not a colour") << "sepia" << white << red << Color() << 0;
    }

    void cornerColours()
    {
        QFETCH(QString, mode);
        QFETCH(QColor, left);
        QFETCH(QColor, right);
        QFETCH(Color, expected);
        QFETCH(int, events);
        TestEnvironment env;
        applyBackground(mode);
        auto service = makeService();
        FakeImageHost server;
        server.addImage("dish", FakeImageHost::photo(left, right));
        // Both variables are declared before the subscription whose handler writes to them, so
        // they outlive it.
        int posted = 0;
        QString postedUrl;
        auto subscription = EventSubscription(di::get<ToolsEventBus>()->subscribe<EventDishImageLoaded>(
            [&](const EventDishImageLoaded &event) { ++posted; postedUrl = event.url; }));

        const QString url = server.imageUrl("dish");
        // Before any download only a fixed colour is known. For "#FF8800" this expects true (a
        // value and 0 events), for "color_left" false (a value but 1 event), for "default" false
        // (no value).
        QCOMPARE(service->getColor(url).has_value(), expected.has_value() && events == 0);
        waitTask(service->getImageFile(url));
        QCOMPARE(service->getColor(url), expected);
        // The colour is taken once per address.
        waitTask(service->getImageFile(url));
        // Two fetches have been made by now, so a corner mode that posted for each of them would
        // give 2 here.
        QCOMPARE(posted, events);
        if (events > 0) {
            QCOMPARE(postedUrl, url);
        }
        // A fixed colour answers even for a null address, whereas a corner colour belongs to the
        // address it was taken from and must not leak to another.
        QCOMPARE(service->getColor(QString()).has_value(), expected.has_value() && events == 0);
    }

    void downloadsAskForImageTypes()
    {
        TestEnvironment env;
        applyBackground(QString());
        auto service = makeService();
        FakeImageHost server;
        server.addImage("dish", FakeImageHost::photo(Qt::white, Qt::white));
        const ImageFile file = waitTask(service->getImageFile(server.imageUrl("dish")));
        QVERIFY(!file.bytes.isEmpty());
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().header("Accept"),
                 QByteArray("image/png,image/bmp,image/jpg,image/tiff,image/gif,image/jpeg,image/webp"));
        QVERIFY(env.log().contains(QStringLiteral("Конец загрузки изображения. Время[")));
        // The log line is checked in two parts because the elapsed time between them varies. The
        // cache flag is false, as this is the first fetch of the address, and the queue figure 1
        // is this download itself.
        QVERIFY(env.log().contains(QStringLiteral("] Кеш[false] Очередь[1] url[") + server.imageUrl("dish") + "]"));
        QCOMPARE(service->fetchesInProgress(), 0);
    }

    // Every card of one dish shows the same decoded pixels: one copy while any holds it, a new
    // one once none does. A file that is no picture, or none, fails as the file does.
    void decodedPicturesAreSharedWhileShown()
    {
        TestEnvironment env;
        applyBackground(QString());
        auto service = makeService();
        FakeImageHost server;
        server.addImage("dish", FakeImageHost::photo(Qt::white, Qt::red));
        const QString url = server.imageUrl("dish");

        auto first = waitTask(service->getDecodedImage(url));
        auto second = waitTask(service->getDecodedImage(url));
        QVERIFY(first && !first->isNull());
        // Pointer equality, not equal pixels: both callers hold the very same image.
        QCOMPARE(second.get(), first.get());
        QCOMPARE(server.requests().size(), 1);

        // Copied out now, because the image may be gone once both holders let go of it.
        const QSize size = first->size();
        first.reset();
        second.reset();
        auto again = waitTask(service->getDecodedImage(url));
        QVERIFY(again && !again->isNull());
        // Only the size is compared. A new image may be allocated at the old address, so unequal
        // pointers could not be demanded here.
        QCOMPARE(again->size(), size);

        // Switched to a corner mode while the picture is shown: its colour is still taken.
        applyBackground(QStringLiteral("color_right"));
        auto shownAfterSwitch = waitTask(service->getDecodedImage(url));
        QVERIFY(shownAfterSwitch && !shownAfterSwitch->isNull());
        // The picture is still held by "again", so the service could answer from the shared copy;
        // the corner colour has to be taken on that path too. The right corner of this photo is
        // red.
        QCOMPARE(service->getColor(url), Color(QColor(Qt::red)));

        QVERIFY_THROWS_EXCEPTION(ImageFileError, waitTask(service->getDecodedImage(server.corruptUrl("dish"))));
        QVERIFY_THROWS_EXCEPTION(ImageFileError, waitTask(service->getDecodedImage(server.missingUrl("dish"))));
    }

    // A picture is decoded at the size it is drawn at: the smallest that covers the bound,
    // never enlarged; shared by the callers of one bound, apart from those of another.
    void decodedForTheirBound()
    {
        TestEnvironment env;
        applyBackground(QString());
        auto service = makeService();
        FakeImageHost server;
        // Left half red, right half blue, so that a scaled copy can be told from a blank or
        // cropped one.
        QImage plate(600, 400, QImage::Format_RGB32);
        plate.fill(Qt::red);
        for (int y = 0; y < plate.height(); ++y) {
            for (int x = plate.width() / 2; x < plate.width(); ++x) {
                plate.setPixelColor(x, y, Qt::blue);
            }
        }
        server.addImage("plate", plate);
        const QString url = server.imageUrl("plate");

        auto card = waitTask(service->getDecodedImage(url, QSize(150, 150)));
        QVERIFY(card && !card->isNull());
        // Covering 150x150 takes the larger of 150/600 = 0.25 and 150/400 = 0.375, and 0.375 turns
        // 600x400 into 225x150.
        QCOMPARE(card->size(), QSize(225, 150));
        auto sameCard = waitTask(service->getDecodedImage(url, QSize(150, 150)));
        QCOMPARE(sameCard.get(), card.get());

        // A height of 0 leaves the width alone to decide: 300/600 = 0.5, which gives 300x200.
        auto wide = waitTask(service->getDecodedImage(url, QSize(300, 0)));
        QCOMPARE(wide->size(), QSize(300, 200));
        auto full = waitTask(service->getDecodedImage(url));
        QCOMPARE(full->size(), QSize(600, 400));
        auto larger = waitTask(service->getDecodedImage(url, QSize(1200, 900)));
        // Covering 1200x900 would need a factor of 2.25, but the source size is the ceiling.
        QCOMPARE(larger->size(), QSize(600, 400));
        // The file itself was fetched once, from the cache after that.
        QCOMPARE(server.hits(url), 1);

        // The scaled copy is the picture, smaller.
        QCOMPARE(card->pixelColor(10, 75), QColor(Qt::red));
        // The colours meet near x = 112 in the 225 pixel wide copy. Both probes stay far from that
        // seam, where smoothing could mix them.
        QCOMPARE(card->pixelColor(215, 75), QColor(Qt::blue));
    }

    // The scaling rule without any image: the larger of the two ratios wins, is capped at 1, and
    // the results are rounded up.
    void decodedSize_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("bound");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("square into a card") << QSize(600, 600) << QSize(239, 183) << QSize(239, 239);
        // The ratios are 100/600 and 200/400; the height's 0.5 wins, so the width ends at 300,
        // well over its bound.
        QTest::newRow("wide into a tall card") << QSize(600, 400) << QSize(100, 200) << QSize(300, 200);
        QTest::newRow("width alone") << QSize(600, 400) << QSize(150, 0) << QSize(150, 100);
        // The factor is 0.1, and 33.3 becomes 34 rather than 33.
        QTest::newRow("rounded up to reach the bound") << QSize(1000, 333) << QSize(100, 10) << QSize(100, 34);
        QTest::newRow("exact") << QSize(600, 400) << QSize(600, 400) << QSize(600, 400);
        QTest::newRow("never enlarged") << QSize(64, 48) << QSize(640, 480) << QSize(64, 48);
        // The width would allow 0.5, but the height asks for 2, so the picture stays as it is.
        QTest::newRow("larger one way") << QSize(600, 100) << QSize(300, 200) << QSize(600, 100);
        QTest::newRow("no bound") << QSize(600, 400) << QSize() << QSize(600, 400);
        // The width is what makes a bound count: without it the height of 100 is ignored, unlike
        // the row "width alone", where the height is the one left out.
        QTest::newRow("no width") << QSize(600, 400) << QSize(0, 100) << QSize(600, 400);
        // 2 * 0.001 is far below one pixel, yet the height must not become 0.
        QTest::newRow("a thin line stays a pixel") << QSize(10000, 2) << QSize(10, 0) << QSize(10, 1);
    }

    void decodedSize()
    {
        QFETCH(QSize, source);
        QFETCH(QSize, bound);
        QTEST(ServiceDishImages::decodedSize(source, bound), "expected");
    }

    // A failing download and a corrupt file: logged with the address, passed on, no colour.
    void failures_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("corrupt");
        QTest::addColumn<bool>("fails");
        QTest::newRow("missing image") << "color_left" << false << true;
        QTest::newRow("missing image, default mode") << "default" << false << true;
        QTest::newRow("corrupt image in a corner mode") << "color_right" << true << true;
        // Even a mode that reads no colour from the picture has to refuse a corrupt file.
        QTest::newRow("corrupt image, default mode") << "default" << true << true;
    }

    void failures()
    {
        QFETCH(QString, mode);
        QFETCH(bool, corrupt);
        QFETCH(bool, fails);
        TestEnvironment env;
        applyBackground(mode);
        auto service = makeService();
        FakeImageHost server;
        int posted = 0;
        auto subscription = EventSubscription(di::get<ToolsEventBus>()->subscribe<EventDishImageLoaded>(
            [&](const EventDishImageLoaded &) { ++posted; }));
        const QString url = corrupt ? server.corruptUrl("dish") : server.missingUrl("dish");
        bool thrown = false;
        try {
            waitTask(service->getImageFile(url));
        } catch (const ImageFileError &) {
            thrown = true;
        }
        QCOMPARE(thrown, fails);
        QCOMPARE(env.log().contains(QStringLiteral("Ошибка при загрузке изображения: ") + url), fails);
        QCOMPARE(service->getColor(url), Color());
        QCOMPARE(posted, 0);
        // A failed download must give its place back, or later ones would wait for it under the
        // concurrency bound.
        QCOMPARE(service->fetchesInProgress(), 0);
    }

    void switchingCornersEmptiesTheColours()
    {
        TestEnvironment env;
        applyBackground("color_left");
        auto service = makeService();
        FakeImageHost server;
        server.addImage("dish", FakeImageHost::photo(Qt::white, Qt::black));
        const QString url = server.imageUrl("dish");
        waitTask(service->getImageFile(url));
        QCOMPARE(service->getColor(url), Color(QColor(Qt::white)));

        applyBackground("color_right");
        // The white taken under the former mode must not be shown for the new one. The colour
        // stays unknown until the file is asked for again, which takes it from the other corner.
        QCOMPARE(service->getColor(url), Color());
        waitTask(service->getImageFile(url));
        QCOMPARE(service->getColor(url), Color(QColor(Qt::black)));
    }

    // No more downloads than the setting allows are ever open at once; the others wait their turn.
    void concurrencyBound()
    {
        TestEnvironment env;
        applyBackground(QString());
        auto service = makeService(2);
        QCOMPARE(service->concurrentFetches(), 2);
        FakeImageHost server;
        for (int i = 0; i < 5; ++i) {
            server.addImage(QString::number(i), FakeImageHost::photo(Qt::white, Qt::white));
        }
        // Held requests stay open on the host, which makes the number of simultaneous downloads
        // countable.
        server.setHolding(true);
        int finished = 0;
        std::vector<QCoro::Task<>> runners;
        for (int i = 0; i < 5; ++i) {
            // The coroutine lambda captures nothing and gets what it needs as parameters. The
            // closure dies at the end of this statement, while parameters live on in the coroutine
            // frame.
            runners.push_back([](ServiceDishImages *images, QString url, int *done) -> QCoro::Task<> {
                co_await images->getImageFile(url);
                ++*done;
            }(service.get(), server.imageUrl(QString::number(i)), &finished));
        }
        QTRY_COMPARE(server.heldCount(), 2);
        // A pause in which a third request would show up if the bound let it through.
        QTest::qWait(50);
        QCOMPARE(server.heldCount(), 2);
        QCOMPARE(service->fetchesInProgress(), 2);
        server.release();
        // Each release lets the next downloads in, so five go out as 2, 2 and 1.
        QTRY_COMPARE(server.heldCount(), 2);
        server.release();
        QTRY_COMPARE(server.heldCount(), 1);
        server.release();
        QTRY_COMPARE(finished, 5);
        QCOMPARE(server.requests().size(), 5);
        QCOMPARE(service->fetchesInProgress(), 0);
    }

    void concurrencySetting_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("expected");
        // Whatever is not a whole number above zero gives the default of 10.
        QTest::newRow("missing") << QString() << 10;
        QTest::newRow("empty") << "" << 10;
        QTest::newRow("not a number") << "many" << 10;
        QTest::newRow("not whole") << "2.5" << 10;
        QTest::newRow("zero") << "0" << 10;
        QTest::newRow("three") << "3" << 3;
    }

    void concurrencySetting()
    {
        QFETCH(QString, stored);
        // A null string in the table stands for a setting that was never stored; an empty one is
        // passed on as a stored value.
        const std::optional<QString> value = stored.isNull() ? std::nullopt : std::optional(stored);
        QTEST(ServiceDishImages::readConcurrentFetches(value), "expected");
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
GS_TEST_MAIN(TestDishImages)
#include "test_dish_images.moc"
