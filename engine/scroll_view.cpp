#include "engine/scroll_view.h"

#include <cstddef>
#include <vector>

ScrollView* gViewList = nullptr;

void LayoutScrollView(ScrollView* view) {
    if (!view || !view->items) return;
    view->contentWidth = view->contentHeight = 0;
    struct Step {
        int32_t item, indent;
    };
    std::vector<Step> stack;
    int32_t y = 0;
    // Depth first with an explicit stack: siblings after the subtree of each item.
    auto pushSiblings = [&](int32_t first, int32_t indent) {
        std::vector<int32_t> chain;
        for (int32_t i = first; i >= 0 && i < view->itemCount && chain.size() <= size_t(view->itemCount);
             i = view->items[i].nextSibling)
            chain.push_back(i);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) stack.push_back({*it, indent});
    };
    pushSiblings(view->firstRoot, 0);
    size_t guard = 0;
    while (!stack.empty() && guard++ <= size_t(view->itemCount) * 2 + 1) {
        Step s = stack.back();
        stack.pop_back();
        ViewItem& it = view->items[s.item];
        if (it.x == -999) continue;
        it.x = s.indent;
        it.y = y;
        y = it.y + it.height + 5;
        if (it.x + it.width > view->contentWidth) view->contentWidth = it.x + it.width;
        if (it.y + it.height > view->contentHeight) view->contentHeight = it.y + it.height;
        if (it.open && it.firstChild >= 0) pushSiblings(it.firstChild, s.indent + 20);
    }
}

int32_t ScrollViewInput() {
    // Views would hit-test their bars and expanders here; the chain is empty
    // in the running system.
    return -1;
}

void FlushScrollViews() {}
