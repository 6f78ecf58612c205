#pragma once

#include "FancyDialog.h"

class InputWidget;

// One-line text dialog that asks for a name.
class InputDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    InputDialog(QWidget *parent, const QString &title, const QString &prompt, const QString &text);
    ~InputDialog() override;

    // The line edit's text as typed (not trimmed).
    QString text() const;
    InputWidget *inputWidget() const;

private:
    InputWidget *m_widget = nullptr;
};
