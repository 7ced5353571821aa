// Lists of items by owner (a flight's planes, a raid's flights), kept while
// a scope is open: built from one scan of the table on first use, then told
// of each item given a new owner. Items stay ascending; an item that left its
// owner may linger, so readers check the owner.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

template <typename Item, int32_t Owners> class ScopedOwnerLists {
  public:
    void Open() { ++scopes_; }
    void Close() {
        if (--scopes_ == 0) built_ = false;
    }
    bool InScope() const { return scopes_ > 0; }
    // The owner's list, building every list first through scan(add) where
    // needed, add(owner, item) called in ascending item order.
    template <typename Scan> const std::vector<Item>& List(int32_t owner, Scan scan) {
        if (!built_) {
            for (std::vector<Item>& v : lists_)
                v.clear();
            scan([this](int32_t o, Item item) {
                if (o >= 0 && o < Owners) lists_[o].push_back(item);
            });
            built_ = true;
        }
        return lists_[owner];
    }
    // After the item's owner was set; nothing until the lists are built.
    void Note(int32_t owner, Item item) {
        if (!built_ || owner < 0 || owner >= Owners) return;
        std::vector<Item>& v = lists_[owner];
        const auto at = std::lower_bound(v.begin(), v.end(), item);
        if (at == v.end() || *at != item) v.insert(at, item);
    }

  private:
    int32_t scopes_ = 0;
    bool built_ = false;
    std::vector<Item> lists_[Owners];
};
