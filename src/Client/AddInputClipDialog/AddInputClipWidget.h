#pragma once

#include "AddInputClipDialog/CustomVideoFilter.h"

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace QtAV {
class VideoRenderer;
}

namespace Ui {
class AddInputClipWidget;
}

// Form of the input clip dialog: the clip's left edge, top edge, width and
// height in the input's own pixels, kept inside the input, and drawn over
// the input's live preview.
class AddInputClipWidget : public QWidget
{
    Q_OBJECT

public:
    // The spin boxes' range; no input is larger.
    static constexpr int MaxInputPixels = 16384;

    explicit AddInputClipWidget(QWidget *parent = nullptr);
    ~AddInputClipWidget() override;

    Ui::AddInputClipWidget *form() const { return ui; }
    // Where the dialog puts the preview renderer.
    QWidget *previewArea() const;

    // The input's size: the bounds of the clip. A zero width or height
    // leaves the values unbounded and draws no overlay.
    void setSourceSize(const QSize &size);
    QSize sourceSize() const { return m_sourceSize; }
    // Neither is owned; the renderer must be a widget renderer, whose size
    // gives the preview's scale.
    void setPreviewRenderer(QtAV::VideoRenderer *renderer);
    void setClipOverlay(CustomVideoFilter *overlay);

    // The four values, set together (cut to the input) or read.
    void setClip(const QRect &clip);
    QRect clip() const;

public slots:
    void on_spinBoxX_valueChanged(int arg1);
    void on_spinBoxY_valueChanged(int arg1);
    void on_spinBoxWidth_valueChanged(int arg1);
    void on_spinBoxHeight_valueChanged(int arg1);
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool hasSource() const;
    void updateOverlay();

    Ui::AddInputClipWidget *ui;
    QSize m_sourceSize;
    // The renderer's widget; the preview may delete the renderer at any time.
    QPointer<QWidget> m_rendererWidget;
    QPointer<CustomVideoFilter> m_overlay;
};
