// The header documents each map accessor pair with one comment that retypes
// its row: store, offset, width and encoding, index step and index range.
// The rows are the one source; this fails when a comment and its row
// disagree, and when a row has no commented accessor that names its offset.
#include "store/params.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

using namespace vorn::store;

namespace {

struct Declaration {
    std::string function; // set_NAME or get_NAME
    std::string comment;  // the comment of its group, on one line
};

// Every declaration inside a documented group "/\** ... @{ *\/ ... /\** @} *\/",
// with the group's comment.
std::vector<Declaration> grouped_declarations(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    std::vector<Declaration> out;
    const std::regex function(R"(\b((?:set|get)_\w+)\()");
    const std::string close = "/** @} */";
    for (size_t open = text.find("/**"); open != std::string::npos; open = text.find("/**", open + 3)) {
        size_t end = text.find("*/", open);
        if (end == std::string::npos)
            break;
        std::string comment = text.substr(open + 3, end - open - 3);
        size_t brace = comment.rfind("@{");
        // A member group ends its comment with "@{"; the header's topic group
        // (@defgroup) opens the same way and holds no row of its own.
        if (brace == std::string::npos || comment.find_first_not_of(" \n*", brace + 2) != std::string::npos ||
            comment.find("@defgroup") != std::string::npos)
            continue;
        size_t group_end = text.find(close, end);
        if (group_end == std::string::npos)
            break;
        comment = std::regex_replace(comment.substr(0, brace), std::regex(R"(\s*\n\s*\*?\s*)"), " ");
        const std::string body = text.substr(end + 2, group_end - end - 2);
        for (auto it = std::sregex_iterator(body.begin(), body.end(), function); it != std::sregex_iterator(); ++it)
            out.push_back({(*it)[1].str(), comment});
        open = group_end;
    }
    return out;
}

const Param *row_named(const std::string &name)
{
    for (const Param *p : kParams)
        if (name == p->name)
            return p;
    return nullptr;
}

// The row an accessor belongs to: its own, or the one a second name's
// comment points to ("Same as the snmp_sysname pair: ...").
const Param *row_of(const Declaration &d)
{
    std::smatch m;
    if (std::regex_search(d.comment, m, std::regex(R"(^\s*Same as the (\w+) (?:pair|getter):)")))
        return row_named(m[1].str());
    const std::string name = d.function.substr(4);
    const Param *p = row_named(name);
    if (p != nullptr)
        return d.function[0] == 'g' && p->accessors == Accessors::get0 ? nullptr : p;
    if (d.function[0] == 'g' && !name.empty() && name.back() == '0') {
        p = row_named(name.substr(0, name.size() - 1));
        return p != nullptr && p->accessors == Accessors::get0 ? p : nullptr;
    }
    return nullptr;
}

// How a comment names each encoding, with the row's width where it shows.
std::string encoding_text(const Param &p)
{
    switch (p.encoding) {
    case Encoding::byte:
    case Encoding::byte_ptr: return "byte";
    case Encoding::word: return "word";
    case Encoding::dword: return "dword";
    case Encoding::flag: return "bit";
    case Encoding::ipv4: return "4 octets";
    case Encoding::mac: return "6 octets";
    case Encoding::text: return "text(" + std::to_string(p.width) + ")";
    case Encoding::bytes: return std::to_string(p.width) + " bytes";
    }
    return "?";
}

// How a comment names the index kind and its range.
std::string range_text(Index k)
{
    switch (k) {
    case Index::lan: return "LAN 0..1";
    case Index::entry: return "entry 0..3";
    case Index::stp_port: return "STP port 1..2";
    case Index::com_port: return "port 1..16";
    case Index::port_group: return "port 1..16, group 1..8";
    case Index::mail_event: return "event 1..7";
    case Index::trap_event: return "event 1..3";
    case Index::mail_index: return "index 1..5";
    case Index::none: break;
    }
    return "";
}

// The index term that follows the offset: "+ 130 x lan", "+ 4 x (port-1)",
// "+ (port-1)" for a step of one, "+ 32 x (group-1) + 2 x (port-1)".
std::string step_text(const Param &p)
{
    auto term = [](unsigned stride, const char *var) {
        return stride == 1 ? std::string(" + ") + var : " + " + std::to_string(stride) + " x " + var;
    };
    switch (p.index) {
    case Index::none: return "";
    case Index::lan: return term(p.stride, "lan");
    case Index::entry: return term(p.stride, "entry");
    case Index::stp_port:
    case Index::com_port: return term(p.stride, "(port-1)");
    case Index::port_group: return term(kComPorts * p.stride, "(group-1)") + term(p.stride, "(port-1)");
    case Index::mail_event:
    case Index::trap_event: return term(p.stride, "(event-1)");
    case Index::mail_index: return term(p.stride, "(index-1)");
    }
    return "?";
}

TEST(HeaderComments, every_accessor_comment_agrees_with_its_row)
{
    const auto declarations = grouped_declarations(VORN_SOURCE_DIR "/include/vorncfg/store.h");
    ASSERT_GT(declarations.size(), 2 * kParamCount) << "the header was not read";
    std::set<std::string> offset_named;
    const std::regex at(R"(at (EEPROM|file) (\d+)((?: \+ (?:\d+ x )?(?:\(\w+-1\)|lan|entry))*))");
    for (const Declaration &d : declarations) {
        const Param *p = row_of(d);
        if (p == nullptr)
            continue;
        SCOPED_TRACE(d.function + ": " + d.comment);
        std::smatch m;
        if (std::regex_search(d.comment, m, at)) {
            EXPECT_EQ(m[1].str(), p->store == Store::eeprom ? "EEPROM" : "file");
            EXPECT_EQ(m[2].str(), std::to_string(p->offset));
            EXPECT_EQ(m[3].str(), step_text(*p));
            offset_named.insert(p->name);
        }
        if (p->encoding != Encoding::flag || d.comment.find(" bit ") != std::string::npos) {
            EXPECT_NE(d.comment.find(encoding_text(*p)), std::string::npos) << "encoding " << encoding_text(*p);
        }
        if (p->index != Index::none) {
            EXPECT_NE(d.comment.find(range_text(p->index)), std::string::npos) << "range " << range_text(p->index);
        } else {
            EXPECT_EQ(std::regex_search(d.comment, std::regex(R"(\b\d+\.\.\d+;)")), false) << "an unindexed row";
        }
    }
    for (const Param *p : kParams)
        EXPECT_EQ(offset_named.count(p->name), 1u) << p->name << ": no accessor comment names its offset";
}

} // namespace
