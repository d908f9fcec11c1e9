#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QQuickItem;

// A fault of one visible text in a drawn scene.
struct DesignFinding {
    enum class Kind { Clipped, Overlap, Under, Outside, Contrast, Cut };
    Kind kind = Kind::Clipped;
    // The text as drawn (a line of it at most 60 characters).
    QString text;
    // Where its glyphs are, in window pixels.
    QRect rect;
    // What is wrong, in numbers: "180x24 in 120x24", "overlaps \"ИТОГО\" by 30x12",
    // "#777777 on #ffffff 4.48:1 (need 4.5)".
    QString detail;

    static QString kindName(Kind kind);
    // "contrast \"ИТОГО\" 20,30 100x24: #777777 on #ffffff 2.20:1 (need 3.0)"
    QString line() const;
};

// Checks every visible text of a drawn Qt Quick scene as a guest would read it:
// - clipped: its text is wider or taller than its box and it is not elided;
// - overlap: its glyphs overlap another text's (the leading of their lines aside);
// - under: an item drawn after it (a painted rectangle or a picture) covers part of its glyphs,
//   or all of them and cannot be seen through (a see-through veil over it all dims it);
// - outside: its glyphs reach beyond the window;
// - cut: a list (a vertical Flickable that clips) cuts it at its top or bottom edge although the
//   list stands at its end: no more rows follow, so nothing justifies the cut row (a list whose
//   next row shows half at its bottom while more follow is no finding);
// - contrast: under WCAG AA (4.5:1, or 3:1 for large text: 24 px, or 18.66 px bold) against
//   what is really behind its glyphs in the picture (the colour most of their box shows with
//   the text hidden); the text of a disabled control is exempt, as WCAG has it, and so is a
//   sliver of a text that a clip leaves under a quarter of a line high (it is not read).
// A layer that covers the whole window (a dialog's veil, the page over an earlier one) hides
// what was drawn before it: only the texts from the topmost such layer on are checked.
class DesignCheck {
public:
    // `grab` draws the window's picture as it is now (the check hides each text in turn).
    DesignCheck(QQuickItem *root, QSize window, std::function<QImage()> grab);

    QList<DesignFinding> findings();

    // The WCAG AA threshold for a text of `pixelSize` px.
    static double requiredContrast(double pixelSize, bool bold);

private:
    QQuickItem *m_root;
    QSize m_window;
    std::function<QImage()> m_grab;
};
