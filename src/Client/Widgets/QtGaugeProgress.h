#pragma once

#include <QVariant>
#include <QWidget>

class QtGaugeProgress : public QWidget
{
    Q_OBJECT

public:
    explicit QtGaugeProgress(QWidget *parent = nullptr);

    double value() const;
    double minimum() const;
    double maximum() const;
    int radius() const;
    int secondValue() const;
    bool stateFlag() const;
    void setStateFlag(bool pressed);

public slots:
    void setRange(double min, double max);
    void setMinimum(double min);
    void setMaximum(double max);
    void setValue(double value);
    void setValue(int value);
    // One animation step of the inner ring; the argument is not used.
    void updateRadius(QVariant radius);

signals:
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double m_minimum = 0;
    double m_maximum = 100;
    double m_value = 0;
    bool m_pressed = false;
    int m_radius = 85;
    int m_secondValue = 0;
};
