#pragma once

// A matrix emulator (built-in or from a port configuration), the singleton
// logged in to it and the audio routing page, with access to the grid's
// cells by place.

#include "KestraneFixture.h"

#include "AudioControlMatrix/AudioControlMatrix.h"
#include "AudioControlMatrix/InputAudioPortWidget.h"
#include "AudioControlMatrix/OutputAudioPortWidget.h"

#include "DeviceConfigManage.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

struct AudioMatrixSession
{
    KestraneFixture fixture{DeviceModel::Kind::Matrix};
    std::unique_ptr<AudioControlMatrix> page;

    // inputs and outputs: the port numbers; empty keeps the built-in ports.
    bool start(const QList<int> &inputs = {}, const QList<int> &outputs = {})
    {
        return fixture.start() && ((inputs.isEmpty() && outputs.isEmpty()) || configure(inputs, outputs)) && open();
    }

    // The emulator's ports; false (with a warning) for a configuration it refuses.
    bool configure(const QList<int> &inputs, const QList<int> &outputs)
    {
        // The switcher's one group holds every output, at most 16 a row; the
        // places left over stay empty.
        constexpr int MaxColumns = 16;
        const int columns = qBound(1, int(outputs.size()), MaxColumns);
        const int rows = qMax(1, (int(outputs.size()) + columns - 1) / columns);
        QJsonArray groupOutputs;
        for (int i = 0; i < rows * columns; ++i)
            groupOutputs.append(i < outputs.size() ? outputs.at(i) : -1);
        const QJsonObject group{{QStringLiteral("name"), QStringLiteral("Matrix")},
                                {QStringLiteral("rows"), rows},
                                {QStringLiteral("columns"), columns},
                                {QStringLiteral("outputs"), groupOutputs}};
        QJsonObject config{{QStringLiteral("kind"), QStringLiteral("matrix")},
                           {QStringLiteral("inputs"), ports(inputs)},
                           {QStringLiteral("outputs"), ports(outputs)},
                           {QStringLiteral("screenGroups"), QJsonArray{group}}};
        QString error;
        if (fixture.model().loadConfig(config, &error))
            return true;
        qWarning() << "config:" << error;
        return false;
    }

    // Logs the singleton in and shows the page.
    bool open()
    {
        if (!fixture.connectSingleton())
            return false;
        page = std::make_unique<AudioControlMatrix>();
        page->resize(1200, 900);
        return show();
    }

    bool show()
    {
        page->show();
        return QTest::qWaitForWindowExposed(page.get());
    }

    static QJsonArray ports(const QList<int> &numbers)
    {
        QJsonArray list;
        for (int n : numbers)
            list.append(QJsonObject{{QStringLiteral("port"), n}});
        return list;
    }

    QTableWidget *table(const char *name) const { return page->findChild<QTableWidget *>(QLatin1String(name)); }

    QRadioButton *radio(int row, int column) const
    {
        QWidget *cell = table("tableWidgetCenter")->cellWidget(row, column);
        return cell ? cell->findChild<QRadioButton *>() : nullptr;
    }

    // A radio or check box wider than its indicator takes a click there only.
    static void clickIndicator(QAbstractButton *button, QStyle::SubElement element)
    {
        QVERIFY(button);
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect indicator = button->style()->subElementRect(element, &option, button);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, indicator.center());
    }

    void click(int row, int column) const { clickIndicator(radio(row, column), QStyle::SE_RadioButtonIndicator); }
    void clickMute(int column) const { clickIndicator(muteBox(column), QStyle::SE_CheckBoxIndicator); }

    OutputAudioPortWidget *outputCell(int column) const
    {
        return qobject_cast<OutputAudioPortWidget *>(table("tableWidgetTop")->cellWidget(0, column));
    }

    InputAudioPortWidget *inputCell(int row) const
    {
        return qobject_cast<InputAudioPortWidget *>(table("tableWidgetLeft")->cellWidget(row, 0));
    }

    QCheckBox *muteBox(int column) const
    {
        OutputAudioPortWidget *cell = outputCell(column);
        return cell ? cell->findChild<QCheckBox *>(QStringLiteral("checkBoxMute")) : nullptr;
    }

    // The row whose radio is checked in a column, -1 none.
    int checkedRow(int column) const
    {
        for (int row = 0; row < table("tableWidgetCenter")->rowCount(); ++row) {
            if (QRadioButton *r = radio(row, column); r && r->isChecked())
                return row;
        }
        return -1;
    }

    NET_SDK::_CARD_PORT_INFO output(int port) { return fixture.model().outputPort(port); }

    // The requests of one operation the emulator received since the mark.
    QStringList requests(const QString &op, int mark = 0)
    {
        QStringList found;
        const QStringList journal = fixture.emulator().journal().mid(mark);
        for (const QString &line : journal) {
            if (line.section(QLatin1Char(' '), 0, 0) == op)
                found << line;
        }
        return found;
    }
    int mark() { return fixture.emulator().journal().size(); }
};
