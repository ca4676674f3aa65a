#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QQuickItem>
#include <QTimer>

namespace kelo::shell {

// A text that is drawn as part of a picture. It stands where the text shows and carries
// it, so that whoever reads the screen's texts finds it as a Text.
class DrawnText : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(QString text READ text CONSTANT)

public:
    DrawnText(QString text, QQuickItem* parent);
    QString text() const { return m_text; }

private:
    QString m_text;
};

// The launch screen: what the splash page shows (the spinner in the middle, the "Powered
// by" footer at the bottom), drawn straight into the scene graph, until the host's first
// configuration makes the module load its screens. It needs no QML engine, no font and
// no image plugin, so the first frame costs little more than an empty window; the
// footer is a picture made at build time (launch_art/). It fills its parent.
class LaunchSplash : public QQuickItem {
    Q_OBJECT

public:
    explicit LaunchSplash(QQuickItem* parent);

signals:
    // Escape or the Back key: the platform back action.
    void backRequested();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void loadFooter(qreal devicePixelRatio);
    QPointF footerOrigin() const;

    QImage m_footer;
    int m_footerScale = 0;
    qreal m_textWidth = 0;
    DrawnText* m_label;
    QTimer m_frames;
    QElapsedTimer m_started;
};

} // namespace kelo::shell
