#pragma once

#include "FancyDialog.h"

class PollingSettingsWidget;

// Edits the current group's scene plan and its interval.
class PollingSettingsDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit PollingSettingsDialog(QWidget *parent = nullptr);

    PollingSettingsWidget *form() const { return m_widget; }

private:
    PollingSettingsWidget *m_widget = nullptr;
};
