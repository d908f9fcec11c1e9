/*
 * Builds the whole page as one string in a single pass over the pictures. A change of heading
 * closes the open section and starts the next, so pictures must arrive already grouped. Each
 * picture's marks become frames over the image and list items under its caption. Texts are
 * HTML-escaped before they enter the markup.
 */
#include "previews/contact_sheet.h"

#include <QUrl>

#include <algorithm>

namespace {

// The result is both the visible heading and the key by which pictures are grouped.
QString sectionTitle(const PreviewPicture &picture)
{
    return QStringLiteral("%1 · %2 · %3×%4")
        .arg(picture.preset, picture.theme)
        .arg(picture.size.width())
        .arg(picture.size.height());
}

} // namespace

QString ContactSheet::html(const QString &title, const QList<PreviewPicture> &pictures)
{
    QString page;
    page += QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>")
        + title.toHtmlEscaped() + QStringLiteral("</title>\n<style>\n"
                                                  "body { font-family: sans-serif; margin: 24px; background: #f4f4f4; }\n"
                                                  "section { margin-bottom: 32px; }\n"
                                                  ".sheet { display: flex; flex-wrap: wrap; gap: 16px; }\n"
                                                  "figure { margin: 0; background: #fff; padding: 8px; box-shadow: 0 1px 3px #0003; }\n"
                                                  "figure img { width: 320px; display: block; }\n"
                                                  ".shot { position: relative; }\n"
                                                  ".mark { position: absolute; box-sizing: border-box; border: 2px solid #ff00ff; }\n"
                                                  ".findings { font-size: 12px; color: #a00; max-width: 320px; margin: 4px 0 0; padding-left: 16px; }\n"
                                                  "figcaption { font-size: 13px; margin-top: 6px; }\n"
                                                  "</style>\n</head>\n<body>\n<h1>")
        + title.toHtmlEscaped() + QStringLiteral("</h1>\n");
    // Heading of the section now open. Empty means none is open yet, which cannot clash with a
    // real heading because those contain the separators.
    QString section;
    for (const PreviewPicture &picture : pictures) {
        const QString heading = sectionTitle(picture);
        // Compares with the previous picture only: a heading that returns after another one opens
        // a second section of the same name.
        if (heading != section) {
            if (!section.isEmpty()) {
                page += QStringLiteral("</div>\n</section>\n");
            }
            section = heading;
            page += QStringLiteral("<section>\n<h2>") + heading.toHtmlEscaped() + QStringLiteral("</h2>\n<div class=\"sheet\">\n");
        }
        // File names come from sample files: escaped as an attribute and as a URL path.
        const QString link = QString::fromUtf8(QUrl::toPercentEncoding(picture.file, "/-_.")).toHtmlEscaped();
        QString marks;
        QString findings;
        for (const PreviewPicture::Mark &mark : picture.marks) {
            // Percentages let the frames follow the image when it is scaled down to 320 pixels: x
            // 200 in a window 1000 wide becomes 20.00. The lower bound of 1 prevents division by
            // zero for an empty size.
            const auto percent = [](int value, int whole) { return QString::number(100.0 * value / std::max(1, whole), 'f', 2); };
            // All values go into one arg() call, which substitutes in a single pass, so a "%1"
            // inside a finding stays as written. A percent sign with no digit after it is left
            // alone and serves as the CSS unit.
            marks += QStringLiteral("<div class=\"mark\" style=\"left:%1%;top:%2%;width:%3%;height:%4%\" title=\"%5\"></div>")
                         .arg(percent(mark.rect.x(), picture.size.width()), percent(mark.rect.y(), picture.size.height()),
                              percent(mark.rect.width(), picture.size.width()), percent(mark.rect.height(), picture.size.height()),
                              mark.line.toHtmlEscaped());
            findings += QStringLiteral("<li>") + mark.line.toHtmlEscaped() + QStringLiteral("</li>");
        }
        if (!findings.isEmpty()) {
            findings = QStringLiteral("<ul class=\"findings\">") + findings + QStringLiteral("</ul>");
        }
        // The single arg() call matters here too, because the marks being inserted contain percent
        // signs and finding text. The link and the caption are each used twice from one argument.
        page += QStringLiteral("<figure><div class=\"shot\"><a href=\"%1\"><img src=\"%1\" alt=\"%2\" loading=\"lazy\"></a>%3</div><figcaption>%2%4</figcaption></figure>\n")
                    .arg(link, picture.state.toHtmlEscaped(), marks, findings);
    }
    // The loop closes a section only when the next begins, so the last is closed here. With no
    // pictures nothing was opened, and the page holds just its title.
    if (!section.isEmpty()) {
        page += QStringLiteral("</div>\n</section>\n");
    }
    page += QStringLiteral("</body>\n</html>\n");
    return page;
}
