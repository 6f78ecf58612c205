#pragma once

#include <QWidget>

namespace Ui {
class OtherSettingsWidget;
}

// The program's own options: language, live preview, log file. Every change
// is stored at once; showing the page stores nothing.
class OtherSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit OtherSettingsWidget(QWidget *parent = nullptr);
    ~OtherSettingsWidget() override;

    Ui::OtherSettingsWidget *form() const { return ui; }
    // Puts the stored options into the form.
    void loadSettings();

private slots:
    void on_comboBoxLanguage_currentIndexChanged(int index);
    void on_checkBoxPreview_clicked();
    void on_checkBoxSaveLog_clicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    static void writeAdvance(const QString &key, const QVariant &value);
    // The options take effect at the next start; the toast says so.
    static void confirmRestartNeeded();

    Ui::OtherSettingsWidget *ui;
};
