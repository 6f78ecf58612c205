#pragma once

#include "QtAVGlobal.h"
#include "VideoRenderer.h"

#include <QWidget>

namespace QtAV {

// A renderer that is a widget; it draws over its whole area.
class QTAV_EXPORT WidgetRenderer : public QWidget, public VideoRenderer
{
    Q_OBJECT
public:
    explicit WidgetRenderer(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~WidgetRenderer() override;

    QWidget *widget() override;

    using VideoRenderer::resizeRenderer;
    void resizeRenderer(int width, int height) override;
    QSize rendererSize() const override;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void scheduleUpdate() override;
};

} // namespace QtAV
