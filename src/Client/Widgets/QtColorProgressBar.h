#pragma once

#include <QWidget>

class QtColorProgressBar : public QWidget
{
    Q_OBJECT

public:
    explicit QtColorProgressBar(QWidget *parent = nullptr);

    double value() const;
    double minimum() const;
    double maximum() const;

public slots:
    void setRange(double min, double max);
    void setMinimum(double min);
    void setMaximum(double max);
    void setValue(double value);
    void setValue(int value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_minimum = 0;
    double m_maximum = 100;
    double m_value = 0;
};
