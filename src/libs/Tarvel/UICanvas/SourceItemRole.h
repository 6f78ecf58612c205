#pragma once

#include <Qt>

// Item roles of the item-view drags the canvas takes
// ("application/x-qabstractitemmodeldatalist").
enum SourceItemRole {
    SourceIndexRole = Qt::UserRole,     // int: input, output or scene index
    SourceKindRole = Qt::UserRole + 1,  // QString: "input", "output", "scene", "ipc"
    SourceExtraRole = Qt::UserRole + 2, // input clip, output display name, ipc source
    SourceStateRole = Qt::UserRole + 3, // producers' own painting; not read
};
