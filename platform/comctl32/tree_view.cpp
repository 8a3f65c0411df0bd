// The tree view: items with a text and a parameter under a parent, in order, and a selected item. It
// paints every item a line each, indented by its depth, the selected one highlighted.
#include "control_state.h"
#include "painting.h"

#include <algorithm>
#include <vector>

namespace {

// Stores each tree as a map from handle to node, with ordered lists of handles giving the shape.
// Messages reach the tree through the window procedure, which hands insertion, deletion and
// navigation to helpers and answers the rest itself. An item must stand both in the map and in
// exactly one list, its parent's children or the roots, and the helpers keep the two in step.
// Painting walks the same lists from the roots down.
struct Node {
    std::string text;
    LPARAM param = 0;
    HTREEITEM parent = nullptr;
    std::vector<HTREEITEM> children;
};

// The map owns the nodes; the lists and the selection hold only handles. Since it is a std::map,
// references to a node survive the insertion of others.
struct TreeState {
    std::map<HTREEITEM, Node> nodes;
    std::vector<HTREEITEM> roots;
    HTREEITEM selected = nullptr;
    // The last handle given out, raised by 4 before each use, so the first item is 0x104. It is
    // never set back, even when the tree is emptied, so an old handle does not come to mean a new
    // item.
    ULONG_PTR next = 0x100;
};
using Trees = controls::StateTable<TreeState>;

// A null parent means the top level. Any other must already exist, because operator[] would
// silently add an empty node for an unknown handle.
std::vector<HTREEITEM>& SiblingsOf(TreeState& tree, HTREEITEM parent) {
    return parent ? tree.nodes[parent].children : tree.roots;
}

HTREEITEM Insert(TreeState& tree, const TVINSERTSTRUCTA& insert) {
    // TVI_ROOT and a null parent both become null, the one form nodes store for the top level.
    const HTREEITEM parent = insert.hParent == TVI_ROOT ? nullptr : insert.hParent;
    if (parent && !tree.nodes.count(parent))
        return nullptr;
    const auto item = reinterpret_cast<HTREEITEM>(tree.next += 4);
    Node node;
    node.parent = parent;
    if (insert.item.mask & TVIF_TEXT)
        node.text = insert.item.pszText ? insert.item.pszText : "";
    if (insert.item.mask & TVIF_PARAM)
        node.param = insert.item.lParam;
    tree.nodes[item] = node;
    std::vector<HTREEITEM>& siblings = SiblingsOf(tree, parent);
    // Looks only among the new item's siblings. A handle not found there, TVI_LAST included, leads
    // to appending at the end.
    auto after = std::find(siblings.begin(), siblings.end(), insert.hInsertAfter);
    if (insert.hInsertAfter == TVI_FIRST)
        siblings.insert(siblings.begin(), item);
    else if (after != siblings.end())
        siblings.insert(after + 1, item);
    else
        siblings.push_back(item);
    return item;
}

// Removes the whole subtree, children first, while the node's parent link is still there to find
// its list.
void Delete(TreeState& tree, HTREEITEM item) {
    // Walks a copy, because each nested call erases its item from the real children list.
    for (HTREEITEM child : std::vector<HTREEITEM>(tree.nodes[item].children))
        Delete(tree, child);
    std::erase(SiblingsOf(tree, tree.nodes[item].parent), item);
    // Also covers a selected descendant, since every removed item passes here.
    if (tree.selected == item)
        tree.selected = nullptr;
    tree.nodes.erase(item);
}

HTREEITEM Next(TreeState& tree, UINT code, HTREEITEM item) {
    // The root and the selection can be asked for without an item; the other codes read the item's
    // node, so an unknown handle is turned away first.
    if (code != TVGN_ROOT && code != TVGN_CARET && !tree.nodes.count(item))
        return nullptr;
    switch (code) {
    case TVGN_ROOT:
        return tree.roots.empty() ? nullptr : tree.roots.front();
    case TVGN_CARET:
        return tree.selected;
    case TVGN_CHILD:
        return tree.nodes[item].children.empty() ? nullptr : tree.nodes[item].children.front();
    case TVGN_PARENT:
        return tree.nodes[item].parent;
    case TVGN_NEXT: {
        std::vector<HTREEITEM>& siblings = SiblingsOf(tree, tree.nodes[item].parent);
        // Always finds the item, as each node is in its parent's list, so at + 1 is valid. The
        // last sibling answers null.
        auto at = std::find(siblings.begin(), siblings.end(), item);
        return at + 1 == siblings.end() ? nullptr : *(at + 1);
    }
    }
    return nullptr;
}

constexpr int kIndent = 19;

// The items from the top, each under its parent (all expanded), from its depth's indent.
void PaintItems(HWND hwnd, HDC dc, const TreeState& tree, const std::vector<HTREEITEM>& items, int depth,
                const RECT& inside, int& top, int lineHeight) {
    // top is shared by reference through the recursion, so each item continues below the last
    // descendant of the one before.
    for (HTREEITEM item : items) {
        // Items below the visible area are not drawn, and as top only grows, the outer levels stop
        // as well.
        if (top >= inside.bottom)
            return;
        const Node& node = tree.nodes.at(item);
        // At depth 2 the line starts 2 + 2 * 19 = 40 pixels in.
        const int left = inside.left + 2 + depth * kIndent;
        const bool selected = item == tree.selected;
        RECT text{left, top, inside.right, top + lineHeight};
        if (selected) {
            // DT_CALCRECT keeps the left edge and moves the right one to the end of the text, so
            // the highlight is as wide as the text and not the whole line.
            RECT measured = text;
            HGDIOBJ previous = SelectObject(dc, controls::FontOf(hwnd));
            DrawTextA(dc, node.text.c_str(), -1, &measured, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
            SelectObject(dc, previous);
            controls::Fill(dc, RECT{left, top, measured.right + 4, top + lineHeight}, COLOR_HIGHLIGHT);
        }
        text.left += 2;
        controls::Text(hwnd, dc, node.text, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
                       selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
        top += lineHeight;
        PaintItems(hwnd, dc, tree, node.children, depth + 1, inside, top, lineHeight);
    }
}

void PaintTree(HWND hwnd, HDC dc, const RECT& client) {
    const RECT inside = controls::ClientEdge(hwnd, dc, client);
    controls::Fill(dc, inside, COLOR_WINDOW);
    const TreeState& tree = Trees::Of(hwnd);
    int top = inside.top;
    PaintItems(hwnd, dc, tree, tree.roots, 0, inside, top, controls::LineHeight(hwnd) + 3);
}

} // namespace

namespace controls {

LRESULT CALLBACK TreeViewProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (LRESULT result; CommonMessage(hwnd, message, wParam, lParam, PaintTree, result))
        return result;
    // Invalidating ahead of the change is enough, since painting waits for a later WM_PAINT and
    // then reads the new state.
    if (message == TVM_INSERTITEMA || message == TVM_DELETEITEM || message == TVM_SELECTITEM ||
        message == TVM_SETITEMA)
        InvalidateRect(hwnd, nullptr, TRUE);
    // Handled before the state is fetched below, so nothing touches the tree after it is
    // forgotten.
    if (message == WM_NCDESTROY) {
        Trees::Forget(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    TreeState& tree = Trees::Of(hwnd);
    // A handle only for the messages that pass one in lParam; insertion and the item messages read
    // lParam as a pointer instead.
    const auto item = reinterpret_cast<HTREEITEM>(lParam);
    switch (message) {
    case TVM_INSERTITEMA:
        return reinterpret_cast<LRESULT>(Insert(tree, *reinterpret_cast<const TVINSERTSTRUCTA*>(lParam)));
    case TVM_DELETEITEM:
        // No item or TVI_ROOT empties the whole tree at once, without going through Delete.
        if (item == TVI_ROOT || !item) {
            tree.nodes.clear();
            tree.roots.clear();
            tree.selected = nullptr;
            return TRUE;
        }
        if (!tree.nodes.count(item))
            return FALSE;
        Delete(tree, item);
        return TRUE;
    case TVM_GETCOUNT:
        return static_cast<LRESULT>(tree.nodes.size());
    case TVM_GETNEXTITEM:
        return reinterpret_cast<LRESULT>(Next(tree, static_cast<UINT>(wParam), item));
    case TVM_SELECTITEM:
        // A null item passes and clears the selection; an unknown handle changes nothing.
        if (item && !tree.nodes.count(item))
            return FALSE;
        tree.selected = item;
        return TRUE;
    case TVM_GETITEMA:
    case TVM_SETITEMA: {
        auto* data = reinterpret_cast<TVITEMA*>(lParam);
        auto found = tree.nodes.find(data->hItem);
        if (found == tree.nodes.end())
            return FALSE;
        if (message == TVM_SETITEMA) {
            // Only the fields named in the mask are replaced, and a null text becomes an empty
            // one.
            if (data->mask & TVIF_TEXT)
                found->second.text = data->pszText ? data->pszText : "";
            if (data->mask & TVIF_PARAM)
                found->second.param = data->lParam;
            return TRUE;
        }
        if (data->mask & TVIF_TEXT)
            CopyText(found->second.text, data->pszText, data->cchTextMax);
        if (data->mask & TVIF_PARAM)
            data->lParam = found->second.param;
        return TRUE;
    }
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace controls
