/*
 * Wraps a SceneRenameWidget in a fixed-looking dialog and passes the name in and out through the
 * form's line edit, so the text the user sees is the only copy of it.
 */
#include "Scene/SceneRenameDialog.h"

#include "Common/DialogEnabledKeeper.h"
#include "Scene/SceneRenameWidget.h"
#include "ui_SceneRenameWidget.h"

SceneRenameDialog::SceneRenameDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    resize(320, 160);
    setWindowTitle(tr("重命名场景"));
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    m_widget = new SceneRenameWidget;
    setCentralWidget(m_widget);
    DialogEnabledKeeper::attach(this);
}

void SceneRenameDialog::setSceneIndex(int index)
{
    // Index 4 gives the title "场景5-重命名".
    setWindowTitle(tr("场景") + QString::number(index + 1) + QStringLiteral("-") + tr("重命名"));
}

void SceneRenameDialog::setSceneName(const QString &name)
{
    m_widget->form()->lineEdit->setText(name);
}

QString SceneRenameDialog::sceneName() const
{
    return m_widget->form()->lineEdit->text();
}
