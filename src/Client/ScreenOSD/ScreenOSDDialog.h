#pragma once

#include "FancyDialog.h"

class ScreenOSDWidget;

// The modal subtitle dialog of the wall editing page.
class ScreenOSDDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit ScreenOSDDialog(QWidget *parent = nullptr);

    ScreenOSDWidget *form() const { return m_form; }

private:
    ScreenOSDWidget *m_form = nullptr;
};
