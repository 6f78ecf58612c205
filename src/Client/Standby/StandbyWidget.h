#pragma once

#include <QWidget>

namespace Ui {
class StandbyWidget;
}

// Central form of StandbyDialog: the notice and the wake-up and exit buttons.
class StandbyWidget : public QWidget
{
    Q_OBJECT

public:
    explicit StandbyWidget(QWidget *parent = nullptr);
    ~StandbyWidget() override;

    Ui::StandbyWidget *form() const { return ui; }

private slots:
    void on_pushButtonWakeup_clicked();
    void on_pushButtonCancel_clicked();

private:
    Ui::StandbyWidget *ui;
};
