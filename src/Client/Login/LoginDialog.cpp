/*
 * Sets up the login window around one LoginWidget, which does the actual login and accepts this
 * dialog through its holder.
 */
#include "Login/LoginDialog.h"

#include "Login/LoginWidget.h"
#include "Theme/ThemeColors.h"

#include "FancyBar.h"

#include "ui_LoginWidget.h"

#include <QDir>

LoginDialog::LoginDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
    , m_widget(new LoginWidget(this))
{
    setWindowTitle(tr("KR-ZOV"));
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setCentralWidget(m_widget);
    resize(480, 360);
    // The form already holds a user name, so typing starts at the password.
    m_widget->form()->lineEditPassword->setFocus();

    QCanpool::FancyBar *bar = fancyBar();
    bar->setHoverColor(FancyBarHoverColor);
    bar->setPressColor(FancyBarPressColor);
    bar->setTextColor(FancyBarTextColor);
    bar->setBackgroundColor(FancyBarBackgroundColor);

    // Relative to the working folder; an existing folder is left as it is.
    QDir().mkpath(QStringLiteral("./data"));
}
