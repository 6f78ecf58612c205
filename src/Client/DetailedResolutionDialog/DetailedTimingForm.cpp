/*
 * Keeps a form and a timing object in step, with the timing as the only source of what is shown. A
 * field's slot parses the text, calls the matching setter and then refresh, which rewrites the
 * fields, colours and buttons from the recalculated timing. The updating flag stops the signals
 * raised by that redraw from coming back as edits. Import and export go through the EDID document:
 * takeFirstTiming copies its first detailed timing out, and storeFirstTiming puts the edited one
 * back before a save. The decimal counts must be read again whenever the timing is replaced.
 */
#include "DetailedTimingForm.h"

#include "ui_DetailedTimingForm.h"

#include "DetailedResolutionDialog/FilterSuffix.h"
#include "EdidModel/DetailedResolutionListClass.h"
#include "EdidModel/EdidText.h"
#include "MessageBox/MessageBoxDialog.h"

#include <QColor>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>

Q_LOGGING_CATEGORY(lcTimingEditor, "kr.client.timingeditor")

namespace {

using Timing = DetailedResolutionClass;
using Rule = bool (*)(const Timing &);

constexpr int ManualMode = 0;
constexpr int CalculatorMode = 13;
constexpr int TextBufferSize = 256;

bool isManual(const Timing &t) { return t.GetTimingMode() == ManualMode; }
bool isManualOrCalculator(const Timing &t) { return isManual(t) || t.GetTimingMode() == CalculatorMode; }

// Which fields the user may type into, and which of them show the active
// colours: of back porch, blanking and total (and of the three rates in
// Manual) only the one given last is active, the other two follow from it.
const Rule always = [](const Timing &) { return true; };
const Rule manualOrCalculator = [](const Timing &t) { return isManualOrCalculator(t); };
const Rule manual = [](const Timing &t) { return isManual(t); };

// One row per whole-number field, holding member pointers so that a single loop can redraw them.
// The rule enabled decides whether the user may type; active only picks the colour, so a field can
// be editable and still look derived.
struct IntegerField {
    QLineEdit *Ui::DetailedResolutionDialog::*edit;
    int (Timing::*value)() const;
    bool (Timing::*fits)() const;
    Rule enabled;
    Rule active;
};

// The argument of IsBlankingInput is 0 for back porch, 1 for blanking and 2 for total. Calculator
// mode opens the horizontal ones to typing but not the vertical ones, which need Manual.
const IntegerField integerFields[] = {
    {&Ui::DetailedResolutionDialog::lineEditHActive, &Timing::GetHActive, &Timing::FitsHActive, always, always},
    {&Ui::DetailedResolutionDialog::lineEditHFront, &Timing::GetHFront, &Timing::FitsHFront, manualOrCalculator,
     manualOrCalculator},
    {&Ui::DetailedResolutionDialog::lineEditHSync, &Timing::GetHSync, &Timing::FitsHSync, manualOrCalculator,
     manualOrCalculator},
    {&Ui::DetailedResolutionDialog::lineEditHBack, &Timing::GetHBack, &Timing::FitsHBack, manualOrCalculator,
     [](const Timing &t) { return isManualOrCalculator(t) && t.IsBlankingInput(0); }},
    {&Ui::DetailedResolutionDialog::lineEditHBlank, &Timing::GetHBlank, &Timing::FitsHBlank, manualOrCalculator,
     [](const Timing &t) { return isManualOrCalculator(t) && t.IsBlankingInput(1); }},
    {&Ui::DetailedResolutionDialog::lineEditHTotal, &Timing::GetHTotal, &Timing::FitsHTotal, manualOrCalculator,
     [](const Timing &t) { return isManualOrCalculator(t) && t.IsBlankingInput(2); }},
    {&Ui::DetailedResolutionDialog::lineEditVActive, &Timing::GetVActive, &Timing::FitsVActive, always, always},
    {&Ui::DetailedResolutionDialog::lineEditVFront, &Timing::GetVFront, &Timing::FitsVFront, manualOrCalculator,
     manualOrCalculator},
    {&Ui::DetailedResolutionDialog::lineEditVSync, &Timing::GetVSync, &Timing::FitsVSync, manualOrCalculator,
     manualOrCalculator},
    {&Ui::DetailedResolutionDialog::lineEditVBack, &Timing::GetVBack, &Timing::FitsVBack, manual,
     [](const Timing &t) { return isManual(t) && t.IsBlankingInput(0); }},
    {&Ui::DetailedResolutionDialog::lineEditVBlank, &Timing::GetVBlank, &Timing::FitsVBlank, manual,
     [](const Timing &t) { return isManual(t) && t.IsBlankingInput(1); }},
    {&Ui::DetailedResolutionDialog::lineEditVTotal, &Timing::GetVTotal, &Timing::FitsVTotal, manual,
     [](const Timing &t) { return isManual(t) && t.IsBlankingInput(2); }},
};

// Like IntegerField, but for fixed-point values. The decimals are reached through a member pointer
// because they are read from the timing at run time and can change after an import.
struct RateField {
    QLineEdit *Ui::DetailedResolutionDialog::*edit;
    qint64 (Timing::*value)() const;
    bool (Timing::*fits)() const;
    Rule enabled;
    Rule active;
    int maxLength;
    int DetailedTimingForm::*decimals;
};

struct LineLabel {
    QLabel *Ui::DetailedResolutionDialog::*label;
    bool (Timing::*text)(char *, int) const;
};

const LineLabel lineLabels[] = {
    {&Ui::DetailedResolutionDialog::labelActiveLines, &Timing::GetVActiveText},
    {&Ui::DetailedResolutionDialog::labelFrontLines, &Timing::GetVFrontText},
    {&Ui::DetailedResolutionDialog::labelSyncLines, &Timing::GetVSyncText},
    {&Ui::DetailedResolutionDialog::labelBackLines, &Timing::GetVBackText},
    {&Ui::DetailedResolutionDialog::labelBlankLines, &Timing::GetVBlankText},
    {&Ui::DetailedResolutionDialog::labelTotalLines, &Timing::GetVTotalText},
};

// If the total was typed last in Manual and does not fit, it turns red; a back porch that follows
// from it is grey while it fits and pink when it does not.
QString colourStyle(bool valid, bool active)
{
    static const QString white = QColor(Qt::white).name();
    static const QString grey = QColor(Qt::gray).name();
    static const QString red = QColor(Qt::red).name();
    static const QString pink = QColor(255, 128, 128).name();
    const QString &colour = valid ? (active ? white : grey) : (active ? red : pink);
    return QStringLiteral("color: %1").arg(colour);
}

// The EDID file forms by suffix, compared exactly; 0 is what SaveFile refuses.
int formatOfSuffix(const QString &suffix)
{
    static const QHash<QString, int> formats = {
        {QStringLiteral("bin"), 1}, {QStringLiteral("dat"), 2}, {QStringLiteral("inf"), 3},
        {QStringLiteral("txt"), 4}, {QStringLiteral("csv"), 5}, {QStringLiteral("exe"), 6},
    };
    // The match is case sensitive, so "bin" gives 1 while "BIN" gives 0.
    return formats.value(suffix, 0);
}

constexpr int RawBinaryFormat = 1;

} // namespace

DetailedTimingForm::DetailedTimingForm(const char *context, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::DetailedResolutionDialog)
    , timing(0)
    , m_context(context)
{
    // Named before setupUi, which gives a nameless widget the name from the form file. setupUi
    // also connects the on_object_signal slots by name, so renaming a control in the form file
    // disconnects its slot.
    if (objectName().isEmpty())
        setObjectName(QString::fromLatin1(context));
    ui->setupUi(this);
    // The decimals belong to the timing, so they are read only after the snapshot has been
    // restored.
    timing.RestoreSnapshot();
    readDecimals();
    ui->labelName->hide();
    ui->lineEditName->hide();

    // Item index = mode number; the first insert selects Manual through the
    // combo's slot, which draws the default timing.
    ui->comboBoxTiming->clear();
    char name[TextBufferSize];
    // The redraw set off by the first insert runs inside this constructor, where the virtual
    // updateActions is still this class's version. A page's override takes part from the next
    // refresh on.
    for (int mode = 0; DetailedResolutionClass::GetTimingModeName(mode, name, sizeof name); ++mode)
        ui->comboBoxTiming->addItem(QString::fromUtf8(name));
}

DetailedTimingForm::~DetailedTimingForm()
{
    // Frees only the struct of pointers; the controls are children of this widget and go with it.
    delete ui;
}

QString DetailedTimingForm::translated(const char *source) const
{
    // The lookup uses the page's own context, even though the literals are marked under
    // DetailedResolutionDialog. A page with another context needs the same texts under its own
    // name in the catalog.
    return QCoreApplication::translate(m_context.constData(), source);
}

void DetailedTimingForm::critical(const char *source, const char *file, int line, const char *function)
{
    MessageBoxDialog::critical(this, translated(source), file, line, function);
}

// Text and fixed-point values are converted with these counts in both directions. At three
// decimals 59.94 is 59940, so a stale count would shift the value by a power of ten.
void DetailedTimingForm::readDecimals()
{
    vRateDecimals = timing.GetRateDecimals();
    hRateDecimals = timing.GetRateDecimals();
    clockDecimals = timing.GetClockDecimals();
}

// Empty or non-numeric text reaches the setter as 0. The setter's result is not needed here,
// because the redraw shows whatever the timing holds afterwards.
void DetailedTimingForm::setInteger(IntSetter setter, const QString &text)
{
    if (updating)
        return;
    (timing.*setter)(text.toInt(nullptr, 10));
    refresh();
}

// decimals must be the count the field was drawn with, or the number read back differs from the
// one shown.
void DetailedTimingForm::setFixed(FixedSetter setter, const QString &text, int decimals)
{
    if (updating)
        return;
    (timing.*setter)(TextToFixed(text.toUtf8().constData(), decimals));
    refresh();
}

void DetailedTimingForm::on_comboBoxTiming_currentIndexChanged(int index)
{
    if (updating)
        return;
    timing.SetTimingMode(index);
    refresh();
}

// These slots run on each keystroke: typing 1920 sends 1, 19, 192 and 1920 to the timing and
// redraws the form after each.
void DetailedTimingForm::on_lineEditHActive_textChanged(const QString &text) { setInteger(&Timing::SetHActive, text); }
void DetailedTimingForm::on_lineEditVActive_textChanged(const QString &text) { setInteger(&Timing::SetVActive, text); }
void DetailedTimingForm::on_lineEditHFront_textChanged(const QString &text) { setInteger(&Timing::SetHFront, text); }
void DetailedTimingForm::on_lineEditVFront_textChanged(const QString &text) { setInteger(&Timing::SetVFront, text); }
void DetailedTimingForm::on_lineEditHSync_textChanged(const QString &text) { setInteger(&Timing::SetHSync, text); }
void DetailedTimingForm::on_lineEditVSync_textChanged(const QString &text) { setInteger(&Timing::SetVSync, text); }
void DetailedTimingForm::on_lineEditHBack_textChanged(const QString &text) { setInteger(&Timing::SetHBack, text); }
void DetailedTimingForm::on_lineEditVBack_textChanged(const QString &text) { setInteger(&Timing::SetVBack, text); }
void DetailedTimingForm::on_lineEditHBlank_textChanged(const QString &text) { setInteger(&Timing::SetHBlank, text); }
void DetailedTimingForm::on_lineEditVBlank_textChanged(const QString &text) { setInteger(&Timing::SetVBlank, text); }
void DetailedTimingForm::on_lineEditHTotal_textChanged(const QString &text) { setInteger(&Timing::SetHTotal, text); }
void DetailedTimingForm::on_lineEditVTotal_textChanged(const QString &text) { setInteger(&Timing::SetVTotal, text); }

void DetailedTimingForm::on_comboBoxHPolarity_currentIndexChanged(int index)
{
    if (updating)
        return;
    timing.SetHPolarity(index != 0);
    refresh();
}

void DetailedTimingForm::on_comboBoxVPolarity_currentIndexChanged(int index)
{
    if (updating)
        return;
    timing.SetVPolarity(index != 0);
    refresh();
}

// An imported interlaced timing would otherwise stay interlaced for every
// size typed afterwards.
void DetailedTimingForm::on_checkBoxInterlaced_toggled(bool checked)
{
    if (updating)
        return;
    timing.SetInterlaced(checked);
    refresh();
}

void DetailedTimingForm::on_lineEditVRate_textChanged(const QString &text)
{
    setFixed(&Timing::SetVRate, text, vRateDecimals);
}

void DetailedTimingForm::on_lineEditHRate_textChanged(const QString &text)
{
    setFixed(&Timing::SetHRate, text, hRateDecimals);
}

void DetailedTimingForm::on_lineEditPClock_textChanged(const QString &text)
{
    setFixed(&Timing::SetPixelClock, text, clockDecimals);
}

void DetailedTimingForm::on_pushButtonOk_clicked()
{
    submit();
}

void DetailedTimingForm::refresh()
{
    // Raised before the first control changes. Setting a text, an index or a check state emits the
    // same signals as a user edit, and their slots would write half-redrawn values back and call
    // refresh again.
    updating = true;
    // A mode of -1, as a record may carry, leaves the selector without a selection.
    ui->comboBoxTiming->setCurrentIndex(timing.GetTimingMode());
    ui->checkBoxInterlaced->setChecked(timing.GetInterlaced());
    refreshIntegerFields();
    refreshPolarities();
    refreshLineLabels();
    refreshRateFields();
    updateActions(timing.IsEncodable());
    updating = false;
}

void DetailedTimingForm::refreshIntegerFields()
{
    // The field being typed in keeps its text; its colour and state follow.
    for (const IntegerField &field : integerFields) {
        QLineEdit *edit = ui->*field.edit;
        edit->setEnabled(field.enabled(timing));
        edit->setStyleSheet(colourStyle((timing.*field.fits)(), field.active(timing)));
        if (edit->hasFocus())
            continue;
        char text[TextBufferSize];
        if (IntToText((timing.*field.value)(), text, sizeof text))
            edit->setText(QString::fromUtf8(text));
    }
}

void DetailedTimingForm::refreshPolarities()
{
    const bool enabled = isManualOrCalculator(timing);
    const QString style = QStringLiteral("color: %1").arg(QColor(enabled ? Qt::white : Qt::gray).name());
    ui->comboBoxHPolarity->setEnabled(enabled);
    // Index 1 stands for true, matching the slots, which pass index != 0.
    ui->comboBoxHPolarity->setCurrentIndex(timing.GetHPolarity() ? 1 : 0);
    ui->comboBoxHPolarity->setStyleSheet(style);
    ui->comboBoxVPolarity->setEnabled(enabled);
    ui->comboBoxVPolarity->setCurrentIndex(timing.GetVPolarity() ? 1 : 0);
    ui->comboBoxVPolarity->setStyleSheet(style);
}

void DetailedTimingForm::refreshLineLabels()
{
    for (const LineLabel &entry : lineLabels) {
        char text[TextBufferSize];
        // When the timing cannot supply a text, the label keeps its previous one.
        if ((timing.*entry.text)(text, sizeof text))
            (ui->*entry.label)->setText(QString::fromUtf8(text));
    }
}

// The vertical rate can be typed in every mode and looks derived only in Manual, when another rate
// was given last. The pixel clock is editable in Calculator too but keeps the inactive colour
// there. The lengths 15 and 9 are also used when a resolution record is filled; change them
// together so that the stored number stays the displayed one.
void DetailedTimingForm::refreshRateFields()
{
    static const RateField rateFields[] = {
        {&Ui::DetailedResolutionDialog::lineEditVRate, &Timing::GetVRate, &Timing::FitsVRate, always,
         [](const Timing &t) { return !isManual(t) || t.IsRateInput(0); }, 15, &DetailedTimingForm::vRateDecimals},
        {&Ui::DetailedResolutionDialog::lineEditHRate, &Timing::GetHRate, &Timing::FitsHRate, manual,
         [](const Timing &t) { return isManual(t) && t.IsRateInput(1); }, 12, &DetailedTimingForm::hRateDecimals},
        {&Ui::DetailedResolutionDialog::lineEditPClock, &Timing::GetPixelClock, &Timing::FitsPixelClock,
         manualOrCalculator, [](const Timing &t) { return isManual(t) && t.IsRateInput(2); }, 9,
         &DetailedTimingForm::clockDecimals},
    };
    for (const RateField &field : rateFields) {
        QLineEdit *edit = ui->*field.edit;
        edit->setEnabled(field.enabled(timing));
        edit->setStyleSheet(colourStyle((timing.*field.fits)(), field.active(timing)));
        // Rewriting the field in use would move the cursor and replace unfinished input, such as
        // "59." on the way to 59.94.
        if (edit->hasFocus())
            continue;
        char text[TextBufferSize];
        if (FixedToText((timing.*field.value)(), field.maxLength, this->*field.decimals, text, sizeof text))
            edit->setText(QString::fromUtf8(text));
    }
}

void DetailedTimingForm::updateActions(bool encodable)
{
    ui->pushButtonOk->setEnabled(encodable);
    ui->pushButtonExport->setEnabled(encodable);
}

bool DetailedTimingForm::storeFirstTiming()
{
    DetailedResolutionListClass *list = edid.GetDetailedList();
    // An existing first timing is replaced in place, which leaves the later ones in the list; an
    // empty list gets the timing as its first entry.
    const bool stored = list->GetCount() >= 1 ? list->Set(0, timing) : list->Add(timing);
    if (!stored) {
        // Writing the document without the edit would look like success.
        qCWarning(lcTimingEditor) << "The edited timing does not fit the EDID document";
        critical(QT_TRANSLATE_NOOP("DetailedResolutionDialog", "Failed to write file!"), __FILE__, __LINE__,
                 Q_FUNC_INFO);
    }
    return stored;
}

bool DetailedTimingForm::takeFirstTiming()
{
    DetailedResolutionListClass *list = edid.GetDetailedList();
    if (list->GetCount() <= 0 || !list->Get(0, timing))
        return false;
    // The timing was just replaced, so its decimal counts are read before anything is drawn or
    // parsed.
    readDecimals();
    return true;
}

// The timing goes into the document before the save, so a timing the document refuses leaves the
// file on disk untouched.
bool DetailedTimingForm::Export()
{
    if (fileName.isEmpty()) {
        qCWarning(lcTimingEditor) << "File name is empry!";
        return false;
    }
    if (!storeFirstTiming())
        return false;
    char description[TextBufferSize] = {0};
    // A missing description does not stop the save; the file is then written with an empty one.
    if (!timing.GetDescription(description, sizeof description, GetDashText()))
        description[0] = '\0';
    // The form is fixed, whatever suffix the working file has.
    if (!edid.SaveFile(fileName, RawBinaryFormat, description)) {
        critical(QT_TRANSLATE_NOOP("DetailedResolutionDialog", "Failed to write file!"), __FILE__, __LINE__,
                 Q_FUNC_INFO);
        return false;
    }
    return true;
}

void DetailedTimingForm::on_pushButtonImport_clicked()
{
    const QString path = QFileDialog::getOpenFileName(this, translated("Import"), QString(),
                                                      QString::fromUtf8(EDIDClass::LoadFileFilter()));
    if (path.isEmpty())
        return;
    // Only the document changes. fileName stays as it was, so a later Export() still writes to the
    // working file and not to the imported one.
    if (!edid.LoadFile(path, true)) {
        critical(QT_TRANSLATE_NOOP("DetailedResolutionDialog", "Failed to import file!"), __FILE__, __LINE__,
                 Q_FUNC_INFO);
        return;
    }
    // The document keeps the loaded file even without a timing to edit.
    if (!takeFirstTiming())
        return;
    // The fields now show the imported timing as it is stored: the selector
    // must say so, and the next edit must not recompute it in the mode the
    // form had before.
    timing.SetTimingMode(ManualMode);
    timing.TakeSnapshot();
    refresh();
}

void DetailedTimingForm::on_pushButtonExport_clicked()
{
    QString selectedFilter;
    QString path = QFileDialog::getSaveFileName(this, translated("Export"), QString(),
                                                QString::fromUtf8(EDIDClass::SaveFileFilter()), &selectedFilter);
    if (path.isEmpty())
        return;
    // The suffix is completed first because the file form is derived from it below.
    path = FilterSuffix::withSuffix(path, selectedFilter);
    // Reached only after a path was chosen, so a cancelled dialog leaves the document as it was.
    if (!storeFirstTiming())
        return;
    const QFileInfo info(path);
    // For "panel.v2.csv" the suffix is csv, so the form is 5, and the description is "panel.v2".
    // An unknown suffix gives 0 and ends in the error message.
    if (!edid.SaveFile(path, formatOfSuffix(info.suffix()), info.completeBaseName().toUtf8().constData()))
        critical(QT_TRANSLATE_NOOP("DetailedResolutionDialog", "Failed to write file!"), __FILE__, __LINE__,
                 Q_FUNC_INFO);
}
