#pragma once

#include "AddInputClipDialog/CustomVideoFilter.h"

#include "FancyDialog.h"

#include <QPointer>
#include <QRect>
#include <QSize>

class AddInputClipWidget;

namespace QtAV {
class VideoRenderer;
}

// Edits a clip of one input over the input's live preview. The dialog
// borrows a widget renderer of the preview for the input's tile and hands
// it back when it closes.
class AddInputClipDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    // input: the input port whose tile is shown; sourceSize: its pixels.
    AddInputClipDialog(int input, const QSize &sourceSize, QWidget *parent = nullptr);
    ~AddInputClipDialog() override;

    AddInputClipWidget *form() const { return m_widget; }
    // Null once the preview has taken its renderer back (preview stopped).
    QtAV::VideoRenderer *renderer() const;
    CustomVideoFilter *overlay() const { return m_overlay; }

    void setClip(const QRect &clip);
    QRect clip() const;

private:
    AddInputClipWidget *m_widget = nullptr;
    QtAV::VideoRenderer *m_renderer = nullptr;
    QPointer<QWidget> m_rendererWidget;
    QPointer<CustomVideoFilter> m_overlay;
};
