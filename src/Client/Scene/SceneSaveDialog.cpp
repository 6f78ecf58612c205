/*
 * Wraps a SceneSaveWidget and converts between the 0-based scene index of the callers and the
 * 1-based number in the spin box.
 */
#include "Scene/SceneSaveDialog.h"

#include "Common/DialogEnabledKeeper.h"
#include "Scene/SceneSaveWidget.h"
#include "ui_SceneSaveWidget.h"

#include "DeviceConfigManage.h"

SceneSaveDialog::SceneSaveDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    resize(320, 180);
    setWindowTitle(tr("保存场景"));
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    m_widget = new SceneSaveWidget;
    setCentralWidget(m_widget);
    // The limit is set before a caller can set an index, because the box clamps its value: on a
    // matrix, index 20 would become number 16 and read back as 15.
    m_widget->form()->spinBox->setMaximum(DeviceConfigManage::getInstance()->isMatrix() ? MaxMatrixSceneNumber
                                                                                       : MaxSceneNumber);
    DialogEnabledKeeper::attach(this);
}

void SceneSaveDialog::setSceneIndex(int index)
{
    m_widget->form()->spinBox->setValue(index + 1);
}

int SceneSaveDialog::sceneIndex() const
{
    return m_widget->form()->spinBox->value() - 1;
}

QString SceneSaveDialog::sceneName() const
{
    return m_widget->form()->lineEdit->text();
}
