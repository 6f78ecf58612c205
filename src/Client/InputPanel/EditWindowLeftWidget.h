#pragma once

#include "InputPanel/SourceSelection.h"

#include <QWidget>

namespace Ui {
class EditWindowLeftWidget;
}

class InputSignalWidget;
class QToolBox;

// The left dock of the wall editing page: a tool box whose pages the
// operator picks sources from (the input tree now; the scene lists join it).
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
    QToolBox *toolBox() const;

signals:
    // A scene to recall, from the panel's scene list.
    void callScene(int index);

private:
    Ui::EditWindowLeftWidget *ui = nullptr;
    InputSignalWidget *m_inputList = nullptr;

    static EditWindowLeftWidget *s_instance;
};
