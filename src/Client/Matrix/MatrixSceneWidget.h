#pragma once

#include <QWidget>

namespace Ui {
class MatrixSceneWidget;
}

class QListWidgetItem;
class QMenu;

// The "Scene" page of the matrix page's left panel: the device's presets as
// text lines or thumbnails. A preset is called by double click, by the menu
// or by dragging it onto the canvas; Clear deletes them all. While the device
// plays presets the list and Clear take no input.
class MatrixSceneWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MatrixSceneWidget(QWidget *parent = nullptr);
    ~MatrixSceneWidget() override;

    bool isPolling() const { return m_polling; }

public slots:
    // Rebuilds the list from the device; nothing while hidden (the next show does).
    void refreshScene();
    // In icon mode every thumbnail read again.
    void refreshSnapshot(int index = -1);
    void callScene();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void on_toolButtonListMode_clicked();
    void on_toolButtonIconMode_clicked();
    void on_listWidgetScene_itemDoubleClicked(QListWidgetItem *item);
    void on_listWidgetScene_customContextMenuRequested(const QPoint &pos);
    void on_toolButtonClear_clicked();

private:
    void onPresetLoaded(int index);
    void onPollingStatus();
    void emitCall(int index);

    Ui::MatrixSceneWidget *ui = nullptr;
    QMenu *m_menu = nullptr;
    bool m_polling = false;
    int m_groupIndex = -1;
};
