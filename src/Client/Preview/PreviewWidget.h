#pragma once

#include <QPointer>
#include <QWidget>

class QListWidgetItem;
class QVBoxLayout;

namespace QtAV {
class VideoRenderer;
}

// Holder of one widget renderer in the input preview strip. The renderer is
// owned by PreviewManage; the tile only watches it, so a stop of the preview
// leaves no dangling pointer here.
class PreviewWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int StillDelayMs = 100;
    static const QSize StillSize;

    explicit PreviewWidget(QWidget *parent = nullptr);

    void setRenderer(QtAV::VideoRenderer *renderer);
    void setItem(QListWidgetItem *item);
    // Null once the preview has deleted the renderer.
    QtAV::VideoRenderer *renderer() const;
    QListWidgetItem *item() const { return m_item; }

    // Renders the renderer's widget into the item's icon (176 x 100).
    void takeStill();

protected:
    void enterEvent(QEvent *event) override;

private:
    QtAV::VideoRenderer *m_renderer = nullptr;
    QPointer<QWidget> m_rendererWidget;
    QVBoxLayout *m_layout = nullptr;
    QListWidgetItem *m_item = nullptr;
};
