/*
 * A gauge with a button in its centre: the base class holds value and range, this class the press
 * state and the button size.
 */
#pragma once

#include "Widgets/QtRangeProgressBar.h"

#include <QVariant>

class QtGaugeProgress : public QtRangeProgressBar
{
    Q_OBJECT

public:
    explicit QtGaugeProgress(QWidget *parent = nullptr);

    int radius() const;
    int secondValue() const;
    bool stateFlag() const;
    void setStateFlag(bool pressed);

public slots:
    // One animation step of the inner ring; the argument is not used.
    void updateRadius(QVariant radius);

signals:
    void valueChanged(int value);

protected:
    void valueStored() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
    // Button radius in drawing units, kept within 78..85 by updateRadius.
    int m_radius = 85;
    // Offset of m_radius from 85: 0 at rest, -7 when fully pressed.
    int m_secondValue = 0;
};
