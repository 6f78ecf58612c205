#pragma once

#include "FancyDialog.h"

class ErrorPortSettingsWidget;

// Splits the output ports into usable and faulty ones; accepted once the
// device has stored the faulty list.
class ErrorPortSettingsDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit ErrorPortSettingsDialog(QWidget *parent = nullptr);

    ErrorPortSettingsWidget *form() const { return m_widget; }

private:
    ErrorPortSettingsWidget *m_widget = nullptr;
};
