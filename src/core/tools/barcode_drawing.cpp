/*
 * Draws a code as a grid of modules and writes the grid as one SVG path. draw normalises the type
 * name, tries linear for the types it knows and falls back to qr when that gives nothing. Both
 * makers hand moduleSvg a size and a predicate for the black modules. Failures travel as an empty
 * svg with an error text, and only draw logs them.
 */
#include "core/tools/barcode_drawing.h"

#include "support/logger/logger_extension.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <qrencode.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <optional>

namespace {

// Added by qr on each side, because the matrix from libqrencode has no margin of its own.
constexpr int qrQuietZone = 4;

// SVG of a grid of modules, `isSet(x, y)` telling the black ones; runs of a row are one rectangle.
QString moduleSvg(int width, int height, const std::function<bool(int, int)> &isSet)
{
    QString path;
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            if (!isSet(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && isSet(x, y)) {
                ++x;
            }
            // A run from x = 3 to 5 in row 2 becomes "M3 2h3v1h-3z": three right, one down, three
            // back, close.
            path += QStringLiteral("M%1 %2h%3v1h-%3z").arg(start).arg(y).arg(x - start);
        }
    }
    // The viewBox counts modules, so the picture scales freely; crispEdges keeps smoothing from
    // showing seams between the one-unit rows.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %1 %2\" shape-rendering=\"crispEdges\">"
                          "<path fill=\"#000000\" d=\"%3\"/></svg>")
        .arg(width)
        .arg(height)
        .arg(path);
}

// The match is exact, so a direct caller of linear must pass the name trimmed and in lower case:
// "EAN13" finds no format.
std::optional<ZXing::BarcodeFormat> linearFormat(const QString &type)
{
    if (type == QStringLiteral("code128")) return ZXing::BarcodeFormat::Code128;
    if (type == QStringLiteral("ean13")) return ZXing::BarcodeFormat::EAN13;
    if (type == QStringLiteral("upca")) return ZXing::BarcodeFormat::UPCA;
    if (type == QStringLiteral("upce")) return ZXing::BarcodeFormat::UPCE;
    if (type == QStringLiteral("ean8")) return ZXing::BarcodeFormat::EAN8;
    if (type == QStringLiteral("code39")) return ZXing::BarcodeFormat::Code39;
    return std::nullopt;
}

bool isLinearType(const QString &type)
{
    // The add-on codes have a type but no writer in the code library.
    return linearFormat(type) || type == QStringLiteral("ean5") || type == QStringLiteral("ean2");
}

} // namespace

BarcodeDrawing BarcodeDrawing::qr(const QString &data)
{
    BarcodeDrawing drawing;
    const QByteArray bytes = data.toUtf8();
    // Cleared first, so that an ERANGE left by an earlier call is not taken for data that is too
    // long.
    errno = 0;
    // Version 0 lets the library pick the smallest symbol that fits; the last argument keeps
    // letter case. The deleter frees the symbol on every return.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!code) {
        drawing.tooLong = errno == ERANGE;
        drawing.error = drawing.tooLong ? QStringLiteral("data of %1 bytes does not fit a QR code").arg(bytes.size())
                                        : QStringLiteral("QR code not drawn, errno %1").arg(errno);
        return drawing;
    }
    const int modules = code->width;
    const unsigned char *cells = code->data;
    // The smallest symbol, 21 modules wide, gives a drawing of 29.
    drawing.width = drawing.height = modules + 2 * qrQuietZone;
    drawing.svg = moduleSvg(drawing.width, drawing.height, [&](int x, int y) {
        const int cx = x - qrQuietZone;
        const int cy = y - qrQuietZone;
        // The range tests must come before the array read, since cx and cy are negative in the
        // quiet zone. Only the lowest bit of a cell tells its colour.
        return cx >= 0 && cy >= 0 && cx < modules && cy < modules && (cells[cy * modules + cx] & 1);
    });
    return drawing;
}

BarcodeDrawing BarcodeDrawing::linear(const QString &data, const QString &type)
{
    BarcodeDrawing drawing;
    const auto format = linearFormat(type);
    if (!format) {
        drawing.error = QStringLiteral("no writer for the code type %1").arg(type);
        return drawing;
    }
    try {
        // Width 0: the writer's own width; a height of a third of it keeps the bars readable.
        const ZXing::BitMatrix row = ZXing::MultiFormatWriter(*format).encode(data.toStdWString(), 0, 1);
        const int width = row.width();
        const int height = std::max(1, width / 3);
        drawing.width = width;
        drawing.height = height;
        // One encoded row serves for the full height: y is ignored, and the same bars are drawn in
        // each row.
        drawing.svg = moduleSvg(width, height, [&](int x, int) { return row.get(x, 0); });
    } catch (const std::exception &error) {
        // The writer throws on data the format cannot hold, such as letters in an EAN-13; the
        // drawing stays empty and draw goes on to the QR code.
        drawing.error = QString::fromUtf8(error.what());
    }
    return drawing;
}

BarcodeDrawing BarcodeDrawing::draw(const QString &data, const QString &type)
{
    const QString kind = type.trimmed().toLower();
    if (isLinearType(kind)) {
        BarcodeDrawing drawing = linear(data, kind);
        if (!drawing.isEmpty()) {
            return drawing;
        }
        logE(QStringLiteral("Barcode error"), drawing.error);
    }
    // A fresh drawing: the caller sees only the QR code's error, while that of the linear code is
    // just logged.
    BarcodeDrawing drawing = qr(data);
    if (drawing.isEmpty()) {
        logE(QStringLiteral("Barcode error"), drawing.error);
    }
    return drawing;
}
