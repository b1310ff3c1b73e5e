/*
 * Keeps an unsorted queue of callbacks stamped with a due time and a running number, and at a
 * frame boundary takes out the due ones, sorts them and calls them.
 */
#include "platform/services/service_mailbox.h"

#include <algorithm>
#include <cmath>

namespace platform {

void ServiceMailbox::Post(double delaySeconds, std::function<void()> answer) {
    // Written as a negated comparison so that NaN also becomes 0; an infinite delay would never
    // fall due.
    if (!(delaySeconds >= 0) || !std::isfinite(delaySeconds)) delaySeconds = 0;
    queue.push_back(Entry{now() + delaySeconds, nextSeq++, std::move(answer)});
}

void ServiceMailbox::AfterLateUpdate() {
    // An answer may post further answers: those wait at least for the next frame boundary.
    const double t = now() + 1e-9;
    const std::uint64_t limit = nextSeq;
    dueNow.clear();
    for (std::size_t i = 0; i < queue.size();) {
        if (queue[i].due <= t && queue[i].seq < limit) {
            dueNow.push_back(std::move(queue[i]));
            queue[i] = std::move(queue.back());
            queue.pop_back();
        } else {
            ++i;
        }
    }
    if (dueNow.empty()) return;
    // The removal above shuffles the queue, so equal due times are put back in posting order here.
    std::sort(dueNow.begin(), dueNow.end(),
              [](const Entry& a, const Entry& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    std::vector<Entry> batch;
    batch.swap(dueNow);
    for (auto& e : batch)
        if (e.answer) e.answer();
}

} // namespace platform
