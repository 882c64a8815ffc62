// Builds a section/item chain in memory from (section, key, value) lines, in
// the order given; consecutive lines of one section share the section.
#ifndef VORN_TESTS_CONFIG_TEXT_CHAIN_BUILDER_H
#define VORN_TESTS_CONFIG_TEXT_CHAIN_BUILDER_H

#include <vorncfg/config_text.h>

#include <string>
#include <vector>

namespace vorn::test {

struct Line {
    std::string section;
    std::string key;
    std::string value;
};

// Owns the chain it builds and releases it at the end of the scope.
class Chain {
public:
    explicit Chain(const std::vector<Line> &lines)
    {
        Section *current = nullptr;
        for (const Line &l : lines) {
            if (current == nullptr || l.section != current->name)
                current = createSection(l.section.c_str(), nullptr, current);
            addItem(current, createItem(l.key.c_str(), l.value.c_str(), nullptr));
        }
        head_ = current;
    }
    ~Chain() { freeSectionChain(head_); }
    Chain(const Chain &) = delete;
    Chain &operator=(const Chain &) = delete;

    Section *get() const { return head_; }

    // True when item is one of the chain's own records.
    bool owns(const Item *item) const
    {
        if (head_ == nullptr)
            return false;
        for (Section *s = rewindSection(head_); s != nullptr; s = s->next)
            for (Item *i = s->items; i != nullptr; i = i->next)
                if (i == item)
                    return true;
        return false;
    }

private:
    Section *head_ = nullptr;
};

} // namespace vorn::test

#endif
