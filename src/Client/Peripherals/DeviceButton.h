#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

class QTimer;

// A picture button: a coloured symbol in one of six shapes with a text fitted
// into it. Red is the alarm colour and blinks red and black every 500 ms.
// With canMove set it can be dragged around its parent.
class DeviceButton : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool canMove READ getCanMove WRITE setCanMove)
    Q_PROPERTY(QString text READ getText WRITE setText)
    Q_PROPERTY(ButtonStyle buttonStyle READ getButtonStyle WRITE setButtonStyle)
    Q_PROPERTY(ButtonColor buttonColor READ getButtonColor WRITE setButtonColor)

public:
    // A fixed underlying type: a form or a property may hand in any value.
    enum ButtonStyle : int {
        ButtonStyle_Circle = 0,
        ButtonStyle_Police = 1,
        ButtonStyle_Bubble = 2,
        ButtonStyle_Bubble2 = 3,
        ButtonStyle_Msg = 4,
        ButtonStyle_Msg2 = 5,
    };
    Q_ENUM(ButtonStyle)

    enum ButtonColor : int {
        ButtonColor_Green = 0,
        ButtonColor_Blue = 1,
        ButtonColor_Red = 2,
        ButtonColor_Gray = 3,
        ButtonColor_Black = 4,
        ButtonColor_Purple = 5,
        ButtonColor_Yellow = 6,
    };
    Q_ENUM(ButtonColor)

    static constexpr int BlinkMs = 500;

    explicit DeviceButton(QWidget *parent = nullptr);
    ~DeviceButton() override;

    bool getCanMove() const { return m_canMove; }
    QString getText() const { return m_text; }
    ButtonStyle getButtonStyle() const { return m_buttonStyle; }
    ButtonColor getButtonColor() const { return m_buttonColor; }
    // The picture shown now, and the area the text is fitted into.
    QString imagePath() const { return m_imagePath; }
    QRectF textRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The picture of a colour word ("green", ..., "black") and a style word.
    static QString picture(const QString &colourWord, const QString &styleWord);

public slots:
    void checkAlarm();
    void setCanMove(bool canMove);
    void setText(const QString &text);
    void setButtonStyle(const ButtonStyle &buttonStyle);
    void setButtonColor(const ButtonColor &buttonColor);

signals:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Lets go of the shared drag when this button holds it.
    void releaseDrag();

    bool m_canMove = false;
    QString m_text = QStringLiteral("1");
    ButtonStyle m_buttonStyle = ButtonStyle_Police;
    ButtonColor m_buttonColor = ButtonColor_Green;
    QString m_styleWord = QStringLiteral("police");
    QString m_imagePath;
    bool m_blinkPhase = false;
    QTimer *m_alarmTimer;
};
