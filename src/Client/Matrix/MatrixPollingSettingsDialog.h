#pragma once

#include "FancyDialog.h"

class MatrixPollingSettingsWidget;

// The preset playback plan and its interval; accepted once the device has
// stored them.
class MatrixPollingSettingsDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit MatrixPollingSettingsDialog(QWidget *parent = nullptr);

    MatrixPollingSettingsWidget *form() const { return m_widget; }

private:
    MatrixPollingSettingsWidget *m_widget = nullptr;
};
