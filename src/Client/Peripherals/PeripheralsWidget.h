#pragma once

#include <QWidget>

namespace Ui {
class PeripheralsWidget;
}

class ControlProcessorWidget;
class ScreenControlWidget;

// The pages for equipment on the device's external-control port: display
// power control and the conference-room control panel. Each is made on its
// first use and kept, so its state survives switching between the two.
class PeripheralsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PeripheralsWidget(QWidget *parent = nullptr);
    ~PeripheralsWidget() override;

    ScreenControlWidget *screenControlPage() const { return m_screenControl; }
    ControlProcessorWidget *controlProcessorPage() const { return m_controlProcessor; }

private slots:
    void on_pushButton_1_clicked();
    void on_pushButton_2_clicked();

private:
    template<typename Page>
    void showPage(Page *&page);

    Ui::PeripheralsWidget *ui;
    ScreenControlWidget *m_screenControl = nullptr;
    ControlProcessorWidget *m_controlProcessor = nullptr;
};
