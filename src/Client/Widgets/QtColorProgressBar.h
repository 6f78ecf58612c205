/*
 * A progress bar that keeps its value in QtRangeProgressBar and adds the painting.
 */
#pragma once

#include "Widgets/QtRangeProgressBar.h"

class QtColorProgressBar : public QtRangeProgressBar
{
    Q_OBJECT

public:
    explicit QtColorProgressBar(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
