#pragma once

#include <QWidget>

namespace Ui {
class LoginWidget;
}

// Central form of LoginDialog: user name, password, remember, login and the
// connection settings.
class LoginWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int CleanDelayMs = 100;

    explicit LoginWidget(QWidget *parent = nullptr);
    ~LoginWidget() override;

    Ui::LoginWidget *form() const { return ui; }

    // Empties the picture folders "/BKG/download" and "/BKG/temp" below the
    // device library's temporary folder (files only), creating missing ones.
    // A folder that is empty or not absolute is refused: nothing is touched.
    static bool cleanTemporaryFolders(const QString &temporaryDir);

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonSet_clicked();

private:
    bool login();
    void fail(const QString &text);
    void rememberUser();

    Ui::LoginWidget *ui;
};
