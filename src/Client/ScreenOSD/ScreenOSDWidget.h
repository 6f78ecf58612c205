#pragma once

#include "NetSdkRecords.h"

#include <QFont>
#include <QWidget>

class MaskGuard;

namespace Ui {
class ScreenOSDWidget;
}

// The subtitle form: text, font, colours, transparency and scroll speed of
// the current large screen's caption. Each show reads the caption from the
// device; Upload sends the rendered text, "设置字幕" the settings alone.
class ScreenOSDWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenOSDWidget(QWidget *parent = nullptr);
    ~ScreenOSDWidget() override;

    NET_SDK::_SCREEN_OSD_INFO osdInfo() const { return m_osdInfo; }
    QFont workFont() const { return m_workFont; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void on_pushButtonUpload_clicked();
    void on_pushButtonOk_clicked();
    void on_pushButtonClose_clicked();
    void on_pushButtonFont_clicked();
    void on_pushButtonForegroundColor_clicked();
    void on_pushButtonBackgroundColor_clicked();
    void on_horizontalSliderAlpha_valueChanged(int value);
    void on_textEdit_textChanged();
    void on_comboBoxSpeed_currentIndexChanged(int index);

private:
    // Reads the device's subtitle into the form.
    void load();
    void updatePreview();
    // Stores m_osdInfo on the device; on success the page's subtitle follows
    // and the toast says so. False (with its box) when the device refused.
    // mask, when given, is released before any box or toast.
    bool storeSettings(MaskGuard *mask = nullptr);
    bool filterSlider(QEvent *event);
    // The slider value under a press or drag at x, within the slider's range.
    int sliderValueAt(int x) const;

    Ui::ScreenOSDWidget *ui = nullptr;
    NET_SDK::_SCREEN_OSD_INFO m_osdInfo;
    QFont m_workFont;
};
