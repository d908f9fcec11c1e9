/*
 * Checks the design previews at two levels. Most tests call the library directly: they read sample
 * folders, resolve image addresses, put a preset and theme into a configuration and build the
 * contact sheet's HTML from hand-made pictures. The others start the built program through
 * runProgram() on files written to a temporary folder, then inspect its exit status, its messages
 * and the pictures it left. Tests with a `_data` function run once per row, and in several of them
 * an empty column carries a meaning of its own.
 */
#include "previews/contact_sheet.h"
#include "previews/preview_looks.h"
#include "previews/preview_samples.h"
#include "designer_run.h"
#include "support/json/json.h"
#include "test_support.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates missing parent folders first. The file is flushed and closed on return, so a program
// started afterwards sees all of it. QVERIFY2 leaves only this helper: a failed open marks the
// test as failed, but the caller goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}


// The share of the picture's pixels (sampled on a grid) that are exactly `colour`.
double shareOf(const QImage &image, QRgb colour)
{
    // Every fourth pixel in both directions is looked at, one in sixteen: a 1024x768 picture gives
    // 256 × 192 = 49152 samples.
    int hits = 0;
    int total = 0;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            ++total;
            // The mask drops the alpha byte, so only red, green and blue have to match. The match
            // is exact: blended pixels at the edges of a shape do not count.
            hits += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
        }
    }
    // An image that did not load has no pixels; it gives 0 instead of a division by zero.
    return total ? double(hits) / total : 0;
}

} // namespace

// The design previews: the samples a designer edits, the looks they cover, the contact sheet,
// and the program's --render-previews run from the command line.
class TestPreviews : public QObject {
    Q_OBJECT

private slots:
    void shippedSamplesRead()
    {
        const PreviewSamples samples = PreviewSamples::read(QStringLiteral(":/assets/previews"));
        QStringList names;
        for (const auto &sample : samples.contexts) {
            names.append(sample.name);
        }
        // The whole list is compared, order included, so adding, renaming or removing a shipped
        // sample means changing it here too, and in the states of rendersEveryLookOfAWhiteLabel().
        QCOMPARE(names, QStringList({"01-idle", "02-anonymous", "03-client", "04-order", "05-payment", "06-paid",
                                     "07-client-promotions", "08-big-order", "09-paid-no-points", "10-recommendations",
                                     "11-promotion", "12-long-order", "13-broken-greeting-image", "14-nothing-applied"}));
        QCOMPARE(samples.orderSample().name, QStringLiteral("02-anonymous"));
        // Checked before the next line reads through it.
        QVERIFY(samples.connection);
        QCOMPARE(samples.connection->payload.terminalInfo.restaurant.name, QStringLiteral("Чайхана «Плов»"));
        // Relative image addresses point into the compiled-in folder, and every one is there.
        const AppContext &idle = samples.contexts.first().context;
        QCOMPARE(idle.greetingPromoImages.first(), QStringLiteral("qrc:/assets/previews/images/greeting-1.svg"));
        // Gathers the addresses from each place a sample can hold one: greetings, the client's
        // picture, recommended dishes and promotions. The greetings come from the first sample
        // alone.
        QStringList images = idle.greetingPromoImages;
        for (const auto &sample : samples.contexts) {
            if (sample.context.order && sample.context.order->client) {
                images.append(sample.context.order->client->imageUrl);
            }
            if (sample.context.order) {
                for (const auto &dish : sample.context.order->loyalty.recommendations) {
                    images.append(dish.imageUrl);
                }
                for (const auto &promotion : sample.context.order->loyalty.promotions) {
                    images.append(promotion.imageUrl);
                }
            }
        }
        // Clients, dishes and promotions without a picture add empty strings, which would fail the
        // address check below.
        images.removeAll(QString());
        // Keeps the loop from passing on a list that is empty or nearly so.
        QVERIFY(images.size() > 5);
        for (const QString &image : images) {
            QVERIFY2(image.startsWith(QLatin1String("qrc:/")), qPrintable(image));
            // A resource path is the address without its scheme.
            QVERIFY2(!QImage(image.mid(3)).isNull(), qPrintable(image));
        }
    }

    // A relative address is joined to the samples' folder, as a file address for a folder on disk
    // and as a qrc address for a compiled-in one. An address that already has a scheme stays as it
    // is, and an empty one stays empty instead of turning into the folder's own address.
    void imageAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("relative, in a folder") << "images/a.png" << "/home/d/samples" << "file:///home/d/samples/images/a.png";
        QTest::newRow("relative, compiled in") << "images/a.svg" << ":/assets/previews" << "qrc:/assets/previews/images/a.svg";
        QTest::newRow("network address") << "https://cdn.example.ru/a.jpg" << "/home/d/samples" << "https://cdn.example.ru/a.jpg";
        QTest::newRow("file address") << "file:///srv/a.png" << "/home/d/samples" << "file:///srv/a.png";
        QTest::newRow("none") << "" << "/home/d/samples" << "";
    }

    void imageAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, directory);
        // QTEST compares the result with the current row's column of that name, so no QFETCH is
        // needed for it.
        QTEST(PreviewSamples::resolveImage(address, directory), "resolved");
    }

    // A designer's copy of the samples that does not read names the file and what is wrong.
    void brokenSamples_data()
    {
        // `problem` is a fragment the error's text must contain: the file's name where the file as
        // a whole is unusable, the field's name where one value has the wrong type.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no contexts") << "readme.txt" << QByteArray("x") << "no display context";
        QTest::newRow("not JSON") << "contexts/01-idle.json" << QByteArray("{\"orderOpened\": fals") << "01-idle.json";
        QTest::newRow("not an object") << "contexts/01-idle.json" << QByteArray("[1, 2]") << "01-idle.json";
        QTest::newRow("a wrong field") << "contexts/02-order.json" << QByteArray(R"({"orderOpened": "yes"})") << "orderOpened";
        QTest::newRow("connection not a payload") << "connection.json" << QByteArray(R"({"payload": 5})") << "connection.json";
    }

    void brokenSamples()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, problem);
        QTemporaryDir folder;
        // A readable context is laid down beside the broken file, so the error can only come from
        // the row's own content. The rows that break this very file write it themselves.
        if (file != QLatin1String("contexts/01-idle.json")) {
            writeFile(folder.filePath(QStringLiteral("contexts/01-idle.json")), R"({"orderOpened": false})");
        }
        // Removing the file again leaves an existing but empty contexts folder, with the readme
        // outside it.
        if (file == QLatin1String("readme.txt")) {
            QFile::remove(folder.filePath(QStringLiteral("contexts/01-idle.json")));
        }
        writeFile(folder.filePath(file), content);
        try {
            PreviewSamples::read(folder.path());
            // Reached only when read() returned without throwing. Exceptions of another type are
            // not caught here and fail the test as well.
            QFAIL("the samples were read");
        } catch (const PreviewSamples::Error &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(problem), error.what());
        }
    }

    // An empty `expected` means that the document must be refused. An empty `theme` means that the
    // look has none, so a configured color_theme has to disappear from the result instead of being
    // kept or left blank.
    void looks_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("preset and theme replaced, the rest kept")
            << QByteArray(R"({"general_config":{"slug":"x","config":{"preset":"basic","color_theme":"light","caps":true}}})")
            << "dark" << QByteArray(R"({"general_config":{"slug":"x","config":{"preset":"modern","color_theme":"dark","caps":true}}})");
        QTest::newRow("no theme: the configured one goes")
            << QByteArray(R"({"general_config":{"config":{"preset":"basic","color_theme":"dark"}}})") << ""
            << QByteArray(R"({"general_config":{"config":{"preset":"modern"}}})");
        // The missing levels are created, and the unrelated section is kept.
        QTest::newRow("no design section yet") << QByteArray(R"({"texts_model":{}})") << "light"
                                               << QByteArray(R"({"texts_model":{},"general_config":{"config":{"preset":"modern","color_theme":"light"}}})");
        QTest::newRow("not an object") << QByteArray("[]") << "light" << QByteArray();
        QTest::newRow("design section not an object") << QByteArray(R"({"general_config":{"config":7}})") << "light" << QByteArray();
    }

    void looks()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, theme);
        QFETCH(QByteArray, expected);
        try {
            // The preset is the same in every row; only the document and the theme vary.
            const Json look = PreviewLooks::withLook(JsonText::parse(document), QStringLiteral("modern"), theme);
            // Comes before the comparison, because for these rows there is no expected document to
            // parse.
            QVERIFY2(!expected.isEmpty(), "a document that is no configuration was taken");
            // Compares parsed documents rather than text, so differences in spacing do not matter.
            QCOMPARE(look, JsonText::parse(expected));
        } catch (const JsonDecodeError &) {
            // A refusal is right only for the rows that expect nothing; for the others it fails
            // the test.
            QVERIFY(expected.isEmpty());
        }
    }

    // Sections in the order drawn; names from sample files are escaped.
    void contactSheet()
    {
        // The first two pictures share preset, theme and size and so belong to one section; the
        // third differs and opens another. That makes the two sections and three figures counted
        // below.
        const QList<PreviewPicture> pictures{
            {"basic", "light", QSize(1024, 768), "01-idle", "basic-light-1024x768-01-idle.png"},
            {"basic", "light", QSize(1024, 768), "<b>order & co</b>", "basic-light-1024x768-<b>order & co</b>.png"},
            {"modern", "dark", QSize(1920, 1080), "dialog-pin", "modern-dark-1920x1080-dialog-pin.png"},
        };
        const QString html = ContactSheet::html(QStringLiteral("Previews"), pictures);
        QVERIFY(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
        const qsizetype first = html.indexOf(QStringLiteral("<h2>basic · light · 1024×768</h2>"));
        const qsizetype second = html.indexOf(QStringLiteral("<h2>modern · dark · 1920×1080</h2>"));
        // indexOf gives -1 for a heading that is missing, so this checks that both are present as
        // well as their order.
        QVERIFY(first > 0 && second > first);
        QCOMPARE(html.count(QStringLiteral("<section>")), 2);
        QCOMPARE(html.count(QStringLiteral("<figure>")), 3);
        QVERIFY(html.contains(QStringLiteral("src=\"basic-light-1024x768-01-idle.png\"")));
        QVERIFY(html.contains(QStringLiteral("<figcaption>&lt;b&gt;order &amp; co&lt;/b&gt;</figcaption>")));
        // The same name needs two encodings: HTML entities where it is shown, percent-encoding
        // where it is part of an address. There "<" becomes %3C, a space %20 and "&" %26, while
        // the slash stays.
        QVERIFY(html.contains(QStringLiteral("src=\"basic-light-1024x768-%3Cb%3Eorder%20%26%20co%3C/b%3E.png\"")));
        QVERIFY(!html.contains(QStringLiteral("<b>")));
        // None of these pictures carries a finding, so no frame may appear.
        QVERIFY(!html.contains(QStringLiteral("class=\"mark\"")));
    }

    // A design check finding is framed where it is on its picture, in shares of the picture's
    // size, with the finding (escaped) as the frame's tooltip and under the picture.
    void contactSheetMarksFindings()
    {
        // A picture of 1000x500 makes the shares easy to follow: left 100/1000 = 10%, top 50/500 =
        // 10%, width 250/1000 = 25%, height 25/500 = 5%. Unequal sides also reveal a share taken
        // of the wrong one.
        PreviewPicture picture{"modern", "light", QSize(1000, 500), "04-order", "modern-light-1000x500-04-order.png"};
        picture.marks.append({QRect(100, 50, 250, 25), QStringLiteral("contrast \"ИТОГО\" <2.60:1>")});
        const QString html = ContactSheet::html(QStringLiteral("Previews"), {picture});
        QCOMPARE(html.count(QStringLiteral("class=\"mark\"")), 1);
        QVERIFY2(html.contains(QStringLiteral("style=\"left:10.00%;top:10.00%;width:25.00%;height:5.00%\"")), qPrintable(html));
        // The quotes must be escaped here, or the first one in the finding would end the
        // attribute.
        QVERIFY(html.contains(QStringLiteral("title=\"contrast &quot;ИТОГО&quot; &lt;2.60:1&gt;\"")));
        QVERIFY(html.contains(QStringLiteral("<li>contrast &quot;ИТОГО&quot; &lt;2.60:1&gt;</li>")));
    }

    // A designer's white label drawn in every look: a picture of every sample and dialog, each
    // of its size and in the label's colour, and a contact sheet that shows them all.
    void rendersEveryLookOfAWhiteLabel()
    {
        QTemporaryDir work;
        // Starts from the shipped configuration and replaces only its named colours, so everything
        // else is drawn as shipped.
        Json document = JsonText::parse(readBytes(QStringLiteral(":/assets/build_config.json")));
        Json colours = Json::object();
        for (const char *key : {"general", "secondary", "light", "superdark"}) {
            // A pure green that shareOf() can look for by exact value in the finished pictures.
            colours[key] = "#00ff00";
        }
        document["general_config"]["config"]["color_styles"] = colours;
        const QString label = work.filePath(QStringLiteral("label.json"));
        writeFile(label, QByteArray::fromStdString(document.dump()));
        const QString out = work.filePath(QStringLiteral("previews"));

        const Run run = runProgram({QStringLiteral("--render-previews=") + out, QStringLiteral("--build-config=") + label},
                                   work.path());
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        // 3 presets × 2 themes × 2 sizes × 19 states = 228. The states are the 14 samples, one
        // alert and four dialogs; a new one changes this number and the list below.
        QVERIFY2(run.output.contains(QStringLiteral("228 pictures and index.html")), qPrintable(run.output));

        const QString sheet = QString::fromUtf8(readBytes(out + QStringLiteral("/index.html")));
        const QStringList states{"01-idle", "02-anonymous", "03-client", "04-order", "05-payment", "06-paid",
                                 "07-client-promotions", "08-big-order", "09-paid-no-points", "10-recommendations", "11-promotion",
                                 "12-long-order", "13-broken-greeting-image", "14-nothing-applied", "alert-retry", "dialog-connect", "dialog-pin", "dialog-status", "dialog-unbind"};
        int pictures = 0;
        for (const QString &preset : QStringList{"basic", "classic", "modern"}) {
            for (const QString &theme : QStringList{"light", "dark"}) {
                for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
                    for (const QString &state : states) {
                        // The two-argument arg() fills %1 and %2 together, and each later call
                        // fills the lowest place left, giving for example
                        // basic-light-1024x768-01-idle.png.
                        const QString name = QStringLiteral("%1-%2-%3x%4-%5.png").arg(preset, theme).arg(size.width()).arg(size.height()).arg(state);
                        const QImage image(out + QLatin1Char('/') + name);
                        // A missing or unreadable file loads as an image of size 0x0, so this
                        // comparison also proves that the picture exists.
                        QVERIFY2(image.size() == size, qPrintable(name));
                        QVERIFY2(sheet.contains(QStringLiteral("src=\"") + name + QLatin1Char('"')), qPrintable(name));
                        ++pictures;
                    }
                }
            }
        }
        // The loop has found each expected picture; equal counts show that there are no others
        // beside them.
        QCOMPARE(QDir(out).entryList({QStringLiteral("*.png")}, QDir::Files).size(), pictures);
        // The label's colour is on the order in every preset.
        for (const QString &preset : QStringList{"basic", "classic", "modern"}) {
            const QImage order(out + QStringLiteral("/%1-light-1920x1080-04-order.png").arg(preset));
            // At 1920x1080 the grid has 480 × 270 = 129600 samples, so more than 1296 of them must
            // be exactly this green.
            QVERIFY2(shareOf(order, qRgb(0, 0xff, 0)) > 0.01, qPrintable(preset));
        }
        // Nothing of the run is left behind but the pictures.
        QVERIFY(!QDir(work.filePath(QStringLiteral(".local/share/guest-screen"))).exists());
    }

    // What cannot be used stops the run with a clear message and status 2, before anything is
    // drawn.
    void refusesWhatDoesNotRead_data()
    {
        // `option` selects how the test prepares its input and ends in "=" where a path is to
        // follow; an empty one stands for the run without a folder.
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("build configuration not JSON") << "--build-config=" << QByteArray("{\"general_config\": ")
                                                     << "the build configuration does not read [";
        // Valid JSON with a list where an object belongs: it must be refused with the same message
        // as text that does not parse.
        QTest::newRow("build configuration of a wrong shape") << "--build-config=" << QByteArray(R"({"general_config":{"config":[]}})")
                                                              << "the build configuration does not read [";
        QTest::newRow("build configuration missing") << "--build-config=" << QByteArray() << "the build configuration does not read [";
        QTest::newRow("samples that do not read") << "--preview-samples=" << QByteArray("[") << "the preview samples do not read: ";
        QTest::newRow("no folder given") << "" << QByteArray() << "--render-previews needs a folder";
    }

    void refusesWhatDoesNotRead()
    {
        QFETCH(QString, option);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir work;
        // A usable output folder is given in all rows but the last, so the input is what stops the
        // run.
        QStringList arguments{QStringLiteral("--render-previews=") + work.filePath(QStringLiteral("out"))};
        if (option == QLatin1String("--build-config=")) {
            const QString file = work.filePath(QStringLiteral("label.json"));
            // An empty content leaves the file unwritten, while its path is still passed on: this
            // is the row for a missing configuration.
            if (!content.isEmpty()) {
                writeFile(file, content);
            }
            arguments.append(option + file);
        } else if (option == QLatin1String("--preview-samples=")) {
            writeFile(work.filePath(QStringLiteral("samples/contexts/01-idle.json")), content);
            arguments.append(option + work.filePath(QStringLiteral("samples")));
        } else {
            // Replaces the list instead of adding to it, so the option stands alone, without "="
            // or a folder.
            arguments = QStringList{QStringLiteral("--render-previews")};
        }
        const Run run = runProgram(arguments, work.path());
        // Exactly 2, so a crash or a run that had to be killed, both reported as -1, does not pass
        // for a refusal.
        QCOMPARE(run.status, 2);
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        // The contact sheet's absence shows that the refused run did not go on to produce its
        // result.
        QVERIFY(!QFileInfo::exists(work.filePath(QStringLiteral("out/index.html"))));
    }
};

GS_TEST_MAIN(TestPreviews)
#include "test_previews.moc"
