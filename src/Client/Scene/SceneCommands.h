#pragma once

#include "NetSdkRecords.h"

#include <QObject>

class EditWindow;

// The wall editing page's scene commands: Save with its snapshot and upload,
// the recall, the snapshots after a recall or a plan step, the device's
// scene signals, and the lock of the page while a plan plays on the group
// shown. Owned by the page.
class SceneCommands : public QObject
{
    Q_OBJECT

public:
    // After a save, and after a recall or a plan step, the canvas is given
    // this long to settle before its snapshot is taken.
    static constexpr int SaveSnapshotDelayMs = 100;
    static constexpr int RecallSnapshotDelayMs = 300;

    explicit SceneCommands(EditWindow *page);

    void save();
    void callScene(int index);
    // The page switched to group: the scene list rebuilt, the plan page
    // offered for group 0 only, the lock set from the device's plan state.
    void groupShown(int group);
    // Canvas, attribute dock and tool bar disabled while a plan plays on the group shown.
    void updateLock();

private:
    void onPresetLoaded(int index);
    void onSceneSaved(const NET_SDK::_SCENE_INFO &scene);
    // group and scene are taken now; the picture is written later only when
    // the page still shows that group on its view. True when written.
    bool snapshotNow(int group, int scene);
    void snapshotLater(int delayMs, int group, int scene, bool reloadThumbnails);

    EditWindow *m_page;
};
