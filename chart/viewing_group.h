#pragma once

// One node of the S-52 viewing-group tree: a group id, its sub-groups in
// display order and its on/off switch. A tree is a plain value; copies are
// deep.

#include <cstdint>
#include <vector>

class TMapViewingGroup {
public:
    // True when a group is switched off. With -1: this node or any group
    // below it. With this node's own id: any group below it (the node's own
    // switch is not asked). With another id: the answer of the first child
    // subtree that holds a switched-off group under that id; false when the
    // id is not in the subtree.
    bool AnyOff(int32_t groupId) const;

    int32_t id = 0;
    std::vector<TMapViewingGroup> children;
    bool on = true;
};
