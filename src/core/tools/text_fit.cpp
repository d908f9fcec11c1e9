/*
 * Measures text by running it through a real line layout and summing what comes out. Height and
 * line count share that one pass, so they agree on where lines break. A style's fixed line height,
 * when positive, takes precedence over the font's own.
 */
#include "core/tools/text_fit.h"

#include <QFontMetricsF>
#include <QTextLayout>

namespace TextFit {

namespace {

struct Lines {
    int count = 0;
    double height = 0;
};

Lines layOut(const QString &text, const TextStyle &style, double width)
{
    QString laidOut = text;
    // The pair has to go first; otherwise "a\r\nb" would turn into two separators and gain an
    // empty line.
    laidOut.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    laidOut.replace(QLatin1Char('\r'), QChar::LineSeparator);
    QTextLayout layout(laidOut, style.toFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    Lines lines;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        ++lines.count;
        lines.height += line.height();
    }
    layout.endLayout();
    return lines;
}

} // namespace

double lineHeight(const TextStyle &style)
{
    const double fixed = style.lineHeightPixels();
    return fixed > 0 ? fixed : QFontMetricsF(style.toFont()).height();
}

double wrappedHeight(const QString &text, const TextStyle &style, double width)
{
    const Lines lines = layOut(text, style, width);
    const double fixed = style.lineHeightPixels();
    // Three lines at a fixed 20 give 60, whatever heights the layout measured.
    const double body = fixed > 0 ? lines.count * fixed : lines.height;
    return body + style.topInset() + style.bottomInset();
}

int lineCount(const QString &text, const TextStyle &style, double width)
{
    return layOut(text, style, width).count;
}

} // namespace TextFit
