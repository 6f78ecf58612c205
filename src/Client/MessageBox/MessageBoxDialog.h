#pragma once

#include "FancyDialog.h"

class MessageBoxWidget;

// Modal message box in the window kit's frame. The static functions log the text
// with the caller's place (all but question) and return the result of exec().
class MessageBoxDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    enum Icon { NoIcon = 0, Ok = 1, Information = 2, Warning = 3, Error = 4, Question = 5 };
    Q_ENUM(Icon)

    explicit MessageBoxDialog(QWidget *parent = nullptr);
    ~MessageBoxDialog() override;

    void setMessage(Icon icon, const QString &title, const QString &text);
    MessageBoxWidget *messageWidget() const;

    static int critical(QWidget *parent, const QString &text, const char *file, int line, const char *function);
    static int question(QWidget *parent, const QString &text, const char *file, int line, const char *function);
    static int success(QWidget *parent, const QString &text, const char *file, int line, const char *function);
    static int warning(QWidget *parent, const QString &text, const char *file, int line, const char *function);

private:
    static int run(QWidget *parent, Icon icon, const QString &title, const QString &text);

    MessageBoxWidget *m_widget = nullptr;
};
