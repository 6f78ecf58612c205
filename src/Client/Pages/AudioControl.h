#pragma once

#include <QWidget>

// Placeholder for the audio output page of a video-wall processor: an empty page that holds its tab until the page
// itself is built.
class AudioControl : public QWidget
{
    Q_OBJECT

public:
    explicit AudioControl(QWidget *parent = nullptr);
};
