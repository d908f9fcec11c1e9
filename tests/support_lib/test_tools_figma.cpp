/*
 * Drives ToolsFigma against a fake API on loopback, from reading a link to the PNG it ends with,
 * and checks what the tool keeps, stores, logs and announces. A load takes two requests: the
 * first, sent with the token, asks for the frame's image, and the second fetches the picture
 * itself. Each test that runs the tool builds its own FigmaWorld, which initialises the storage
 * before the tool and counts the update events. The race test also has the fake hold its answers,
 * so that it can choose the order in which two loads end.
 */
#include "fake_figma_api.h"
#include "support/events/tools_event_bus.h"
#include "support/figma/figma_error.h"
#include "support/figma/figma_events.h"
#include "support/figma/figma_link.h"
#include "support/figma/tools_figma.h"
#include "support/storage/tools_storage.h"
#include "test_support.h"
#include "test_main.h"

#include <QtTest>

namespace {

const QByteArray kToken = "figd_test-token-0123456789abcdefghijklmnopqrs";

// The tool over a real store, a real event bus and the API fake on loopback.
struct FigmaWorld {
    // Members are built in this order and destroyed in reverse: the storage takes its path from
    // `env`, the tool takes the storage and the bus, and `counting` goes first at the end, before
    // the counter and the bus it refers to.
    TestEnvironment env;
    FakeFigmaApi api{kToken};
    std::shared_ptr<ToolsStorage> storage = std::make_shared<ToolsStorage>(env.dataDir() + QStringLiteral("/settings.ini"));
    std::shared_ptr<ToolsEventBus> bus = std::make_shared<ToolsEventBus>();
    std::shared_ptr<ToolsFigma> figma = std::make_shared<ToolsFigma>(storage, bus);
    int updates = 0;
    // The callback captures `this`, so a FigmaWorld has to stay at the address where it was built.
    EventSubscription counting{bus->subscribe<EventFigmaUpdate>([this](const EventFigmaUpdate &) { ++updates; })};

    FigmaWorld()
    {
        // Waited for before the tool is set up, because a ToolsStorage that is read before its
        // init throws std::logic_error.
        QCoro::waitFor(storage->init());
        figma->init(QString::fromLatin1(kToken), api.baseUrl());
    }

    // `nodeId` is given as links write it, with a hyphen: "12-345" becomes `node-id=12-345`, which
    // the tool turns into the frame id 12:345.
    static QString link(const QString &fileKey, const QString &nodeId)
    {
        return QStringLiteral("https://www.figma.com/design/%1/Guest-screen?node-id=%2&t=abc").arg(fileKey, nodeId);
    }

    // Runs the event loop until `done` holds.
    static void spin(const std::function<bool()> &done)
    {
        // Events are processed between the checks, so replies can arrive while waiting; after
        // 10000 ms the wait ends as a failure.
        QTRY_VERIFY_WITH_TIMEOUT(done(), 10000);
    }
};

// Turns the outcome of a load into a text that a table row can hold. A load that succeeds gives
// "no error", which matches no expected row; an exception other than FigmaError passes through to
// the caller.
QString loadError(FigmaWorld &world, const QString &link)
{
    try {
        waitTask(world.figma->loadFromUrl(link));
    } catch (const FigmaError &error) {
        return error.text();
    }
    return QStringLiteral("no error");
}

} // namespace

class TestToolsFigma : public QObject {
    Q_OBJECT

private slots:
    void linkNamesFileAndFrame_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("expected");

        // The hyphen of the link becomes a colon, and the other query items are left out:
        // `node-id=12-345&t=x` gives 12:345.
        QTest::newRow("design link") << "https://www.figma.com/design/AbC123/Guest?node-id=12-345&t=x" << "AbC123 12:345";
        // Here the colon is already in the link, percent-encoded as %3A, and has to come out
        // decoded.
        QTest::newRow("file link") << "https://www.figma.com/file/KEY/Name?node-id=1%3A2" << "KEY 1:2";
        QTest::newRow("no node id") << "https://www.figma.com/design/AbC123/Guest" << "none";
        QTest::newRow("one segment") << "https://www.figma.com/AbC123?node-id=1-2" << "none";
        QTest::newRow("empty node id") << "https://www.figma.com/design/AbC123/Guest?node-id=" << "none";
        // The bracket of the IPv6 host is never closed, so this does not parse as a valid URL.
        QTest::newRow("not a link") << "http://[::1" << "none";
        QTest::newRow("empty") << "" << "none";
    }

    void linkNamesFileAndFrame()
    {
        QFETCH(QString, link);
        QFETCH(QString, expected);
        const auto frame = FigmaLink::extract(link);
        // File key and frame id are joined by a space so that one column can hold both; a link
        // that yields no frame reads "none".
        QCOMPARE(frame ? frame->fileKey + QLatin1Char(' ') + frame->nodeId : QStringLiteral("none"), expected);
    }

    // The frame is asked with a colon in its id and the token in the header; the picture is
    // fetched without the token.
    void loadsTheFrameAsPng()
    {
        FigmaWorld world;
        const QByteArray bytes = waitTask(world.figma->loadFromUrl(FigmaWorld::link("AbC123", "12-345")));
        QImage image;
        QVERIFY(image.loadFromData(bytes, "PNG"));
        // The pixel is compared with the picture the fake draws for 12:345, which ties the bytes
        // to the frame asked for and not just to a readable PNG.
        QCOMPARE(image.pixelColor(0, 0), FakeFigmaApi::frame(QStringLiteral("12:345")).pixelColor(0, 0));

        const QList<RecordedRequest> asked = world.api.imageRequests();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].path, QStringLiteral("/v1/images/AbC123"));
        // Fully decoded, so the check holds whether the colon travels as itself or as %3A.
        QCOMPARE(QUrlQuery(asked[0].query).queryItemValue("ids", QUrl::FullyDecoded), QStringLiteral("12:345"));
        QCOMPARE(QUrlQuery(asked[0].query).queryItemValue("format"), QStringLiteral("png"));
        QCOMPARE(asked[0].header("X-Figma-Token"), kToken);
        QCOMPARE(world.api.pictureRequests().size(), 1);
        QVERIFY(!world.api.pictureRequests()[0].hasHeader("X-Figma-Token"));
    }

    void failedLoadsSayWhy_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("withToken");
        QTest::addColumn<QString>("expected");

        QTest::newRow("no node id") << "https://www.figma.com/design/AbC123/Guest" << true << "Error: not extracted";
        QTest::newRow("no token") << FigmaWorld::link("AbC123", "1-2") << false
                                  << "figmaToken is Empty. Please call ToolsFigma.init with figmaToken.";
        // The last three rows are well-formed links with the token set; the file key or the node
        // id in them is what makes the fake answer with a failure.
        QTest::newRow("error status") << FigmaWorld::link("broken", "1-2") << true << "Error: UNKNOWN";
        QTest::newRow("no image for the frame") << FigmaWorld::link("no-image", "1-2") << true << "Error: imageUrl == null";
        QTest::newRow("picture missing") << FigmaWorld::link("AbC123", "gone-7") << true << "Error: gone";
    }

    void failedLoadsSayWhy()
    {
        QFETCH(QString, link);
        QFETCH(bool, withToken);
        QFETCH(QString, expected);
        FigmaWorld world;
        if (!withToken) {
            // A second init replaces the token the FigmaWorld constructor gave and keeps the same
            // API address.
            world.figma->init(QString(), world.api.baseUrl());
        }
        QCOMPARE(loadError(world, link), expected);
    }

    // A failed load ends in the error, logged as "Error" without the token, and no image.
    // The image is kept and also returned.
    void successKeepsAndReturnsTheImage()
    {
        FigmaWorld world;
        const auto returned = waitTask(world.figma->setFigmaUrl(FigmaWorld::link("AbC123", "4-5")));
        QVERIFY(returned && !returned->isEmpty());
        // A missing image would read as empty bytes here, which cannot equal the result just
        // checked to be non-empty.
        QCOMPARE(world.figma->image().value_or(QByteArray()), *returned);
        QVERIFY(!world.figma->error());
        // One setFigmaUrl publishes two updates, the same number as when the load fails.
        QCOMPARE(world.updates, 2);
    }

    void failureIsKeptLoggedAndAnnounced()
    {
        FigmaWorld world;
        // Unlike loadFromUrl, setFigmaUrl does not throw on a bad link: it returns no image and
        // keeps the text of the error for error().
        const auto image = waitTask(world.figma->setFigmaUrl(QStringLiteral("https://www.figma.com/design/AbC123/Guest")));
        QVERIFY(!image);
        QVERIFY(!world.figma->isLoading());
        QCOMPARE(world.figma->error().value_or(QString()), QStringLiteral("Error: not extracted"));
        QCOMPARE(world.updates, 2);
        QVERIFY(world.env.log().contains(QStringLiteral("Error")));
        QVERIFY(!world.env.log().all().contains(QString::fromLatin1(kToken)));
        // The link is stored even though its load failed.
        QCOMPARE(world.storage->getString(QStringLiteral("ToolsFigma.figmaUrlKey")),
                 QStringLiteral("https://www.figma.com/design/AbC123/Guest"));
    }

    // Typing a link starts a load per edit: the image shown is the final link's, even when an
    // earlier load ends later.
    void latestLinkWinsTheRace()
    {
        FigmaWorld world;
        world.api.setHolding(true);
        bool firstDone = false;
        bool secondDone = false;
        std::optional<QByteArray> firstResult;
        // Named: the coroutines refer to their lambdas' captures while they run.
        const auto loadFirst = [&]() -> QCoro::Task<> {
            firstResult = co_await world.figma->setFigmaUrl(FigmaWorld::link("AbC123", "1-2"));
            firstDone = true;
        };
        const auto loadSecond = [&]() -> QCoro::Task<> {
            co_await world.figma->setFigmaUrl(FigmaWorld::link("AbC123", "1-23"));
            secondDone = true;
        };
        auto first = loadFirst();
        // The second load starts once the first one's request is held, so the newest held request
        // is sure to be the second's.
        FigmaWorld::spin([&] { return world.api.heldCount() == 1; });
        auto second = loadSecond();
        FigmaWorld::spin([&] { return world.api.heldCount() == 2; });
        QVERIFY(world.figma->isLoading());

        // The later link's answers overtake the earlier one's.
        world.api.releaseNewest();
        // Releasing the image answer leaves one request held; the count is back at two when the
        // second load's picture request is held as well.
        FigmaWorld::spin([&] { return world.api.heldCount() == 2; });
        world.api.releaseNewest();
        FigmaWorld::spin([&] { return secondDone; });
        const QByteArray shown = world.figma->image().value_or(QByteArray());
        QImage image;
        QVERIFY(image.loadFromData(shown, "PNG"));
        QCOMPARE(image.pixelColor(0, 0), FakeFigmaApi::frame(QStringLiteral("1:23")).pixelColor(0, 0));

        // The earlier load ends last and changes nothing.
        const int updatesBefore = world.updates;
        // Holding ends before the release, so a further request of the first load is answered at
        // once instead of being held again.
        world.api.setHolding(false);
        world.api.release();
        FigmaWorld::spin([&] { return firstDone; });
        // `firstDone` shows that the overtaken load did end; its empty result means it reported no
        // image to its caller.
        QVERIFY(!firstResult);
        QCOMPARE(world.figma->image().value_or(QByteArray()), shown);
        QCOMPARE(world.figma->figmaUrl(), FigmaWorld::link("AbC123", "1-23"));
        QVERIFY(!world.figma->isLoading());
        QCOMPARE(world.updates, updatesBefore);
    }

    void overlaySwitchIsStoredAndAnnounced()
    {
        FigmaWorld world;
        QVERIFY(!world.figma->isFigmaEnabled());
        world.figma->setFigmaEnabled(true);
        QVERIFY(world.figma->isFigmaEnabled());
        QCOMPARE(world.storage->getBool(QStringLiteral("ToolsFigma.figmaEnabledKey")), true);
        // Switching the overlay publishes one update, where a load publishes two.
        QCOMPARE(world.updates, 1);
    }
};

GS_TEST_MAIN(TestToolsFigma)
#include "test_tools_figma.moc"
