#pragma once

#include <QRadioButton>

class QHBoxLayout;
class QToolButton;

// A 180-pixel radio button showing a screen group name (elided) with an optional
// close picture at its right.
class ScreenSwitchButton : public QRadioButton
{
    Q_OBJECT

public:
    static constexpr int ButtonWidth = 180;

    ScreenSwitchButton(const QString &text, QWidget *parent = nullptr);

    void setDisplayText(const QString &text);
    void setId(int id);
    int id() const;
    void setCloseVisible(bool visible);
    QToolButton *closeButton() const;

signals:
    void clickedToolButton();

private:
    int m_id = 0;
    QHBoxLayout *m_layout = nullptr;
    QToolButton *m_closeButton = nullptr;
};
