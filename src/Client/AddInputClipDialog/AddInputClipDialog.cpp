/*
 * Lets a clip be edited over the input's live picture. The constructor borrows a renderer, lays
 * its widget into the form's preview area and gives the form the source size, the renderer and the
 * overlay that draws the clip; the destructor unhooks the form and returns the renderer.
 */
#include "AddInputClipDialog/AddInputClipDialog.h"

#include "AddInputClipDialog/AddInputClipWidget.h"
#include "AddInputClipDialog/CustomVideoFilter.h"
#include "Common/DialogEnabledKeeper.h"
#include "Preview/PreviewManage.h"

#include <QtAV/VideoRenderer.h>

#include <QLayout>

AddInputClipDialog::AddInputClipDialog(int input, const QSize &sourceSize, QWidget *parent)
    : QCanpool::FancyDialog(parent)
    , m_widget(new AddInputClipWidget(this))
{
    setWindowTitle(m_widget->windowTitle());
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setCentralWidget(m_widget);
    resize(540, 480);
    DialogEnabledKeeper::attach(this);

    m_renderer = PreviewManage::getInstance()->createWidgetRenderer(input, m_widget->previewArea());
    m_rendererWidget = m_renderer ? m_renderer->widget() : nullptr;
    if (m_rendererWidget) {
        m_widget->previewArea()->layout()->addWidget(m_rendererWidget);
        // Owned by the renderer's widget, so it goes when the preview deletes it.
        m_overlay = new CustomVideoFilter(m_rendererWidget);
        m_renderer->installFilter(m_overlay);
    }
    m_widget->setSourceSize(sourceSize);
    m_widget->setPreviewRenderer(renderer());
    m_widget->setClipOverlay(m_overlay);
}

AddInputClipDialog::~AddInputClipDialog()
{
    // The form is a child and outlives this body, so it must let go of the renderer's widget
    // before the renderer is removed.
    m_widget->setPreviewRenderer(nullptr);
    if (m_rendererWidget)
        PreviewManage::getInstance()->removeRenderer(m_renderer);
}

QtAV::VideoRenderer *AddInputClipDialog::renderer() const
{
    // m_renderer keeps its old value when the renderer is deleted, while the QPointer to its
    // widget turns null, so the widget decides.
    return m_rendererWidget ? m_renderer : nullptr;
}

void AddInputClipDialog::setClip(const QRect &clip)
{
    m_widget->setClip(clip);
}

QRect AddInputClipDialog::clip() const
{
    return m_widget->clip();
}
