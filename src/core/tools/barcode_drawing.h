#pragma once

#include <QString>

// A code drawn as SVG text: black modules on nothing, one unit per module, quiet zone included.
// QR codes come from libqrencode (error correction M, a quiet zone of 4 modules); Code 128,
// EAN-13, UPC-A, UPC-E, EAN-8 and Code 39 from zxing-cpp's writers with their own proportions.
struct BarcodeDrawing {
    // Empty when nothing could be drawn.
    QString svg;
    // The drawing's size in modules.
    int width = 0;
    int height = 0;
    // Why the code of the asked type, or the QR code, could not be drawn.
    QString error;
    // The data does not fit even a QR code: the view shows its placeholder.
    bool tooLong = false;

    bool isEmpty() const { return svg.isEmpty(); }

    // The data in the code of `type` (trimmed, any letter case: "code128", "ean13", "upca",
    // "upce", "ean8", "ean5", "ean2", "code39"); any other type, "qr" or a failure gives a QR
    // code. A failure of the asked type is logged as "Barcode error"; so is data beyond a QR
    // code's capacity, which gives an empty drawing marked `tooLong`.
    static BarcodeDrawing draw(const QString &data, const QString &type);

    // Only the QR code; an empty drawing when the data does not fit.
    static BarcodeDrawing qr(const QString &data);
    // Only a code of the asked linear type; an empty drawing with an error when it cannot be made.
    static BarcodeDrawing linear(const QString &data, const QString &type);
};
