#include "interrupt.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <vector>

#include <wfdb/wfdb.h>

namespace wfdb {
namespace {

using Hook = int (*)(void);

// Every plug-in registers its own copy of the same hook, and removes it
// when it is unloaded: the latest one still registered is asked.
struct Hooks {
    std::mutex lock;
    std::vector<Hook> list;
};

Hooks &hooks() {
    static Hooks *h = new Hooks;
    return *h;
}

}  // namespace

// Asked under the lock, so that a plug-in being unloaded cannot take its
// hook away in mid-call (a decoder's worker thread may be reading).
bool interrupt_pending() {
    Hooks &h = hooks();
    std::lock_guard<std::mutex> guard(h.lock);
    return !h.list.empty() && h.list.back()() != 0;
}

}  // namespace wfdb

extern "C" void wfdb_add_interrupt_hook(int (*hook)(void)) {
    if (hook == nullptr) return;
    wfdb::Hooks &h = wfdb::hooks();
    std::lock_guard<std::mutex> guard(h.lock);
    h.list.push_back(hook);
}

extern "C" void wfdb_remove_interrupt_hook(int (*hook)(void)) {
    wfdb::Hooks &h = wfdb::hooks();
    std::lock_guard<std::mutex> guard(h.lock);
    auto it = std::find(h.list.rbegin(), h.list.rend(), hook);
    if (it != h.list.rend()) h.list.erase(std::next(it).base());
}
