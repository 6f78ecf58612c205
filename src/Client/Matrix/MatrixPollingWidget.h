#pragma once

#include <QWidget>

namespace Ui {
class MatrixPollingWidget;
}

// The "Scene Plans" page of the matrix page's left panel: the presets the
// device plays in turn, the button that starts and stops the playback, and
// the settings. While the device plays, the plan and the settings take no
// input; the playback button stays usable so the operator can stop it.
class MatrixPollingWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MatrixPollingWidget(QWidget *parent = nullptr);
    ~MatrixPollingWidget() override;

    bool isPolling() const { return m_polling; }

public slots:
    // Rebuilds the plan list from the device, shown or not.
    void refreshPolling();
    void updatePollingButton();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void on_toolButtonSettings_clicked();
    void on_toolButtonListMode_clicked();
    void on_toolButtonIconMode_clicked();
    void on_toolButtonPolling_clicked();

private:
    void onPresetLoaded(int index);
    void onPollingStatus();

    Ui::MatrixPollingWidget *ui = nullptr;
    bool m_polling = false;
    int m_groupIndex = -1;
};
