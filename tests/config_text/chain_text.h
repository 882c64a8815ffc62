// A chain rendered as one comparable text: "[name]{key=value|...}" per
// section, in chain order, with the links checked both ways on the way.
#ifndef VORN_TESTS_CONFIG_TEXT_CHAIN_TEXT_H
#define VORN_TESTS_CONFIG_TEXT_CHAIN_TEXT_H

#include <vorncfg/config_text.h>

#include <gtest/gtest.h>

#include <string>

namespace vorn::test {

inline std::string chain_text(Section *any)
{
    if (any == nullptr)
        return "(null)";
    Section *s = any;
    while (s->prev != nullptr)
        s = s->prev;
    std::string out;
    for (Section *prev = nullptr; s != nullptr; prev = s, s = s->next) {
        EXPECT_EQ(s->prev, prev) << "section links";
        out += "[" + std::string(s->name) + "]{";
        Item *before = nullptr;
        for (Item *i = s->items; i != nullptr; before = i, i = i->next) {
            EXPECT_EQ(i->prev, before) << "item links";
            out += std::string(i->key) + "=" + i->value + "|";
        }
        out += "}";
    }
    return out;
}

} // namespace vorn::test

#endif
