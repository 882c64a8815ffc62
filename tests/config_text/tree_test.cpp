// The section/item chain: building, joining, searching, releasing, and the
// messages of each failure.
#include "tests/config_text/chain_text.h"
#include "tests/support/capture.h"
#include "tests/support/unit.h"

#include <vorncfg/config_text.h>

#include <gtest/gtest.h>

#include <functional>
#include <string.h>
#include <string>

using namespace vorn::test;

namespace {

// [A] x=1 y=2, [B] (empty), [A] x=3
Section *sample()
{
    Item *x = createItem("x", "1", nullptr);
    createItem("y", "2", x);
    Section *a = createSection("A", x, nullptr);
    Section *b = createSection("B", nullptr, a);
    // The handle returned is the last section, not the first. The tests count on it: chain->prev
    // is [B], and the two sections named A hold different values for x, which shows where a search
    // began.
    return createSection("A", createItem("x", "3", nullptr), b);
}

TEST(Tree, builds_a_doubly_linked_chain)
{
    Section *chain = sample();
    EXPECT_EQ(chain_text(chain), "[A]{x=1|y=2|}[B]{}[A]{x=3|}");
    Section *b = chain->prev;
    // The first item goes into a section that has none, the second behind an existing one, so both
    // ways of adding are covered.
    EXPECT_EQ(addItem(b, createItem("k", nullptr, nullptr)), 1);
    EXPECT_EQ(addItem(b, createItem("m", "v", nullptr)), 1);
    EXPECT_EQ(chain_text(chain), "[A]{x=1|y=2|}[B]{k=|m=v|}[A]{x=3|}");
    // The release is handed the middle section here, and an end of the chain in other tests.
    freeSectionChain(b);
}

TEST(Tree, section_takes_the_first_item_of_the_chain_it_is_given)
{
    Item *x = createItem("x", "1", nullptr);
    Item *y = createItem("y", "2", x);
    Section *s = createSection("S", y, nullptr);
    // The section was given y, the second item, yet has to point at x; otherwise x would be
    // missing from searches and saved files.
    EXPECT_EQ(s->items, x);
    freeSectionChain(s);
}

TEST(Tree, over_long_texts_are_cut_to_their_fields)
{
    // All three texts are longer than what is kept: 63 of 100 characters for name and key, 127 of
    // 300 for the value.
    std::string name(100, 'n'), key(100, 'k'), value(300, 'v');
    Item *item = createItem(key.c_str(), value.c_str(), nullptr);
    Section *s = createSection(name.c_str(), item, nullptr);
    EXPECT_EQ(std::string(s->name), name.substr(0, 63));
    EXPECT_EQ(std::string(item->key), key.substr(0, 63));
    EXPECT_EQ(std::string(item->value), value.substr(0, 127));
    freeSectionChain(s);
}

TEST(Tree, merge_joins_chains_and_rewinds_from_anywhere)
{
    Section *a = createSection("A1", nullptr, nullptr);
    createSection("A2", nullptr, a);
    Section *b1 = createSection("B1", nullptr, nullptr);
    Section *b2 = createSection("B2", nullptr, b1);
    // Neither argument is the first section of its chain. The join still puts all of B behind all
    // of A and returns the first section of the result.
    EXPECT_EQ(mergeSection(a->next, b2), a);
    EXPECT_EQ(rewindSection(b2), a);
    EXPECT_EQ(chain_text(a), "[A1]{}[A2]{}[B1]{}[B2]{}");
    // Joining a chain to itself would make a loop; it is left as it is.
    EXPECT_EQ(mergeSection(b2, a), a);
    EXPECT_EQ(chain_text(a), "[A1]{}[A2]{}[B1]{}[B2]{}");
    // With a null first chain the other one is returned, rewound: b1 is by now the third section,
    // so the answer is a.
    EXPECT_EQ(mergeSection(nullptr, b1), a);
    freeSectionChain(b1);
}

TEST(Tree, searches_return_the_first_match_unless_handed_it)
{
    Section *chain = sample();
    // first is the [A] with x=1 and chain the [A] with x=3, so each result below tells which of
    // the two was found.
    Section *first = rewindSection(chain);
    EXPECT_EQ(findSection(chain, "A"), chain) << "the handle itself carries the name";
    // Handed [B], whose name does not match, the search returns the first [A] and not the one that
    // follows [B].
    EXPECT_EQ(findSection(first->next, "A"), first);
    EXPECT_EQ(findItemlist(first, "y"), first->items->next);

    // Filled with a longer text so that a value copied without its ending zero would show as
    // "1eftover text".
    char out[128] = "leftover text";
    EXPECT_EQ(findValue(chain, "A", "x", out), 1);
    EXPECT_STREQ(out, "1") << "findValue starts from the first section";
    // This search stays within the section it is given, hence 3, where findValue gave 1 for the
    // same handle.
    EXPECT_EQ(findValueBySect(chain, "x", out), 1);
    EXPECT_STREQ(out, "3");
    strcpy(out, "leftover");
    EXPECT_EQ(findValueByItemList(first->items->next, "x", out), 1);
    EXPECT_STREQ(out, "1") << "the item chain is rewound";
    strcpy(out, "leftover");
    // A miss in findValueByItemList leaves the buffer as it was, unlike the two searches in the
    // next test, which empty it. Callers cannot rely on one behaviour for all three.
    EXPECT_EQ(findValueByItemList(first->items, "nope", out), 0);
    EXPECT_STREQ(out, "leftover");
    freeSectionChain(chain);
}

TEST(Tree, misses_are_logged_and_clear_the_output)
{
    Section *chain = sample();
    char out[128] = "leftover";
    std::string err = stderr_of([&] { EXPECT_EQ(findValueBySect(chain, "z", out), 0); });
    EXPECT_STREQ(out, "");
    EXPECT_EQ(err, "error: findItemlist():: Item[z] not found.\n");

    strcpy(out, "leftover");
    err = stderr_of([&] { EXPECT_EQ(findValue(chain, "C", "x", out), 0); });
    EXPECT_STREQ(out, "");
    // Two messages for one miss: findSection logs its own, then findValue adds another.
    EXPECT_EQ(err, "error: findSection():: section[C] not found.\n"
                   "error: findValue():: section[C] not found.\n");
    freeSectionChain(chain);
}

// The fault seen: an unterminated 128-byte buffer was cleared by strlen, past
// its end. Only the documented 128 characters are ever cleared.
TEST(Tree, clearing_stops_at_the_buffers_128_characters)
{
    Section *chain = sample();
    for (int call = 0; call < 2; call++) {
        SCOPED_TRACE(call == 0 ? "findValueBySect" : "findValue");
        // Two char arrays in one struct lie directly behind each other, so a write past out lands
        // in beyond, where it can be seen without leaving the object.
        struct {
            char out[128];
            char beyond[32];
        } buffer;
        // Leaves out without an ending zero. The only zero is the last byte of beyond, so a strlen
        // would count 159 characters and clearing that many would wipe beyond as well.
        memset(&buffer, 'A', sizeof buffer);
        buffer.beyond[31] = '\0';
        std::string err = stderr_of([&] {
            EXPECT_EQ(call == 0 ? findValueBySect(chain, "z", buffer.out) : findValue(chain, "C", "x", buffer.out), 0);
        });
        EXPECT_EQ(buffer.out[0], '\0');
        // The first and last characters are both checked, as the buffer is cleared over its full
        // length and not just ended at the start.
        EXPECT_EQ(buffer.out[127], '\0');
        EXPECT_EQ(std::string(buffer.beyond, 31), std::string(31, 'A')) << "cleared past the 128 characters";
    }
    freeSectionChain(chain);
}

TEST(Tree, null_arguments_are_refused_with_their_messages)
{
    // Each call checks its own return value inside the lambda, while the message is compared
    // outside. The wording and punctuation differ between functions and are matched exactly.
    struct Case {
        const char *name;
        std::function<void()> call;
        const char *err;
    } cases[] = {
        {"rewindSection", [] { EXPECT_EQ(rewindSection(nullptr), nullptr); },
         "error: rewindSection():: sect isn't allow to NULL.\n"},
        {"rewindItem", [] { EXPECT_EQ(rewindItem(nullptr), nullptr); },
         "error: rewindItem():: item isn't allow to NULL.\n"},
        {"findSection", [] { EXPECT_EQ(findSection(nullptr, "A"), nullptr); },
         "error: findSection():: sect isn't allow to NULL.\n"},
        {"findItemlist", [] { EXPECT_EQ(findItemlist(nullptr, "x"), nullptr); },
         "error: findItemlist():: not allow NULL section.\n"},
        {"addItem", [] { EXPECT_EQ(addItem(nullptr, nullptr), 0); },
         "error: addItem():: sect isn't allow to NULL\n"},
        {"showAllValue", [] { showAllValue(nullptr); }, "error: showAllValue: Section is invalid\n"},
        {"saveToFile", [] { EXPECT_EQ(saveToFile(nullptr, "/tmp/x"), 0); },
         "error: saveToFile(): Section is invalid\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(stderr_of(c.call), c.err) << c.name;
}

TEST(Tree, showing_a_chain_prints_nothing_through_the_fixed_filter)
{
    Section *chain = sample();
    // Both output streams are caught, and joining them lets one comparison cover the two. With a
    // null section the same function does write an error, as the test above shows.
    auto got = capture([&] { showAllValue(chain); });
    EXPECT_EQ(got.out + got.err, "");
    freeSectionChain(chain);
}

} // namespace
