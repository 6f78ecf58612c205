#pragma once

#include <QWidget>

class QTreeWidgetItem;

namespace Ui {
class VideoSourceManageWidget;
}

// The decoder's camera sources in named groups, edited locally in a tree,
// saved to the decoder in one request or read back from it.
class VideoSourceManageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VideoSourceManageWidget(QWidget* parent = nullptr);
    ~VideoSourceManageWidget() override;

private slots:
    void on_pushButtonAddGroup_clicked();
    void on_pushButtonAdd_clicked();
    void on_treeWidgetVideoSource_itemDoubleClicked(QTreeWidgetItem* item, int column);
    void on_pushButtonDelete_clicked();
    void on_pushButtonClear_clicked();
    void on_pushButtonSave_clicked();
    void on_pushButtonRefresh_clicked();

private:
    // While Save or Refresh waits, the tree and buttons refuse edits: an edit
    // made then would be neither sent nor kept.
    void setWaiting(bool waiting);

    Ui::VideoSourceManageWidget* ui;
};
