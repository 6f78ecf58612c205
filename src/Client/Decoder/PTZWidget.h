#pragma once

#include <QWidget>

// A round camera pad: a press on one of its four sectors gives that
// direction (1 up, 2 down, 3 left, 4 right), the release gives 0 (stop).
// A press in the centre gives nothing.
class PTZWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PTZWidget(QWidget* parent = nullptr);

    // The direction a press at pos stands for, 0 for the centre or outside the pad.
    int directionAt(const QPoint& pos) const;
    QSize sizeHint() const override;

signals:
    void Go_Diection(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_pressed = 0;
};
