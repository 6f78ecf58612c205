/*
 * Wraps the save form in a dialog and keeps no copy of the choice: slot and name are read from the
 * form's controls, so a caller must take them while the dialog still exists.
 */
#include "Matrix/MatrixSceneSaveDialog.h"

#include "Common/DialogEnabledKeeper.h"
#include "Matrix/MatrixSceneSaveWidget.h"
#include "ui_MatrixSceneSaveWidget.h"

#include <QAbstractButton>

MatrixSceneSaveDialog::MatrixSceneSaveDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    resize(480, 320);
    setWindowTitle(tr("保存场景"));
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    m_widget = new MatrixSceneSaveWidget;
    setCentralWidget(m_widget);
    DialogEnabledKeeper::attach(this);
}

void MatrixSceneSaveDialog::setSceneIndex(int index)
{
    // An id that no button carries gives null, and the slot checked before stays.
    QAbstractButton *button = m_widget->form()->buttonGroup->button(index);
    if (!button)
        return;
    button->setChecked(true);
    // setChecked() does not emit buttonClicked, so the handler is called directly to fill the
    // name.
    m_widget->on_buttonGroup_buttonClicked(button);
}

int MatrixSceneSaveDialog::sceneIndex() const
{
    return m_widget->form()->buttonGroup->checkedId();
}

QString MatrixSceneSaveDialog::sceneName() const
{
    return m_widget->form()->lineEdit->text();
}
