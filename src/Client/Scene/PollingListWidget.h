#pragma once

#include <QWidget>

namespace Ui {
class PollingListWidget;
}

class QListWidget;
class QToolButton;

// The scene plan page of the input panel (screen group 0 only): the plan's
// scenes in plan order, the button that starts and stops the plan, and the
// settings dialog that edits the plan and its interval.
class PollingListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PollingListWidget(QWidget *parent = nullptr);
    ~PollingListWidget() override;

    // Rebuilds the list from the device library, also while hidden.
    void refresh();
    // Start or Stop, from whether a plan plays on the current group.
    void updatePollingButton();
    void onPresetLoaded(int index);
    void onPollingStatus(int group, bool running);

    int groupIndex() const { return m_groupIndex; }
    QListWidget *listWidget() const;
    QToolButton *pollingButton() const;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_toolButtonPolling_clicked();
    void on_toolButtonSettings_clicked();
    void on_toolButtonIconMode_clicked();
    void on_toolButtonListMode_clicked();

private:
    void applyViewMode();
    void startPolling();
    void stopPolling();

    Ui::PollingListWidget *ui = nullptr;
    int m_groupIndex = -1;
};
