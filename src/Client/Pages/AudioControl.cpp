/*
 * Sets the object name and adds no layout or children.
 */
#include "Pages/AudioControl.h"

AudioControl::AudioControl(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AudioControl"));
}
