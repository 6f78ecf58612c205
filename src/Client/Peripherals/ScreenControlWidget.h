#pragma once

#include <QWidget>

namespace Ui {
class ScreenControlWidget;
}

class QGraphicsScene;

// Switches the wall's displays on and off: the power-on or power-off bytes
// of the display protocol chosen for the screen group go to the device's
// external-control port at 9600 baud. The choice is remembered per group.
class ScreenControlWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Baud = 9600;
    static constexpr int ViewMargin = 200;

    explicit ScreenControlWidget(QWidget *parent = nullptr);
    ~ScreenControlWidget() override;

    void loadProtocols();
    void refreshScreenGroups();
    void fitView();
    QGraphicsScene *scene() const { return m_scene; }
    // The screen group the switcher made current last; -1 after a rebuild.
    int currentGroup() const { return m_currentGroup; }

    // The settings key that holds a screen group's protocol row.
    static QString protocolKey(int groupIndex);

public slots:
    void showScreenGroup(int groupIndex);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void on_pushButtonOpen_clicked();
    void on_pushButtonClose_clicked();
    void on_comboBoxProtocol_currentIndexChanged(int index);

private:
    // Sends the current protocol's command of key (power on or off).
    void sendPower(const QString &key, const QString &done);

    Ui::ScreenControlWidget *ui;
    QGraphicsScene *m_scene;
    // Kept here from the switcher's own signal: its currentIndex() follows
    // clicks on its list only, not setCurrentIndex.
    int m_currentGroup = -1;
};
