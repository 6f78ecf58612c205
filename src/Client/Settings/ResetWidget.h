#pragma once

#include <QWidget>

namespace Ui {
class ResetWidget;
}

// Factory reset of the device, with the wipe of the program's own data and a
// restart; a device reboot action whose button stays hidden. Role 0 only.
class ResetWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ResetWidget(QWidget *parent = nullptr);
    ~ResetWidget() override;

    Ui::ResetWidget *form() const { return ui; }

public slots:
    void on_pushButtonRestoreFactory_clicked();
    void on_pushButtonReboot_clicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void followLogin();
    // The program's own state that a factory reset removes.
    static void wipeLocalState();

    Ui::ResetWidget *ui;
};
