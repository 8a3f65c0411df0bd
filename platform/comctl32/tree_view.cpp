// The tree view: items with a text and a parameter under a parent, in order, and a selected item.
#include "control_state.h"

#include <algorithm>
#include <vector>

namespace {

struct Node {
    std::string text;
    LPARAM param = 0;
    HTREEITEM parent = nullptr;
    std::vector<HTREEITEM> children;
};

struct TreeState {
    std::map<HTREEITEM, Node> nodes;
    std::vector<HTREEITEM> roots;
    HTREEITEM selected = nullptr;
    ULONG_PTR next = 0x100;
};
using Trees = controls::StateTable<TreeState>;

std::vector<HTREEITEM>& SiblingsOf(TreeState& tree, HTREEITEM parent) {
    return parent ? tree.nodes[parent].children : tree.roots;
}

HTREEITEM Insert(TreeState& tree, const TVINSERTSTRUCTA& insert) {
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
    auto after = std::find(siblings.begin(), siblings.end(), insert.hInsertAfter);
    if (insert.hInsertAfter == TVI_FIRST)
        siblings.insert(siblings.begin(), item);
    else if (after != siblings.end())
        siblings.insert(after + 1, item);
    else
        siblings.push_back(item);
    return item;
}

void Delete(TreeState& tree, HTREEITEM item) {
    for (HTREEITEM child : std::vector<HTREEITEM>(tree.nodes[item].children))
        Delete(tree, child);
    std::erase(SiblingsOf(tree, tree.nodes[item].parent), item);
    if (tree.selected == item)
        tree.selected = nullptr;
    tree.nodes.erase(item);
}

HTREEITEM Next(TreeState& tree, UINT code, HTREEITEM item) {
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
        auto at = std::find(siblings.begin(), siblings.end(), item);
        return at + 1 == siblings.end() ? nullptr : *(at + 1);
    }
    }
    return nullptr;
}

} // namespace

namespace controls {

LRESULT CALLBACK TreeViewProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) {
        Trees::Forget(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    TreeState& tree = Trees::Of(hwnd);
    const auto item = reinterpret_cast<HTREEITEM>(lParam);
    switch (message) {
    case TVM_INSERTITEMA:
        return reinterpret_cast<LRESULT>(Insert(tree, *reinterpret_cast<const TVINSERTSTRUCTA*>(lParam)));
    case TVM_DELETEITEM:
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
