// render_svg SOURCE.svg TARGET.png SIZE: draws a square SVG into a SIZE × SIZE PNG.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Draws the SVG onto a transparent canvas, then looks at the pixels to choose the stored format.
// The drawing fills the whole canvas, so one that is not square is stretched. The exit code is 2
// for a wrong number of arguments, 1 for bad input or a failed write, and 0 on success.
int main(int argc, char *argv[])
{
    // Must be set before the application object, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: render_svg SOURCE.svg TARGET.png SIZE\n");
        return 2;
    }
    bool sizeOk = false;
    const int size = args[3].toInt(&sizeOk);
    QSvgRenderer renderer(args[1]);
    if (!renderer.isValid() || !sizeOk || size <= 0) {
        std::fprintf(stderr, "cannot draw %s at size %s\n", qPrintable(args[1]), qPrintable(args[3]));
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    // Opaque artwork is stored without an alpha channel, which keeps the file small.
    bool opaque = true;
    // Both loops stop at the first pixel with alpha below 255.
    for (int y = 0; y < image.height() && opaque; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width() && opaque; ++x) {
            opaque = qAlpha(line[x]) == 255;
        }
    }
    const QImage stored = opaque ? image.convertToFormat(QImage::Format_RGB32) : image;
    if (!stored.save(args[2], "PNG", 9)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
