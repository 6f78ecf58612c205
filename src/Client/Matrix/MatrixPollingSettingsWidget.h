#pragma once

#include <QList>
#include <QWidget>

namespace Ui {
class MatrixPollingSettingsDialog;
}

// Form of the preset playback settings: the presets outside the plan on the
// left, the plan in playing order on the right (moved by the buttons or
// dragged into the plan and within it, never back), and the interval.
class MatrixPollingSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MatrixPollingSettingsWidget(QWidget *parent = nullptr);
    ~MatrixPollingSettingsWidget() override;

    Ui::MatrixPollingSettingsDialog *form() const { return ui; }
    // The preset numbers of the plan list, top to bottom.
    QList<int> plan() const;

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_pushButtonAdd_clicked();
    void on_pushButtonRemove_clicked();
    void on_pushButtonAddAll_clicked();
    void on_pushButtonRemoveAll_clicked();

private:
    Ui::MatrixPollingSettingsDialog *ui = nullptr;
};
