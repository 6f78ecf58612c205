#pragma once

#include <QWidget>

namespace Ui {
class VersionWidget;
}

// The program's and the device's versions, the serial number and the port
// counts, read afresh on every show and Refresh.
class VersionWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VersionWidget(QWidget *parent = nullptr);
    ~VersionWidget() override;

    Ui::VersionWidget *form() const { return ui; }

private slots:
    void on_pushButtonRefresh_clicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void addRow(const QString &label, const QString &value);

    Ui::VersionWidget *ui;
};
