#pragma once

#include <QHash>
#include <QMainWindow>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>

class GraphicsPixmapItem;
class QGraphicsPixmapItem;
class QGraphicsScene;
class QGraphicsView;
class QScrollArea;

namespace Ui {
class DeviceWindow;
}

// The device page: the chassis picture chosen from the device's port counts,
// an item and a lamp per port, and in the "Attribute" dock the page of the
// card or port the operator last pressed.
class DeviceWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Item data key of the port number on port and lamp items.
    static constexpr int PortKey = 256;
    static QString picturePath(const QString &name);
    // "M" and the two counts raised to multiples of 8, at least two digits each.
    static QString modelName(int inputs, int outputs);
    // The names to try for a device, in order: the raised counts, then the
    // counts as they are (M1212, M3636 have pictures of their own).
    static QStringList modelCandidates(int inputs, int outputs);

    explicit DeviceWindow(QWidget *parent = nullptr);
    ~DeviceWindow() override;

    void reScale();

    QString model() const { return m_model; }
    double scaleFactor() const { return m_scale; }
    QGraphicsView *graphicsView() const;
    QGraphicsScene *scene() const { return m_scene; }
    QGraphicsPixmapItem *chassisItem() const { return m_chassisItem; }
    QGraphicsPixmapItem *controlItem() const { return m_controlItem; }
    GraphicsPixmapItem *inputPortItem(int port) const { return m_inputPorts.value(port); }
    QGraphicsPixmapItem *inputLampItem(int port) const { return m_inputLamps.value(port); }
    GraphicsPixmapItem *outputPortItem(int port) const { return m_outputPorts.value(port); }
    QGraphicsPixmapItem *outputLampItem(int port) const { return m_outputLamps.value(port); }
    QWidget *cardPage() const { return m_cardPage; }

public slots:
    void refreshPortInput();
    void refreshPortOutput();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void onDisconnected();
    void onInputCardChanged();
    void onOutputCardChanged();
    // The decoded picture, kept between resizes; null when there is none.
    QPixmap picture(const QString &name);
    QPixmap scaled(const QPixmap &pixmap) const;
    // Rebuilds one port's item and lamp; position in chassis pixels, (0, 0)
    // hides them.
    void placePort(bool input, int port, const QString &kind, bool signal, const QPointF &portPos,
                   const QPointF &lampPos);
    void removePort(QMap<int, GraphicsPixmapItem *> &ports, QMap<int, QGraphicsPixmapItem *> &lamps, int port);
    void choosePage(const QPointF &scenePos);
    void showPage(QWidget *page);

    Ui::DeviceWindow *ui;
    QGraphicsScene *m_scene = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    double m_scale = 1.0;
    // The view width the picture was last scaled for.
    int m_scaledForWidth = -1;
    QString m_model = QStringLiteral("M0816");
    QGraphicsPixmapItem *m_chassisItem = nullptr;
    QGraphicsPixmapItem *m_controlItem = nullptr;
    QMap<int, GraphicsPixmapItem *> m_inputPorts;
    QMap<int, QGraphicsPixmapItem *> m_inputLamps;
    QMap<int, GraphicsPixmapItem *> m_outputPorts;
    QMap<int, QGraphicsPixmapItem *> m_outputLamps;
    QPointer<QWidget> m_cardPage;
    QHash<QString, QPixmap> m_pictures;
};
