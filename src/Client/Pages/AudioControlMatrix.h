#pragma once

#include <QWidget>

// Placeholder for the audio routing page of a matrix switcher: an empty page that holds its tab until the page
// itself is built.
class AudioControlMatrix : public QWidget
{
    Q_OBJECT

public:
    explicit AudioControlMatrix(QWidget *parent = nullptr);
};
