#include "chart/viewing_group.h"

bool TMapViewingGroup::AnyOff(int32_t groupId) const
{
    if (groupId == -1 || groupId == id) {
        for (const TMapViewingGroup& child : children) {
            if (child.AnyOff(-1))
                return true;
        }
        return groupId == -1 && !on;
    }
    for (const TMapViewingGroup& child : children) {
        if (child.AnyOff(groupId))
            return true;
    }
    return false;
}
