#pragma once

#include <QQmlEngine>
#include <QQuickItem>

class QPainter;

// An item that draws itself with QPainter into an image of its own size, shown as one texture:
// what QQuickPaintedItem does, at half the memory under the software renderer. There, a
// QQuickPaintedItem keeps the pixels it was first made with in a texture that nothing draws, so
// that its first paint copies them and every item holds two images of its size for as long as
// it lives. Here the image painted is handed to the scene graph and kept nowhere else.
//
// Every call to update() and every change of size paints the whole item again, on the thread
// that syncs the scene (as QQuickPaintedItem does); antialiasing() switches smooth drawing.
class PaintedImageItem : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit PaintedImageItem(QQuickItem *parent = nullptr);

    // Draws the item in its own coordinates, 0,0 to width() x height().
    virtual void paint(QPainter *painter) = 0;

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    // What paint() draws at the given device pixel ratio, as the texture gets it: the item's
    // size rounded to whole units, transparent where nothing was drawn.
    QImage paintedImage(qreal devicePixelRatio);
};
