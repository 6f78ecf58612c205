#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// Animated wait indicator: one of nine figures, turned by a step per painted frame,
// repainted every 100 ms from construction on.
class QtWaitProgressBar : public QWidget
{
    Q_OBJECT

public:
    explicit QtWaitProgressBar(int style, QWidget *parent = nullptr);

    void setForegroundColor(const QColor &color);
    QColor foregroundColor() const;
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor &color);
    bool clockwise() const;
    void setClockwise(bool clockwise);
    int rotateStep() const;
    int angle() const;
    int waitStyle() const;
    QTimer *timer() const;

    // The painter's scale for a widget of the given size: the figure spans 100 units.
    static qreal scaleFor(const QSize &size);
    // The angle after one painted frame.
    static int nextAngle(int angle, int step, bool clockwise);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawFigure(QPainter &painter);

    QColor m_foregroundColor = Qt::black;
    QColor m_backgroundColor = Qt::lightGray;
    bool m_clockwise = true;
    int m_rotateStep = 36;
    int m_angle = 0;
    QTimer *m_timer = nullptr;
    int m_style = 0;
};
