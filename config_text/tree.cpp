// The section/item chain: building, joining, searching, releasing.
#include <vorncfg/config_text.h>

#include "abi/export.h"
#include "config_text/text_copy.h"
#include "base/log.h"

#include <stdlib.h>
#include <string.h>

using vorn::config_text::copy_text;
using vorn::base::kLogDebug;
using vorn::base::kLogDebugToStderr;
using vorn::base::kLogError;
using vorn::base::kLogInfo;
using vorn::base::log_message;

namespace {

// The documented size of a caller's value buffer: clearing stops there even
// when the buffer holds no terminator.
constexpr size_t kValueBuffer = sizeof(Item{}.value);

// A null b stands for the empty text, so a null name or key matches a record whose text is empty.
// Only b is guarded: a must not be null, and the callers pass the array inside a record there.
bool same(const char *a, const char *b)
{
    return strcmp(a, b != nullptr ? b : "") == 0;
}

// Needs a non-null s and a chain without a loop. It walks forward only, so s may be any member of
// the chain.
Section *last_section(Section *s)
{
    while (s->next != nullptr)
        s = s->next;
    return s;
}

} // namespace

// Links the new record behind prev by overwriting prev->next, so prev has to be the tail of its
// chain. The section holds the items themselves, not copies, and freeSectionChain releases them
// with it.
VORN_EXPORT Section *createSection(const char *name, Item *items, Section *prev)
{
    // calloc, so that a caller may release single records with free().
    Section *s = static_cast<Section *>(calloc(1, sizeof(Section)));
    if (s == nullptr) {
        vorn::base::log_message(vorn::base::kLogError, "createSection():: cannot allocate memory\n");
        return nullptr;
    }
    copy_text(s->name, sizeof s->name, name);
    // The caller may hand over any item of the list, but walks such as findItemlist start at
    // s->items and only go forward, so the head is stored. The null test keeps an empty section
    // from logging rewindItem's error.
    s->items = items != nullptr ? rewindItem(items) : nullptr;
    if (prev != nullptr) {
        prev->next = s;
        s->prev = prev;
    }
    return s;
}

// Appends behind prev without walking the list, so prev has to be its last item. Running out of
// memory gives null without a log line, unlike createSection.
VORN_EXPORT Item *createItem(const char *key, const char *value, Item *prev)
{
    Item *item = static_cast<Item *>(calloc(1, sizeof(Item)));
    if (item == nullptr)
        return nullptr;
    copy_text(item->key, sizeof item->key, key);
    copy_text(item->value, sizeof item->value, value);
    if (prev != nullptr) {
        prev->next = item;
        item->prev = prev;
    }
    return item;
}

// Returns 1 when the item was linked and 0 when either argument is null. The record itself is
// linked, not a copy, so the section's chain owns it from here on.
VORN_EXPORT int addItem(Section *sect, Item *item)
{
    if (sect == nullptr) {
        vorn::base::log_message(vorn::base::kLogError, "addItem():: sect isn't allow to NULL\n");
        return 0;
    }
    if (item == nullptr)
        return 0;
    vorn::base::log_message(vorn::base::kLogDebug, "addItem():: add item[%s] to section[%s]\n", item->key, sect->name);
    if (sect->items == nullptr) {
        sect->items = item;
        return 1;
    }
    // Each call walks the whole list, so filling a long section this way costs more with every
    // item. createItem with prev set to the last item avoids the walk.
    Item *last = sect->items;
    while (last->next != nullptr)
        last = last->next;
    last->next = item;
    item->prev = last;
    return 1;
}

// Puts b's chain behind a's and returns the head of the result. Both arguments may point anywhere
// into their chains, since each is rewound first.
VORN_EXPORT Section *mergeSection(Section *a, Section *b)
{
    // A missing chain leaves the other whole; a chain joined to itself would
    // close a loop that every walk then follows for ever.
    if (a == nullptr)
        return rewindSection(b);
    Section *first = rewindSection(a);
    if (b == nullptr)
        return first;
    Section *second = rewindSection(b);
    // Comparing heads also catches two different members of one chain: a on its second section and
    // b on its fifth rewind to the same record.
    if (second == first)
        return first;
    Section *tail = last_section(first);
    tail->next = second;
    second->prev = tail;
    return first;
}

// Releases the whole chain, including sections before sect, so other pointers into it are dead
// afterwards.
VORN_EXPORT void freeSectionChain(Section *sect)
{
    if (sect == nullptr)
        return;
    while (sect->prev != nullptr)
        sect = sect->prev;
    while (sect != nullptr) {
        // Read before the record is freed, as its next field is gone after that. The item loop
        // below does the same with following.
        Section *next = sect->next;
        Item *item = sect->items;
        while (item != nullptr && item->prev != nullptr)
            item = item->prev;
        while (item != nullptr) {
            Item *following = item->next;
            free(item);
            item = following;
        }
        free(sect);
        sect = next;
    }
}

VORN_EXPORT Section *rewindSection(Section *sect)
{
    if (sect == nullptr) {
        vorn::base::log_message(vorn::base::kLogError, "rewindSection():: sect isn't allow to NULL.\n");
        return nullptr;
    }
    while (sect->prev != nullptr)
        sect = sect->prev;
    return sect;
}

VORN_EXPORT Item *rewindItem(Item *item)
{
    if (item == nullptr) {
        vorn::base::log_message(vorn::base::kLogError, "rewindItem():: item isn't allow to NULL.\n");
        return nullptr;
    }
    while (item->prev != nullptr)
        item = item->prev;
    return item;
}

// Tests the given section first and only then the chain from its head. With a name that comes
// twice, the copy passed in therefore wins over an earlier one.
VORN_EXPORT Section *findSection(Section *sect, const char *name)
{
    if (sect == nullptr) {
        vorn::base::log_message(vorn::base::kLogError, "findSection():: sect isn't allow to NULL.\n");
        return nullptr;
    }
    if (same(sect->name, name))
        return sect;
    for (Section *s = rewindSection(sect); s != nullptr; s = s->next) {
        if (vorn::base::log_shown(vorn::base::kLogDebug))
            vorn::base::log_message(vorn::base::kLogDebug, "findSection():: compare section[%s] with [%s]\n", s->name, name);
        if (same(s->name, name))
            return s;
    }
    vorn::base::log_message(vorn::base::kLogError, "findSection():: section[%s] not found.\n", name != nullptr ? name : "");
    return nullptr;
}

// Searches one section, without looking at its neighbours in the chain. When a key comes twice,
// the first copy is returned.
VORN_EXPORT Item *findItemlist(Section *sect, const char *key)
{
    if (sect == nullptr) {
        vorn::base::log_message(vorn::base::kLogError, "findItemlist():: not allow NULL section.\n");
        return nullptr;
    }
    for (Item *item = sect->items; item != nullptr; item = item->next) {
        if (vorn::base::log_shown(vorn::base::kLogDebug))
            vorn::base::log_message(vorn::base::kLogDebug, "findItemlist():: compare item[%s] with [%s]\n", item->key, key);
        if (same(item->key, key))
            return item;
    }
    vorn::base::log_message(vorn::base::kLogError, "findItemlist():: Item[%s] not found.\n", key != nullptr ? key : "");
    return nullptr;
}

// Accepts any item of the list. On a miss out keeps what it held, unlike findValueBySect, which
// clears it first. A key that is found with a null out still returns 0.
VORN_EXPORT int findValueByItemList(Item *items, const char *key, char *out)
{
    for (Item *item = rewindItem(items); item != nullptr; item = item->next) {
        if (same(item->key, key)) {
            if (out == nullptr)
                return 0;
            copy_text(out, sizeof item->value, item->value);
            return 1;
        }
    }
    return 0;
}

VORN_EXPORT int findValueBySect(Section *sect, const char *key, char *out)
{
    if (out == nullptr)
        return 0;
    // Zeroes the bytes before the terminator, so a miss leaves an empty string. The buffer is read
    // here before it is written, so it must hold initialised bytes.
    memset(out, 0, strnlen(out, kValueBuffer));
    Item *item = findItemlist(sect, key);
    if (item == nullptr)
        return 0;
    copy_text(out, sizeof item->value, item->value);
    return 1;
}

VORN_EXPORT int findValue(Section *sect, const char *section, const char *key, char *out)
{
    if (out == nullptr)
        return 0;
    // Cleared here as well, because a missing section returns before findValueBySect gets to clear
    // it.
    memset(out, 0, strnlen(out, kValueBuffer));
    // Rewinding first makes findSection start at the head, so the first section of that name in
    // the chain is taken, whichever member the caller holds.
    Section *found = findSection(rewindSection(sect), section);
    if (found == nullptr) {
        vorn::base::log_message(vorn::base::kLogError, "findValue():: section[%s] not found.\n", section != nullptr ? section : "");
        return 0;
    }
    return findValueBySect(found, key, out);
}

// Prints the chain from its head, whichever section is given. Section names and items go out at
// different log levels, so one may show without the other.
VORN_EXPORT void showAllValue(Section *sect)
{
    if (sect == nullptr) {
        vorn::base::log_message(vorn::base::kLogError, "showAllValue: Section is invalid\n");
        return;
    }
    for (Section *s = rewindSection(sect); s != nullptr; s = s->next) {
        vorn::base::log_message(vorn::base::kLogDebugToStderr, "[%s]\n", s->name);
        for (Item *item = s->items; item != nullptr; item = item->next)
            vorn::base::log_message(vorn::base::kLogInfo, "%s=%s \n", item->key, item->value);
        vorn::base::log_message(vorn::base::kLogDebugToStderr, "\n");
    }
}
