#pragma once

#include "DeviceConfigManage.h"

#include <QHash>
#include <QMap>
#include <QVector>
#include <QWidget>

#include <memory>
#include <set>

class InputAudioPortWidget;
class OutputAudioPortWidget;
class QAbstractButton;
class QButtonGroup;

namespace Ui {
class AudioControlMatrix;
}

// The audio tab of a matrix switcher: a grid of radios, one row per audio
// source (the audio input, then the inputs) and one column per destination
// (the audio output, then the outputs), each column with its Mute box.
// Rows and columns follow the port lists' order and every header carries its
// port, so a sparse configuration lines up. Every change goes to the device at
// once; a refusal is shown and the page re-reads what the device has.
class AudioControlMatrix : public QWidget
{
    Q_OBJECT

public:
    explicit AudioControlMatrix(QWidget *parent = nullptr);
    ~AudioControlMatrix() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Radios made so far: only the cells that have been in view get theirs.
    int radioCount() const;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void AudioOutChange();
    void AudioMatrixChange();
    void buttonClicked(QAbstractButton *button);
    void refreshMatrixStatus();

private:
    using PortList = std::set<NET_SDK::_CARD_PORT_INFO>;

    void initConnect();
    // Rebuilds the grid only when a port count changed; the header names and
    // ports are renewed at every show.
    void buildTable();
    void refreshAudioOut();
    void renewHeaders(const PortList &inputs, const PortList &outputs);
    // After a refused call: the grid shows the device's state again.
    void reread();

    InputAudioPortWidget *inputCell(int row) const;
    OutputAudioPortWidget *outputCell(int column) const;
    int columnOf(const OutputAudioPortWidget *cell) const;
    // Unchecks the column's radio (an exclusive group keeps one checked).
    void clearColumn(int column);
    void checkRow(int column, int row);
    // Checks the audio input's row of the column and handles it as a click.
    void clickAudioInput(int column);
    // Sends the route of a cell the operator chose (or the page, for the
    // audio input), as a click on its radio.
    void route(int row, int column);
    // Gives every cell in view (and a margin around it) its radio, in the
    // state the column holds: a large grid is not made all at once.
    void makeCellsInView();
    void makeCell(int row, int column);

    std::unique_ptr<Ui::AudioControlMatrix> m_ui;
    QMap<int, QButtonGroup *> m_groups;
    int m_inputCount = -1;
    int m_outputCount = -1;
    // Port number to its place in the grid, as the headers carry them.
    QHash<int, int> m_rowOfInput;
    QHash<int, int> m_columnOfOutput;
    // Per column: the row checked (-1 none) and whether its radios take clicks;
    // cells made later start from these.
    QVector<int> m_checkedRow;
    QVector<bool> m_columnEnabled;
    QVector<bool> m_made;
    int m_radioCount = 0;
};
