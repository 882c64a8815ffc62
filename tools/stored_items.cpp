#include "tools/stored_items.h"

#include "tools/accessor_calls.h"
#include "tools/outcome.h"
#include "tools/value_text.h"
#include "tools/value_words.h"
#include "vorncfg/store.h"

#include <string.h>

#include <string>

namespace vorn::tool {

int check_stored_items(const char *what, const StoredItem *items, size_t count, bool force)
{
    std::string problems;
    for (size_t i = 0; i < count; i++) {
        const Accessor *a = find_accessor(items[i].name);
        const store::Param &p = *a->param;
        unsigned idx[2] = {items[i].index, 0};
        Value v;
        memset(&v, 0, sizeof v);
        a->get(idx[0], idx[1], v);
        if (int code = vorn_store_status())
            return fail(kStore, "%s: %s could not be read: %s; nothing sent", what, p.name, store_error_text(code));
        std::string why = items[i].zero_is_none && v.number == 0 ? "" : stored_problem(p, idx, v);
        if (why.empty())
            continue;
        std::string name = p.name;
        if (p.index != store::Index::none)
            name += " " + std::to_string(shown_index(p.index, idx[0]));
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
