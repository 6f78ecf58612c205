#pragma once

#include "FancyDialog.h"

class SceneRenameWidget;

// Asks for a scene's new name. No control of the program opens it yet.
class SceneRenameDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit SceneRenameDialog(QWidget *parent = nullptr);

    // The title names the scene, counted from 1.
    void setSceneIndex(int index);
    void setSceneName(const QString &name);
    QString sceneName() const;
    SceneRenameWidget *form() const { return m_widget; }

private:
    SceneRenameWidget *m_widget = nullptr;
};
