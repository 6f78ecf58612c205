#pragma once

#include "NetSdkRecords.h"

#include <QPointer>
#include <QWidget>

namespace Ui {
class ScreenWindowAttributWidget;
}

class NDNodeBase;
class QVBoxLayout;

// The settings of the screen group the wall configuration page edits, with
// the attribute editor of the selected canvas item below them. Apply writes
// the grid and the resolution straight into the page's record; name and
// enabled flag are read by the page when it saves.
class ScreenWindowAttributWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenWindowAttributWidget(QWidget *parent = nullptr);
    ~ScreenWindowAttributWidget() override;

    QString screenName() const;
    bool isScreenEnabled() const;
    // The record stays the page's; null leaves the form as it is.
    void setScreenGroupInfo(NET_SDK::_SCREEN_GROUP_INFO *groupInfo);
    void setNode(NDNodeBase *node);

    // The editor shown for the selected node; null when there is none.
    QWidget *nodeEditor() const;

signals:
    void apply();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButtonApply_clicked();

private:
    int currentResolution() const;
    bool hasResolutionEntry(int index) const;
    void fillResolutions();
    void updateEditorEnabled();

    Ui::ScreenWindowAttributWidget *ui;
    QPointer<QWidget> m_nodeEditor;
    // The node the editor shows: its editors follow its values, so the same
    // node (the canvas's, after every group switch) keeps its editor.
    QPointer<QObject> m_node;
    QVBoxLayout *m_nodeLayout = nullptr;
    NET_SDK::_SCREEN_GROUP_INFO *m_groupInfo = nullptr;
    // Set once the operator picks a resolution entry for the record shown: a
    // resolution the form has no entry for is only replaced then.
    bool m_resolutionPicked = false;
};
