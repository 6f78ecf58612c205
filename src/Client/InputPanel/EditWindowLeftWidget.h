#pragma once

#include "InputPanel/SourceSelection.h"

#include <QWidget>

namespace Ui {
class EditWindowLeftWidget;
}

class InputSignalWidget;
class PollingListWidget;
class QToolBox;
class SceneListWidget;

// The left dock of the wall editing page: a tool box with the input tree,
// the scene list and the scene plan list (the wall editing page offers the
// plan page for screen group 0 only).
class EditWindowLeftWidget : public QWidget
{
    Q_OBJECT

public:
    explicit EditWindowLeftWidget(QWidget *parent = nullptr);
    ~EditWindowLeftWidget() override;

    // The panel made last; null before the first. Never cleared.
    static EditWindowLeftWidget *instance();

    SourceSelection currentSource() const;
    InputSignalWidget *inputSignalWidget() const { return m_inputList; }
    SceneListWidget *sceneListWidget() const { return m_sceneList; }
    PollingListWidget *pollingListWidget() const { return m_pollingList; }
    QToolBox *toolBox() const;
    // The plan page at the end of the tool box with that title when shown is
    // true and it is missing; taken out (never from position 0) otherwise.
    void setPollingPageShown(bool shown, const QString &title);

signals:
    // A scene to recall, from the panel's scene list.
    void callScene(int index);

private:
    Ui::EditWindowLeftWidget *ui = nullptr;
    InputSignalWidget *m_inputList = nullptr;
    SceneListWidget *m_sceneList = nullptr;
    PollingListWidget *m_pollingList = nullptr;

    static EditWindowLeftWidget *s_instance;
};
