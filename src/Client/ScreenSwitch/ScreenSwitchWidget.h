#pragma once

#include <QWidget>

namespace Ui {
class ScreenSwitchWidget;
}

class QListWidget;
class ScreenSwitchButton;

// Horizontal strip of screen group buttons above the canvas.
class ScreenSwitchWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenSwitchWidget(QWidget *parent = nullptr);
    ~ScreenSwitchWidget() override;

    void addItem(const QString &name, int id, bool closable);
    void clear();
    int currentIndex() const;
    void setCurrentIndex(int id);
    void setCurrentText(const QString &text);
    void setItemText(int id, const QString &text);
    void removeItem(int id);

    QListWidget *listWidget() const;
    // The button on the list row, none when the row holds none.
    ScreenSwitchButton *buttonAt(int row) const;

signals:
    void currentIndexChanged(int index);
    void deleteIndex(int index);

private slots:
    void on_toolButtonPageUp_clicked();
    void on_toolButtonPageDown_clicked();

private:
    Ui::ScreenSwitchWidget *ui;
    int m_currentId = -1;
};
