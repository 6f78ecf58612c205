#pragma once

#include "InputPanel/SourceSelection.h"

#include <QWidget>

namespace Ui {
class MatrixLeftWidget;
}

class MatrixInputWidget;
class MatrixPollingWidget;
class MatrixSceneWidget;
class QToolBox;

// The left dock of the matrix page: a tool box with the input list, the
// preset list and the preset plan list.
class MatrixLeftWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MatrixLeftWidget(QWidget *parent = nullptr);
    ~MatrixLeftWidget() override;

    // The panel made last; null before the first.
    static MatrixLeftWidget *instance();

    // The input list's current item as a selection (the root gives -1).
    SourceSelection currentSource() const;
    MatrixInputWidget *inputSignalWidget() const { return m_inputList; }
    MatrixSceneWidget *sceneListWidget() const { return m_sceneList; }
    MatrixPollingWidget *pollingListWidget() const { return m_pollingList; }
    QToolBox *toolBox() const;

signals:
    // A preset to recall, emitted by the preset list; the page calls it.
    void callScene(int index);

private:
    Ui::MatrixLeftWidget *ui = nullptr;
    MatrixInputWidget *m_inputList = nullptr;
    MatrixSceneWidget *m_sceneList = nullptr;
    MatrixPollingWidget *m_pollingList = nullptr;

    static MatrixLeftWidget *s_instance;
};
