#pragma once

// The 16 x 16 pictures of the manual update window's trees, drawn rather
// than loaded: the history tree's datasets, objects by geometry and updates
// by kind, and the object-type tree's groups and classes.

#include <QIcon>

namespace manualupdate::ui {

// The picture of a history node's image index (kImage... of the manager);
// an empty icon for an index without one.
QIcon HistoryIcon(int image);
// The picture of an object-type node: a class (kind 2) or a group.
QIcon ObjectTypeIcon(int kind);

}  // namespace manualupdate::ui
