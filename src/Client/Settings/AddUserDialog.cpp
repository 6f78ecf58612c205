#include "Settings/AddUserDialog.h"

#include "Common/DialogEnabledKeeper.h"
#include "Settings/AddUserWidget.h"
#include "Theme/ThemeColors.h"

#include "FancyBar.h"

AddUserDialog::AddUserDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
    , m_widget(new AddUserWidget(this))
{
    setWindowTitle(tr("New User"));
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setCentralWidget(m_widget);
    resize(420, 240);
    // The busy mask disables the main window; the dialog stays usable.
    DialogEnabledKeeper::attach(this);
    // Typed passwords do not outlive the dialog.
    connect(this, &QDialog::finished, m_widget, &AddUserWidget::clearPasswords);

    QCanpool::FancyBar *bar = fancyBar();
    bar->setHoverColor(FancyBarHoverColor);
    bar->setPressColor(FancyBarPressColor);
    bar->setTextColor(FancyBarTextColor);
    bar->setBackgroundColor(FancyBarBackgroundColor);
}
