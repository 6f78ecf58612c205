#pragma once

#include <QObject>

class QWidget;

// Keeps a dialog window usable while its parent is disabled (the busy mask disables
// the main window, and Qt passes that on to every child window): whenever the dialog
// is shown or loses its enabled state through its parent, it is enabled again.
class DialogEnabledKeeper : public QObject
{
    Q_OBJECT

public:
    static void attach(QWidget *dialog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit DialogEnabledKeeper(QWidget *dialog);
};
