/*
 * The constructor only names the widget; nothing is laid out inside.
 */
#include "Pages/AudioControlMatrix.h"

AudioControlMatrix::AudioControlMatrix(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AudioControlMatrix"));
}
