/*
 * A ring-shaped progress display that takes value and range from QtRangeProgressBar.
 */
#pragma once

#include "Widgets/QtRangeProgressBar.h"

class QtRoundProgressBar : public QtRangeProgressBar
{
    Q_OBJECT

public:
    explicit QtRoundProgressBar(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
