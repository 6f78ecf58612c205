#pragma once

#include <QIcon>
#include <QMenu>

// The menu of the ten split layouts, each a checkable entry whose data is
// the layout id. Its marks show the layout in force, never only the one
// clicked.
class SplitLayoutMenu : public QMenu
{
    Q_OBJECT

public:
    explicit SplitLayoutMenu(QWidget *parent = nullptr);

    // Checks the entry of layout and no other; its icon.
    QIcon markLayout(int layout);
    QAction *action(int layout) const;

signals:
    void layoutChosen(int layout);
};
