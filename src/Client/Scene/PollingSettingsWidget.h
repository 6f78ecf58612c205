#pragma once

#include <QList>
#include <QWidget>

namespace Ui {
class PollingSettingsDialog;
}

// Form of the plan settings: the saved scenes outside the plan on the left,
// the plan in order on the right (scenes are moved by buttons or dragged into
// the plan, never back), and the interval.
class PollingSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MinInterval = 5;
    static constexpr int MaxInterval = 120;

    explicit PollingSettingsWidget(QWidget *parent = nullptr);
    ~PollingSettingsWidget() override;

    Ui::PollingSettingsDialog *form() const { return ui; }
    // The scene numbers of the plan list, top to bottom.
    QList<int> plan() const;

private slots:
    void on_pushButtonAdd_clicked();
    void on_pushButtonAddAll_clicked();
    void on_pushButtonRemove_clicked();
    void on_pushButtonRemoveAll_clicked();
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

private:
    Ui::PollingSettingsDialog *ui = nullptr;
};
