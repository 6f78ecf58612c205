#pragma once

#include "EdidModel/DetailedResolutionClass.h"
#include "EdidModel/EDIDClass.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QWidget>

Q_DECLARE_LOGGING_CATEGORY(lcTimingEditor)

class QLineEdit;

namespace Ui {
class DetailedResolutionDialog;
}

// The detailed-timing form both timing editors show: the fields, their
// slots, the redraw with its colour rule, and the EDID import and export.
// Every field edit goes into the timing, which recalculates; the form is then
// redrawn from the timing. The pages differ only in what OK does, in which
// buttons follow the encodability test and in the catalog context of their
// texts.
class DetailedTimingForm : public QWidget
{
    Q_OBJECT

public:
    // context is the catalog context of the page's texts (form and messages);
    // it also names the widget when the caller has not.
    explicit DetailedTimingForm(const char *context, QWidget *parent = nullptr);
    ~DetailedTimingForm() override;

    // Writes the timing's state into the form.
    void refresh();
    // Writes the document, with the edited timing as its first detailed
    // timing, to fileName in raw binary form. False (reported) when there is
    // no file, the timing cannot be stored or the file cannot be written.
    bool Export();

    const DetailedResolutionClass &currentTiming() const { return timing; }
    DetailedResolutionClass &currentTiming() { return timing; }
    EDIDClass &document() { return edid; }
    QString workingFile() const { return fileName; }
    void setWorkingFile(const QString &path) { fileName = path; }
    Ui::DetailedResolutionDialog *form() const { return ui; }

    // The catalog's text for source in this page's context.
    QString translated(const char *source) const;

public slots:
    void on_comboBoxTiming_currentIndexChanged(int index);
    void on_lineEditHActive_textChanged(const QString &text);
    void on_lineEditVActive_textChanged(const QString &text);
    void on_lineEditHFront_textChanged(const QString &text);
    void on_lineEditVFront_textChanged(const QString &text);
    void on_lineEditHSync_textChanged(const QString &text);
    void on_lineEditVSync_textChanged(const QString &text);
    void on_lineEditHBack_textChanged(const QString &text);
    void on_lineEditVBack_textChanged(const QString &text);
    void on_lineEditHBlank_textChanged(const QString &text);
    void on_lineEditVBlank_textChanged(const QString &text);
    void on_lineEditHTotal_textChanged(const QString &text);
    void on_lineEditVTotal_textChanged(const QString &text);
    void on_comboBoxHPolarity_currentIndexChanged(int index);
    void on_comboBoxVPolarity_currentIndexChanged(int index);
    void on_checkBoxInterlaced_toggled(bool checked);
    void on_lineEditVRate_textChanged(const QString &text);
    void on_lineEditHRate_textChanged(const QString &text);
    void on_lineEditPClock_textChanged(const QString &text);
    void on_pushButtonOk_clicked();
    void on_pushButtonImport_clicked();
    void on_pushButtonExport_clicked();

protected:
    // What OK does on this page.
    virtual void submit() = 0;
    // The buttons that follow the encodability test; OK and Export by default.
    virtual void updateActions(bool encodable);

    // The decimal places of the rate fields, from the timing.
    void readDecimals();
    // The edited timing as the document's first detailed timing; false with
    // "Failed to write file!" shown when the document cannot take it.
    bool storeFirstTiming();
    // Loads the first detailed timing of the document into the timing; false
    // when the document has none.
    bool takeFirstTiming();
    void critical(const char *source, const char *file, int line, const char *function);

    Ui::DetailedResolutionDialog *ui;
    QString fileName;
    EDIDClass edid;
    DetailedResolutionClass timing;
    bool updating = false;
    int vRateDecimals = 3;
    int hRateDecimals = 3;
    int clockDecimals = 2;

private:
    using IntSetter = bool (DetailedResolutionClass::*)(int);
    using FixedSetter = bool (DetailedResolutionClass::*)(qint64);
    void setInteger(IntSetter setter, const QString &text);
    void setFixed(FixedSetter setter, const QString &text, int decimals);
    void refreshIntegerFields();
    void refreshRateFields();
    void refreshPolarities();
    void refreshLineLabels();

    QByteArray m_context;
};
