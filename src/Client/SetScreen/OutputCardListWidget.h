#pragma once

#include <QListWidget>

// The usable output ports of the device, filled by the wall configuration
// page, and the source from which a port is dragged onto a physical screen.
class OutputCardListWidget : public QListWidget
{
    Q_OBJECT

public:
    // How a port is drawn (item role FlagRole).
    enum ItemFlag {
        ItemIsNormal = 0,
        ItemIsCurrent = 1, // feeds a screen of the edited group
        ItemIsOther = 2,   // it, or a port of its card, feeds a screen of another group
    };
    Q_ENUM(ItemFlag)

    // The canvas drag payload roles, and the painting flag.
    static constexpr int IndexRole = Qt::UserRole;
    static constexpr int KindRole = Qt::UserRole + 1;
    static constexpr int ExtraRole = Qt::UserRole + 2;
    static constexpr int FlagRole = Qt::UserRole + 3;

    explicit OutputCardListWidget(QWidget *parent = nullptr);
};
