#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QVector>

// Holds back the operator's input to the canvas while a window operation
// waits for the device. The wait runs the event loop, so without it a second
// drag, drop, double click or key could start another operation on the same
// windows before the first one has its answer.
class WindowGestureGate : public QObject
{
    Q_OBJECT

public:
    explicit WindowGestureGate(QObject *parent = nullptr);

    // The widgets whose input the gate holds back while it is closed.
    void watch(QObject *target);
    void unwatch(QObject *target);

    // False when it is closed already (an operation is running).
    bool close();
    void open();
    bool isClosed() const { return m_closed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A release that came while closed, handed on once the gate opens.
    struct HeldRelease {
        QPointer<QObject> target;
        QPointF localPos;
        QPointF windowPos;
        QPointF screenPos;
        Qt::MouseButton button = Qt::NoButton;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
    };

    bool m_closed = false;
    QVector<QPointer<QObject>> m_targets;
    QVector<HeldRelease> m_releases;
};
