#pragma once

#include <QMenu>
#include <QWidget>

namespace Ui {
class SceneListWidget;
}

class QListWidget;
class QListWidgetItem;

// The scene page of the input panel: the current screen group's scenes as
// rows or as thumbnails, recalled by double click, menu or drag onto the
// canvas, deleted one by one or all at once. While a scene plan plays on the
// group the page takes no input, and shows the scene the plan loaded.
class SceneListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SceneListWidget(QWidget *parent = nullptr);
    ~SceneListWidget() override;

    // Rebuilds the list from the device library; skipped while hidden (the
    // next show catches up).
    void refresh();
    // In icon mode every thumbnail is read again from its file.
    void reloadThumbnails();

    // The screen group shown, -1 before the first refresh.
    int groupIndex() const { return m_groupIndex; }
    bool isInputBlocked() const { return m_pollingCurrent; }
    QListWidget *listWidget() const;
    QMenu *contextMenu() { return &m_menu; }

public slots:
    void callScene();
    void deleteScene();
    void reNameScene();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void on_listWidgetScene_itemDoubleClicked(QListWidgetItem *item);
    void on_listWidgetScene_customContextMenuRequested(const QPoint &pos);
    void on_toolButtonClear_clicked();
    void on_toolButtonIconMode_clicked();
    void on_toolButtonListMode_clicked();

private:
    void onPresetLoaded(int index);
    void applyViewMode();

    Ui::SceneListWidget *ui = nullptr;
    QMenu m_menu;
    bool m_pollingCurrent = false;
    int m_groupIndex = -1;
};
