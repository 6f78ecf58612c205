#pragma once

#include "FancyDialog.h"

class MatrixSceneSaveWidget;

// Asks for the slot (one of the sixteen presets) and the name under which
// the matrix routing is saved.
class MatrixSceneSaveDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit MatrixSceneSaveDialog(QWidget *parent = nullptr);

    // Checks that slot and fills the name as a click on it does, so a new
    // preset never takes the name of the slot checked first.
    void setSceneIndex(int index);
    int sceneIndex() const;
    // As typed, not trimmed.
    QString sceneName() const;
    MatrixSceneSaveWidget *form() const { return m_widget; }

private:
    MatrixSceneSaveWidget *m_widget = nullptr;
};
