#pragma once

#include <QWidget>

// Range and value handling shared by the progress widgets; painting is theirs.
class QtRangeProgressBar : public QWidget
{
    Q_OBJECT

public:
    explicit QtRangeProgressBar(QWidget *parent = nullptr);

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
    // Share of the range below the value, 0..1 (0 for an empty range).
    double ratio() const;
    // Called after setValue stored a new value and asked for a repaint.
    virtual void valueStored();

private:
    double m_minimum = 0;
    double m_maximum = 100;
    double m_value = 0;
};
