/*
 * Routes audio on a grid whose rows are sources and whose columns are outputs, with two separate
 * tables as headers. Row 0 is the separate audio input and column 0 the audio output; the listed
 * ports follow from 1. Radios are made only near the visible part, so the checked row and enabled
 * state of each column live in vectors that makeCell() applies later. Clicks and unmuting both end
 * in route(), and the refresh methods write the device's state back without sending anything.
 * buildTable() must run before them, as it fills the port maps they use.
 */
#include "AudioControlMatrix/AudioControlMatrix.h"

#include "Common/AfterShow.h"

#include "ui_AudioControlMatrix.h"

#include "AudioControl/AudioSource.h"
#include "AudioControlMatrix/InputAudioPortWidget.h"
#include "AudioControlMatrix/OutputAudioPortWidget.h"
#include "Log/ClientLogging.h"
#include "MessageBox/MessageBoxDialog.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QScrollBar>

namespace {
constexpr int CellWidth = 80;
constexpr int CellHeight = 40;
// Room for the grid's frame and its horizontal scroll bar.
constexpr int GridExtraHeight = 61;

// Each radio carries its grid position under these keys, and buttonClicked() reads it back from
// there.
const char *const RowProperty = "row";
const char *const ColumnProperty = "col";
} // namespace

AudioControlMatrix::AudioControlMatrix(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::AudioControlMatrix>())
{
    m_ui->setupUi(this);
    // Each header scrolls along one axis only, together with the grid, so its bar for the other
    // axis is disabled.
    m_ui->tableWidgetTop->verticalScrollBar()->setEnabled(false);
    m_ui->tableWidgetLeft->horizontalScrollBar()->setEnabled(false);
    m_ui->tableWidgetCenter->verticalScrollBar()->installEventFilter(this);
    m_ui->tableWidgetCenter->horizontalScrollBar()->installEventFilter(this);
    m_ui->tableWidgetCenter->viewport()->installEventFilter(this);
    initConnect();
}

AudioControlMatrix::~AudioControlMatrix() = default;

void AudioControlMatrix::initConnect()
{
    QScrollBar *leftBar = m_ui->tableWidgetLeft->verticalScrollBar();
    QScrollBar *topBar = m_ui->tableWidgetTop->horizontalScrollBar();
    QScrollBar *rows = m_ui->tableWidgetCenter->verticalScrollBar();
    QScrollBar *columns = m_ui->tableWidgetCenter->horizontalScrollBar();
    // The links run both ways without looping, since a scroll bar emits valueChanged only when its
    // value really changes.
    connect(leftBar, &QScrollBar::valueChanged, rows, &QScrollBar::setValue);
    connect(rows, &QScrollBar::valueChanged, leftBar, &QScrollBar::setValue);
    connect(topBar, &QScrollBar::valueChanged, columns, &QScrollBar::setValue);
    connect(columns, &QScrollBar::valueChanged, topBar, &QScrollBar::setValue);
    connect(rows, &QScrollBar::valueChanged, this, &AudioControlMatrix::makeCellsInView);
    connect(columns, &QScrollBar::valueChanged, this, &AudioControlMatrix::makeCellsInView);

    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    connect(device, &DeviceConfigManage::presetLoaded, this, &AudioControlMatrix::refreshMatrixStatus);
    connect(device, &DeviceConfigManage::syncSwitchVideo, this, &AudioControlMatrix::refreshMatrixStatus);
    // A plan that stops sends no preset: the output columns follow the state itself.
    connect(device, &DeviceConfigManage::pollingStatus, this, &AudioControlMatrix::refreshMatrixStatus);
    // refreshAudioOut() has no visibility check of its own, unlike refreshMatrixStatus(), so it is
    // made here.
    connect(device, &DeviceConfigManage::syncAudioOut, this, [this] {
        if (isVisible())
            refreshAudioOut();
    });
}

bool AudioControlMatrix::eventFilter(QObject *watched, QEvent *event)
{
    // The header tables get a placeholder bar exactly while the grid shows
    // one, so they stay as wide and high as the grid's viewport.
    const QEvent::Type type = event->type();
    if (watched == m_ui->tableWidgetCenter->viewport()) {
        // A larger viewport can uncover cells that have no radio yet, without any scroll bar
        // moving.
        if (type == QEvent::Resize || type == QEvent::Show)
            makeCellsInView();
        return QWidget::eventFilter(watched, event);
    }
    if (type == QEvent::Show || type == QEvent::Hide) {
        const Qt::ScrollBarPolicy policy = type == QEvent::Show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
        if (watched == m_ui->tableWidgetCenter->verticalScrollBar())
            m_ui->tableWidgetTop->setVerticalScrollBarPolicy(policy);
        else if (watched == m_ui->tableWidgetCenter->horizontalScrollBar())
            m_ui->tableWidgetLeft->setHorizontalScrollBarPolicy(policy);
    }
    return QWidget::eventFilter(watched, event);
}

void AudioControlMatrix::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    AfterShow::queue(this, [this] {
        // The table comes first: both refreshes need its header cells, groups and port maps.
        buildTable();
        refreshAudioOut();
        refreshMatrixStatus();
    });
}

void AudioControlMatrix::buildTable()
{
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    const PortList inputs = device->getInputCardPortList(false);
    const PortList outputs = device->getOutputCardPortList(true);
    // Radios know only their row and column, not a port. With unchanged counts the grid can stay,
    // and new headers and port maps are enough even if the ports themselves differ.
    if (int(inputs.size()) == m_inputCount && int(outputs.size()) == m_outputCount) {
        renewHeaders(inputs, outputs);
        refreshAudioOut();
        return;
    }
    const int n = int(inputs.size());
    const int m = int(outputs.size());
    m_inputCount = n;
    m_outputCount = m;
    // A button group does not own its radios; they are deleted with the cell widgets when the rows
    // are removed below.
    qDeleteAll(m_groups);
    m_groups.clear();

    // Removing the rows and columns deletes the cell widgets of the last build.
    QTableWidget *center = m_ui->tableWidgetCenter;
    center->clear();
    center->setRowCount(0);
    center->setColumnCount(0);
    // The extra row and column are the separate audio input and the audio output, so 4 inputs and
    // 8 outputs give 5 rows and 9 columns.
    center->setRowCount(n + 1);
    center->setColumnCount(m + 1);
    // With 4 inputs and 8 outputs the limit is 800 by 221 pixels. The left and top headers take
    // over the same height and width.
    center->setMaximumSize((m + 2) * CellWidth, n * CellHeight + GridExtraHeight);

    QTableWidget *left = m_ui->tableWidgetLeft;
    left->clear();
    left->setRowCount(0);
    left->setRowCount(n + 1);
    left->setColumnCount(1);
    left->setMaximumHeight(center->maximumHeight());
    for (int row = 0; row <= n; ++row) {
        auto *cell = new InputAudioPortWidget;
        left->setCellWidget(row, 0, cell);
    }
    // The port given to this cell does not choose a source: route() sends AudioSource::AudioInput
    // for row 0 whatever the cell holds.
    inputCell(0)->setPort(n);
    inputCell(0)->setText(tr("AudioIn"));

    QTableWidget *top = m_ui->tableWidgetTop;
    top->clear();
    top->setColumnCount(0);
    top->setRowCount(1);
    top->setColumnCount(m + 1);
    top->setMaximumWidth(center->maximumWidth());
    for (int column = 0; column <= m; ++column) {
        auto *cell = new OutputAudioPortWidget;
        top->setCellWidget(0, column, cell);
        connect(cell, &OutputAudioPortWidget::muteRefused, this, &AudioControlMatrix::reread);
        connect(cell, &OutputAudioPortWidget::busy, this, &AudioControlMatrix::setDisabled);
        // Column 0 acts on the audio output and the others on the matrix, so their mute changes go
        // to different slots.
        if (column == 0)
            connect(cell, &OutputAudioPortWidget::AudioOutChange, this, &AudioControlMatrix::AudioOutChange);
        else
            connect(cell, &OutputAudioPortWidget::AudioMatrixChange, this, &AudioControlMatrix::AudioMatrixChange);
    }
    outputCell(0)->setAudioOutput(true);
    outputCell(0)->setPort(m);
    outputCell(0)->setText(tr("AudioOut"));

    // These vectors cover the whole grid, including cells without a radio. A checked row of -1
    // means that the column has no source selected.
    m_checkedRow = QVector<int>(m + 1, -1);
    m_columnEnabled = QVector<bool>(m + 1, true);
    m_made = QVector<bool>((n + 1) * (m + 1), false);
    m_radioCount = 0;
    for (int column = 0; column <= m; ++column) {
        // One exclusive group per column gives an output a single source, while one source may be
        // checked in several columns.
        auto *group = new QButtonGroup(this);
        group->setExclusive(true);
        m_groups.insert(column, group);
        connect(group, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
                &AudioControlMatrix::buttonClicked);
    }
    renewHeaders(inputs, outputs);
    // This comes last because makeCell() uses the groups and vectors prepared above.
    makeCellsInView();
}

int AudioControlMatrix::radioCount() const
{
    return m_radioCount;
}

void AudioControlMatrix::makeCell(int row, int column)
{
    const int rows = m_inputCount + 1;
    // Cells are numbered column by column: with 4 inputs there are 5 rows, so row 2 of column 3
    // has index 17.
    const int index = column * rows + row;
    // The default of true makes an index outside the vector count as already made, so it is
    // skipped.
    if (row < 0 || column < 0 || row >= rows || column > m_outputCount || m_made.value(index, true))
        return;
    m_made[index] = true;
    auto *radio = new QRadioButton;
    radio->setProperty(RowProperty, row);
    radio->setProperty(ColumnProperty, column);
    radio->setProperty("type", QStringLiteral("switch"));
    // The column's state may have been set while this cell had no radio, so it is taken over from
    // the vectors here.
    radio->setChecked(m_checkedRow.value(column, -1) == row);
    radio->setEnabled(m_columnEnabled.value(column, true));
    // The row serves as the button's id, which lets checkRow() find the radio by row. The group
    // alone makes the radios exclusive, since each one sits in a cell widget of its own.
    m_groups.value(column)->addButton(radio, row);
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(radio, 1);
    layout->addStretch();
    m_ui->tableWidgetCenter->setCellWidget(row, column, cell);
    ++m_radioCount;
}

void AudioControlMatrix::makeCellsInView()
{
    QTableWidget *center = m_ui->tableWidgetCenter;
    if (m_inputCount < 0 || m_outputCount < 0 || center->rowCount() == 0 || center->columnCount() == 0)
        return;
    // A screen of cells beyond each edge, so that scrolling shows cells
    // already made.
    const QRect view = center->viewport()->rect();
    // rowAt() and columnAt() return -1 where the viewport reaches past the cells; a missing last
    // row or column is then read as the end of the grid.
    const int rowFirst = center->rowAt(view.top());
    const int rowLast = center->rowAt(view.bottom());
    const int columnFirst = center->columnAt(view.left());
    const int columnLast = center->columnAt(view.right());
    const int rowsShown = qMax(1, (rowLast < 0 ? center->rowCount() : rowLast) - qMax(0, rowFirst) + 1);
    const int columnsShown = qMax(1, (columnLast < 0 ? center->columnCount() : columnLast) - qMax(0, columnFirst) + 1);
    // With rows 10 to 19 of 100 in view, 10 rows are shown and rows 0 to 29 are made. Columns work
    // the same way.
    const int top = qMax(0, qMax(0, rowFirst) - rowsShown);
    const int bottom = qMin(center->rowCount() - 1, (rowLast < 0 ? center->rowCount() - 1 : rowLast) + rowsShown);
    const int left = qMax(0, qMax(0, columnFirst) - columnsShown);
    const int right = qMin(center->columnCount() - 1,
                           (columnLast < 0 ? center->columnCount() - 1 : columnLast) + columnsShown);
    for (int column = left; column <= right; ++column) {
        for (int row = top; row <= bottom; ++row)
            makeCell(row, column);
    }
}

void AudioControlMatrix::renewHeaders(const PortList &inputs, const PortList &outputs)
{
    m_rowOfInput.clear();
    // Counting starts at 1 because row 0 is not a listed port. Inputs with the ports 0, 2 and 5
    // get the rows 1, 2 and 3, and the map leads from port 5 back to row 3.
    int row = 1;
    for (NET_SDK::_CARD_PORT_INFO port : inputs) {
        if (InputAudioPortWidget *cell = inputCell(row)) {
            cell->setPort(port.portIndex);
            cell->setText(port.displayName());
        }
        m_rowOfInput.insert(port.portIndex, row++);
    }
    m_columnOfOutput.clear();
    int column = 1;
    for (NET_SDK::_CARD_PORT_INFO port : outputs) {
        if (OutputAudioPortWidget *cell = outputCell(column)) {
            cell->setPort(port.portIndex);
            cell->setText(port.displayName());
        }
        m_columnOfOutput.insert(port.portIndex, column++);
    }
}

InputAudioPortWidget *AudioControlMatrix::inputCell(int row) const
{
    return qobject_cast<InputAudioPortWidget *>(m_ui->tableWidgetLeft->cellWidget(row, 0));
}

OutputAudioPortWidget *AudioControlMatrix::outputCell(int column) const
{
    return qobject_cast<OutputAudioPortWidget *>(m_ui->tableWidgetTop->cellWidget(0, column));
}

int AudioControlMatrix::columnOf(const OutputAudioPortWidget *cell) const
{
    for (int column = 0; column < m_ui->tableWidgetTop->columnCount(); ++column) {
        if (outputCell(column) == cell)
            return column;
    }
    return -1;
}

void AudioControlMatrix::clearColumn(int column)
{
    // The record is cleared even when the column's checked radio has not been made, or makeCell()
    // would later check it again.
    if (column >= 0 && column < m_checkedRow.size())
        m_checkedRow[column] = -1;
    QButtonGroup *group = m_groups.value(column);
    QAbstractButton *checked = group ? group->checkedButton() : nullptr;
    if (!checked)
        return;
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for this one change.
    group->setExclusive(false);
    checked->setChecked(false);
    group->setExclusive(true);
}

void AudioControlMatrix::checkRow(int column, int row)
{
    // The row is recorded whether or not its radio exists yet. A row of -1, from a port missing in
    // the maps, changes nothing, so a column cleared beforehand stays empty.
    if (row >= 0 && row <= m_inputCount && column >= 0 && column < m_checkedRow.size())
        m_checkedRow[column] = row;
    QButtonGroup *group = m_groups.value(column);
    if (QAbstractButton *radio = group && row >= 0 ? group->button(row) : nullptr)
        radio->setChecked(true);
}

void AudioControlMatrix::clickAudioInput(int column)
{
    if (!m_groups.value(column) || m_inputCount < 0)
        return;
    // setChecked() raises no buttonClicked, so selecting row 0 from code has to call route()
    // itself.
    checkRow(column, 0);
    qCDebug(lcClient) << "audio grid click: row" << 0 << "column" << column << "checked" << true;
    route(0, column);
}

void AudioControlMatrix::buttonClicked(QAbstractButton *button)
{
    const int row = button->property(RowProperty).toInt();
    const int column = button->property(ColumnProperty).toInt();
    qCDebug(lcClient) << "audio grid click: row" << row << "column" << column << "checked" << button->isChecked();
    // Recorded before the device is asked; if it refuses, reread() replaces the value with the
    // device's state.
    if (button->isChecked() && column >= 0 && column < m_checkedRow.size())
        m_checkedRow[column] = row;
    route(row, column);
}

void AudioControlMatrix::route(int row, int column)
{
    InputAudioPortWidget *source = inputCell(row);
    OutputAudioPortWidget *destination = outputCell(column);
    if (!source || !destination)
        return;
    const int input = row == 0 ? AudioSource::AudioInput : source->port();
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    // The call waits in an event loop: no click may start a second one meanwhile.
    setEnabled(false);
    // Row 3 in column 0 makes that row's input the source of the audio output. The same row in
    // column 2 switches only the audio of that column's output port.
    const bool sent = column == 0
        ? device->setAudioOut(input, true)
        : device->switchVideo(input, destination->port(), NET_SDK::MATRIX_SWITCH_AUDIO);
    setEnabled(true);
    if (!sent) {
        MessageBoxDialog::critical(nullptr, tr("操作失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        // The clicked radio is already checked at this point, so a refusal must restore the
        // selection from the device.
        reread();
        return;
    }
    destination->setMute(false);
}

void AudioControlMatrix::AudioOutChange()
{
    auto *cell = qobject_cast<OutputAudioPortWidget *>(sender());
    if (!cell || columnOf(cell) != 0)
        return;
    // Muting leaves the column without a selection. Unmuting does not bring back the earlier
    // source but selects and routes the separate audio input.
    clearColumn(0);
    if (!cell->isMute())
        clickAudioInput(0);
}

void AudioControlMatrix::AudioMatrixChange()
{
    auto *cell = qobject_cast<OutputAudioPortWidget *>(sender());
    const int column = cell ? columnOf(cell) : -1;
    // This turns away both -1, for a sender that is not in the header, and column 0, which
    // AudioOutChange() handles.
    if (column < 1)
        return;
    clearColumn(column);
    if (!cell->isMute())
        clickAudioInput(column);
}

void AudioControlMatrix::reread()
{
    refreshAudioOut();
    refreshMatrixStatus();
}

void AudioControlMatrix::refreshAudioOut()
{
    OutputAudioPortWidget *cell = outputCell(0);
    if (!cell)
        return;
    const int source = DeviceConfigManage::getInstance()->getAudioOut();
    cell->setMute(source == AudioSource::None);
    clearColumn(0);
    if (source == AudioSource::None)
        return;
    // The separate audio input is mapped to row 0 by hand, because m_rowOfInput holds only the
    // listed inputs from row 1 on.
    checkRow(0, source == AudioSource::AudioInput ? 0 : m_rowOfInput.value(source, -1));
}

void AudioControlMatrix::refreshMatrixStatus()
{
    // Nothing is lost by skipping a hidden page, as showEvent() queues this refresh again.
    if (!isVisible())
        return;
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    // While a scene poll runs, the output columns show its changes but take no clicks. Column 0 is
    // not touched here and stays usable.
    const bool polling = device->isPollingScene();
    for (const NET_SDK::_CARD_PORT_INFO &port : device->getOutputCardPortList(false)) {
        // An output the grid has no column for (the list changed while shown).
        const int column = m_columnOfOutput.value(port.portIndex, -1);
        OutputAudioPortWidget *cell = column >= 1 ? outputCell(column) : nullptr;
        if (!cell)
            continue;
        cell->setMute(port.audioMuted != 0);
        cell->setEnabled(!polling);
        QButtonGroup *group = m_groups.value(column);
        if (!group)
            continue;
        clearColumn(column);
        // The separate audio input takes precedence over audioSource; with neither set, the column
        // stays empty.
        if (port.audioInSelected != 0)
            checkRow(column, 0);
        else if (port.audioSource >= 0)
            checkRow(column, m_rowOfInput.value(port.audioSource, -1));
        // The vector serves radios made later, while the loop below updates those that already
        // exist.
        if (column < m_columnEnabled.size())
            m_columnEnabled[column] = !polling;
        for (QAbstractButton *radio : group->buttons())
            radio->setEnabled(!polling);
    }
}
