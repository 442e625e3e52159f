/*
 * Adds and removes receivers by a linear scan comparing addresses, never dereferencing them.
 */
#include "editors/figure/figure_events.h"

#include <algorithm>

void ZpEventReceiverList::Add(ZpEventReceiver* r) {
    if (std::find(receivers_.begin(), receivers_.end(), r) == receivers_.end()) receivers_.push_back(r);
}

void ZpEventReceiverList::Remove(ZpEventReceiver* r) {
    auto it = std::find(receivers_.begin(), receivers_.end(), r);
    // Erasing end() is undefined, so an unregistered receiver must stop here.
    if (it != receivers_.end()) receivers_.erase(it);
}
