#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

namespace Ui {
class InputClipWidget;
}

class TContainer;

// The crop of one input: four fields (pixels cut off at each edge) and a
// red frame over a scaled stand-in of the input picture showing what
// remains. The frame and the fields follow each other; Save sends the crop.
class InputClipWidget : public QWidget
{
    Q_OBJECT

public:
    // The most pixels left and right may cut off together, on any input.
    static constexpr int MaxHorizontalCut = 1836;

    explicit InputClipWidget(QWidget *parent = nullptr);
    ~InputClipWidget() override;

    void setInput(int port) { m_input = port; }
    int input() const { return m_input; }
    QSize inputSize() const { return m_inputSize; }
    TContainer *frame() const { return m_frame; }

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_spinBoxLeft_valueChanged(int value);
    void on_spinBoxTop_valueChanged(int value);
    void on_spinBoxRight_valueChanged(int value);
    void on_spinBoxBottom_valueChanged(int value);
    void TContainer_newGeometry(QRect rect);
    void on_pushButtonSave_clicked();
    void on_pushButtonCancel_clicked();

private:
    // Reads the input's clip and size from the device into the form.
    void load();
    void updateFrame();
    // An input without a size has no scale: the frame is hidden then.
    bool hasScale() const;
    double scaleX() const;
    double scaleY() const;
    // left + right stays at or under this: the smaller of MaxHorizontalCut
    // and the input width, so the frame never turns negative.
    int horizontalCap() const;

    Ui::InputClipWidget *ui = nullptr;
    int m_input = -1;
    QSize m_inputSize;
    TContainer *m_frame = nullptr;
};
