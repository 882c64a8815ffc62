#include "tools/stored_items.h"

#include "tools/outcome.h"
#include "tools/value_text.h"
#include "vorncfg/store.h"

#include <string.h>

#include <string>

namespace vorn::tool {

int check_stored_items(const char *what, const ring_stp::StartUpItem *items, size_t count, bool force)
{
    std::string problems;
    for (size_t i = 0; i < count; i++) {
        Param p;
        find_param(items[i].name, p);
        Indexes idx{{items[i].port, 0}};
        uint32_t stored = 0;
        int code = vorn_param_get_number(p.handle, idx.at[0], idx.at[1], &stored);
        if (code > 0)
            return fail(kStore, "%s: %s could not be read: %s; nothing sent", what, p.d.name, store_error_text(code));
        std::string why = items[i].zero_is_none && stored == 0 ? "" : stored_problem(p, idx, stored);
        if (why.empty())
            continue;
        std::string name = p.d.name;
        if (p.d.index_count > 0)
            name += " " + std::to_string(idx.at[0]);
        problems += (problems.empty() ? "" : ", ") + name + " " + why;
    }
    if (problems.empty() || force)
        return kOk;
    return fail(kRefused, "%s: stored %s; nothing sent (set them, or --force sends them as stored)", what,
                problems.c_str());
}

int start_up_store_result(const char *what)
{
    int code = vorn_store_status();
    if (code == 0)
        return kOk;
    return fail(kStore, "%s: a stored item could not be read: %s; nothing sent", what, store_error_text(code));
}

} // namespace vorn::tool
