#pragma once

#include "FancyDialog.h"

class SceneSaveWidget;

// Asks for the number and name under which the wall is saved as a scene.
class SceneSaveDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    // The most scenes a device numbers: a matrix switcher holds 16.
    static constexpr int MaxSceneNumber = 32767;
    static constexpr int MaxMatrixSceneNumber = 16;

    explicit SceneSaveDialog(QWidget *parent = nullptr);

    // index counts from 0; the box shows it counted from 1.
    void setSceneIndex(int index);
    int sceneIndex() const;
    // As typed, not trimmed.
    QString sceneName() const;
    SceneSaveWidget *form() const { return m_widget; }

private:
    SceneSaveWidget *m_widget = nullptr;
};
