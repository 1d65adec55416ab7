#pragma once

// The S-52 viewing-group tree: a root, the five top groups (display base,
// standard display, other, text, independent mariner selections), folders
// below them and the numbered S-52 groups at the leaves, each with the
// mariner's on/off choice. A tree is a plain value; copies are deep. It has
// no lock: the owner keeps it on one thread or guards it.
//
// Ids: 0 the root of a default tree; 1000..1999 text groups (they make the
// text-display mask); 10000 and above the kernel's groups, passed to the
// kernel unless the id ends in two or more zeros (those only group the tree);
// every other id is a folder only the tree knows. -1 as an argument stands
// for the node the operation is called on.

#include <cstdint>
#include <string>
#include <vector>

namespace win {
class IniFile;
}
namespace chartkernel {
class IViewingGroupFilter;
}

namespace chart {

// A record the tree carries for its groups; nothing in the system fills it.
struct TMapViewGroupElement {
    int32_t value1 = 0;
    std::string text;
    int32_t value2 = 0;
    bool flag = false;
};

class TMapViewingGroup {
public:
    // Searches by id run depth-first, a node before its children. An id not
    // in the subtree gives false from the four tests and switches and
    // changes nothing.

    // On, or (anyDescendant and some descendant on).
    bool IsOn(int32_t groupId, bool anyDescendant) const;
    // Off, and (not allDescendants or every descendant off).
    bool IsOff(int32_t groupId, bool allDescendants) const;
    // Switches the group on (with withDescendants its whole subtree). With
    // withAncestors the ancestors are switched on from the bottom up while
    // their whole subtree is on; the first one that still has a switched-off
    // descendant stops the climb and the result is then false, although the
    // group itself is on.
    bool SwitchOn(int32_t groupId, bool withDescendants, bool withAncestors);
    // Switches the group off (with withDescendants its whole subtree); with
    // withAncestors every ancestor up to this node as well.
    bool SwitchOff(int32_t groupId, bool withDescendants, bool withAncestors);

    // True when a group is switched off. With -1: this node or any group
    // below it. With this node's own id: any group below it (the node's own
    // switch is not asked). With another id: the answer of the first child
    // subtree that holds a switched-off group under that id; false when the
    // id is not in the subtree.
    bool AnyOff(int32_t groupId) const;

    // The states as keys "<id>" = "1"/"0" in a section. Groups that are not
    // user-selectable are skipped with their subtree. Without an open file
    // object the named file is opened (and, for saving, written) here; with
    // one the file name is ignored and the caller writes it. False on any
    // file error; never throws.
    bool LoadFromIni(const std::string& fileName, const std::string& section, win::IniFile* ini = nullptr);
    bool SaveToIni(const std::string& fileName, const std::string& section, win::IniFile* ini = nullptr);

    // Switches every kernel group of the subtree in the filter, in pre-order,
    // each with its own state. Stops at the first failure and returns it;
    // E_INVALIDARG for a null filter, E_UNEXPECTED on an exception.
    int32_t ApplyToPresentation(chartkernel::IViewingGroupFilter* filter) const;

    // The kernel's text-display mask: bit 0 and one bit per switched-on
    // text group. 0 unless called on a root with id 0.
    uint32_t GetTextFlags() const;
    // Adds this text group's subtree to the mask; a switched-on group adds
    // its bit even under a switched-off parent.
    uint32_t CollectTextFlags(uint32_t mask) const;

    // Makes this root (id 0 only; any other node is left alone) the default
    // S-52 tree: every group on, all user-selectable but "Display base".
    void BuildDefaultTree();

    // Gives an empty root (id 0; children none) the standard display: "Display
    // base" and "Standard display" on, "Other" present but off, so the
    // standard display can be chosen when no viewing-group file gave a tree.
    // False when there was something to keep.
    bool FillEmptyStandardTree();

    // Whether a group id is one the kernel knows (passed by ApplyToPresentation).
    static bool IsKernelGroup(int32_t groupId);

    int32_t id = 0;
    std::string name;
    std::string description;
    std::vector<TMapViewGroupElement> elements;
    std::vector<TMapViewingGroup> children;
    bool on = true;
    bool userSelectable = true;

private:
    bool LoadNode(win::IniFile& ini, const std::string& section);
    bool SaveNode(win::IniFile& ini, const std::string& section) const;
    int32_t ApplyNode(chartkernel::IViewingGroupFilter* filter) const;
    bool AnyDescendantOn() const;
    bool AllDescendantsOff() const;
};

}  // namespace chart
