/*
 * Puts the role form into a dialog window and loads it with one account. setUserId must run before
 * exec, because the role change goes to the id loaded there.
 */
#include "Settings/ModifyUserRoleDialog.h"

#include "Common/DialogEnabledKeeper.h"
#include "Settings/ModifyUserRoleWidget.h"
#include "Theme/ThemeColors.h"

#include "UserManager.h"

#include "FancyBar.h"

ModifyUserRoleDialog::ModifyUserRoleDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
    , m_widget(new ModifyUserRoleWidget(this))
{
    setWindowTitle(tr("Modify User Role"));
    setWidgetResizable(false);
    // Removes only the maximize hint and leaves the other window flags alone.
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setCentralWidget(m_widget);
    resize(420, 240);
    // The busy mask disables the main window; the dialog stays usable.
    DialogEnabledKeeper::attach(this);
    // Typed passwords do not outlive the dialog.
    connect(this, &QDialog::finished, m_widget, &ModifyUserRoleWidget::clearPasswords);

    QCanpool::FancyBar *bar = fancyBar();
    bar->setHoverColor(FancyBarHoverColor);
    bar->setPressColor(FancyBarPressColor);
    bar->setTextColor(FancyBarTextColor);
    bar->setBackgroundColor(FancyBarBackgroundColor);
}

// Replaces whatever account the form held, including the role it preselects.
void ModifyUserRoleDialog::setUserId(int id)
{
    m_widget->setUserInfo(UserManager::getInstance()->getUserInfo(id));
}
