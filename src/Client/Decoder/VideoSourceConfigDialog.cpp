/*
 * Puts the form in a dialog and passes sources to and from it. The form's accepted and rejected
 * signals end the dialog with the matching result.
 */
#include "Decoder/VideoSourceConfigDialog.h"

#include "Decoder/VideoSourceConfigWidget.h"

VideoSourceConfigDialog::VideoSourceConfigDialog(QWidget* parent)
    : QCanpool::FancyDialog(parent)
    , m_form(new VideoSourceConfigWidget)
{
    setWindowTitle(tr("视频源配置"));
    resize(420, 480);
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    // The type list must be filled before setVideoSource, which takes a type beyond the list's
    // count as one it cannot show.
    m_form->fillDeviceTypes();
    connect(m_form, &VideoSourceConfigWidget::accepted, this, &QDialog::accept);
    connect(m_form, &VideoSourceConfigWidget::rejected, this, &QDialog::reject);
    setCentralWidget(m_form);
}

void VideoSourceConfigDialog::setVideoSource(const com::qz::protobuf::VideoSource& source)
{
    m_form->setVideoSource(source);
}

com::qz::protobuf::VideoSource VideoSourceConfigDialog::videoSource() const
{
    return m_form->videoSource();
}
