/*
 * Wraps the source form in a dialog: a caller may set a source, runs the dialog and reads the
 * source back once it was accepted.
 */
#pragma once

#include "FancyDialog.h"
#include "VideoSourceProto.pb.h"

class VideoSourceConfigWidget;

// The modal video source editor around its form.
class VideoSourceConfigDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit VideoSourceConfigDialog(QWidget* parent = nullptr);

    void setVideoSource(const com::qz::protobuf::VideoSource& source);
    com::qz::protobuf::VideoSource videoSource() const;
    VideoSourceConfigWidget* form() const { return m_form; }

private:
    VideoSourceConfigWidget* m_form = nullptr;
};
