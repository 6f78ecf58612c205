/*
 * Puts the password form into a dialog window and loads it with one account. setUserId must run
 * before exec, because the form sends its change for the id loaded there.
 */
#include "Settings/ChangePasswordDialog.h"

#include "Common/DialogEnabledKeeper.h"
#include "Settings/ChangePasswordWidget.h"
#include "Theme/ThemeColors.h"

#include "UserManager.h"

#include "FancyBar.h"

ChangePasswordDialog::ChangePasswordDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
    , m_widget(new ChangePasswordWidget(this))
{
    setWindowTitle(tr("Change Password"));
    setWidgetResizable(false);
    // Masks one bit out of the current flags, so the other window hints stay as they are.
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setCentralWidget(m_widget);
    resize(480, 360);
    // The busy mask disables the main window; the dialog stays usable.
    DialogEnabledKeeper::attach(this);
    // Typed passwords do not outlive the dialog.
    connect(this, &QDialog::finished, m_widget, &ChangePasswordWidget::clearPasswords);

    QCanpool::FancyBar *bar = fancyBar();
    bar->setHoverColor(FancyBarHoverColor);
    bar->setPressColor(FancyBarPressColor);
    bar->setTextColor(FancyBarTextColor);
    bar->setBackgroundColor(FancyBarBackgroundColor);
}

// The record is fetched anew for each id passed in.
void ChangePasswordDialog::setUserId(int id)
{
    m_widget->setUserInfo(UserManager::getInstance()->getUserInfo(id));
}
