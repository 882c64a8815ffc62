// The parameter catalogue, walked parameter by parameter: every legal value
// set as text reads back as the same text and lands as the bytes the
// documented map gives at the documented offset; every class of illegal
// value and index is refused with both stores untouched; every section and
// key the catalogue names is an item of the configuration file.
#include "tests/store/documented_maps.h"
#include "tests/support/unit.h"

#include "config_text/item_access.h"

#include <vorncfg/config_text.h>
#include <vorncfg/param.h>
#include <vorncfg/store.h>
#include <vorncfg/version.h>

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

using namespace vorn::test;
using namespace vorn::test::maps;

namespace {

class CatalogueTest : public UnitTest {};

// The check is an EXPECT because GoogleTest's ASSERT macros return without a value and cannot
// stand in a function that returns one. Callers that may hold a null parameter test it before they
// come here.
vorn_param_info info_of(const vorn_param *p)
{
    vorn_param_info d;
    EXPECT_EQ(vorn_param_describe(p, &d), 0);
    return d;
}

// The catalogue's first index of a documented place (the accessors count
// LANs and entries from 0).
unsigned catalogue_index(Idx k, unsigned stored)
{
    // A stored LAN or entry 0 becomes catalogue index 1, so entry 3 of dns_ip is index 4. Other
    // kinds of index pass through unchanged.
    return k == Idx::lan || k == Idx::entry ? stored + 1 : stored;
}

// Octets rise by 17 from the first and wrap at 256, so a width of 3 from 0xa0 gives "a0b1c2".
// legal_values builds its expected bytes with the same formula, and the two must change together.
std::string hex_text(unsigned width, uint8_t first)
{
    std::string out;
    char two[3];
    for (unsigned i = 0; i < width; i++) {
        snprintf(two, sizeof two, "%02x", static_cast<uint8_t>(first + 17 * i));
        out += two;
    }
    return out;
}

// Legal texts of a parameter, with the bytes each stores (big-endian
// numbers, octets first first, texts NUL-padded).
struct Legal {
    std::string text;
    Bytes bytes;
};

// The lowest byte goes to the last place: 9600 is 0x2580, so a width of 2 gives 0x25, 0x80. The
// width may not exceed 4, as a 32-bit number cannot be shifted by 32 or more.
Bytes number_bytes(unsigned width, uint32_t n)
{
    Bytes b(width);
    for (unsigned i = 0; i < width; i++)
        b[width - 1 - i] = static_cast<uint8_t>(n >> (8 * i));
    return b;
}

// Every text here must be in the exact spelling the getter returns, because the read-back is
// compared character by character. The list must not be empty for any kind, since the refusal test
// takes its first element as a good value.
std::vector<Legal> legal_values(const vorn_param *p, const vorn_param_info &d)
{
    std::vector<Legal> out;
    switch (d.kind) {
    case VORN_PARAM_NUMBER:
        // The smallest value, one near the middle and the largest, each on a step. With a minimum
        // of 0, a maximum of 61440 and a step of 4096 these are 0, 28672 and 61440. The step must
        // not be 0, as it is a divisor here.
        for (uint32_t n : {d.min, d.min + (d.max - d.min) / 2 / d.step * d.step, d.max - (d.max - d.min) % d.step})
            out.push_back({std::to_string(n), number_bytes(d.width, n)});
        break;
    case VORN_PARAM_WORD:
        // A word is stored as its place in the word list, so the expected bytes are those of i and
        // not of the word's own digits.
        for (unsigned i = 0; i < d.word_count; i++) {
            bool first_of_its_text = true; // a repeated word reads back as its first place
            for (unsigned k = 0; k < i; k++)
                first_of_its_text = first_of_its_text && strcmp(vorn_param_word(p, k), vorn_param_word(p, i)) != 0;
            if (first_of_its_text)
                out.push_back({vorn_param_word(p, i), number_bytes(d.width, i)});
        }
        break;
    case VORN_PARAM_HEX_BYTE:
        for (uint32_t n : {0x00u, 0x11u, 0xffu}) {
            char t[8];
            // Two lower-case digits are always written, so zero is "0x00", the form expected back
            // from the getter.
            snprintf(t, sizeof t, "0x%02x", n);
            out.push_back({t, number_bytes(d.width, n)});
        }
        break;
    case VORN_PARAM_IPV4:
        // A netmask parameter gets only masks with unbroken leading ones. The break inside this
        // branch keeps the ordinary addresses below from being added, as they would be refused as
        // masks.
        if (d.address == VORN_PARAM_ADDRESS_NETMASK) {
            out.push_back({"255.255.255.0", {255, 255, 255, 0}});
            out.push_back({"255.240.0.0", {255, 240, 0, 0}});
            out.push_back({"255.255.255.255", {255, 255, 255, 255}});
            break;
        }
        out.push_back({"192.0.2.10", {192, 0, 2, 10}});
        out.push_back({"10.200.30.4", {10, 200, 30, 4}});
        break;
    case VORN_PARAM_MAC:
        out.push_back({"00:00:5e:00:53:01", {0x00, 0x00, 0x5e, 0x00, 0x53, 0x01}});
        break;
    case VORN_PARAM_TEXT: {
        // This text fills the field to its last byte and leaves no room for a NUL, so it shows
        // that a field is read by its width and not up to a terminator.
        std::string full(d.width, 'x');
        for (std::string t : {std::string("a"), std::string("Unit-7 b"), full}) {
            // The eight characters of "Unit-7 b" do not fit a narrower field, where they would
            // belong among the illegal values.
            if (t.size() > d.width)
                continue;
            Bytes b(d.width, 0);
            memcpy(b.data(), t.data(), t.size());
            out.push_back({t, b});
        }
        break;
    }
    case VORN_PARAM_BYTES:
        // The second start gives octets with the high bit set and hexadecimal letters, and in a
        // field of seven octets or more it wraps past 0xff to 0x06.
        for (uint8_t first : {0x01, 0xa0}) {
            std::string t = hex_text(d.width, first);
            Bytes b(d.width);
            for (unsigned i = 0; i < d.width; i++)
                b[i] = static_cast<uint8_t>(first + 17 * i);
            out.push_back({t, b});
        }
        break;
    // A kind without a case above fails the test by name instead of passing with nothing tried.
    default: ADD_FAILURE() << d.name << ": kind " << d.kind;
    }
    return out;
}

// Texts of each class the parameter's rule refuses.
std::vector<std::string> illegal_values(const vorn_param *p, const vorn_param_info &d)
{
    // These four are refused by every kind except text, whose case below replaces the list instead
    // of adding to it.
    std::vector<std::string> out = {"", " 1", "1 ", "-1"};
    switch (d.kind) {
    case VORN_PARAM_NUMBER:
        out.insert(out.end(), {"abc", "1x", "+1", "0x10"});
        // One past the maximum, added in 64 bits so that the sum cannot wrap to 0, which could be
        // a legal value.
        out.push_back(d.max == 0xFFFFFFFFu ? "4294967296" : std::to_string(uint64_t(d.max) + 1));
        // With a minimum of 0, subtracting 1 would wrap to 4294967295, which is legal for a
        // parameter of the full range.
        if (d.min > 0)
            out.push_back(std::to_string(d.min - 1));
        // Half a step above the minimum lies between two legal values: 2048 for a step of 4096
        // counted from 0.
        if (d.step > 1)
            out.push_back(std::to_string(d.min + d.step / 2));
        break;
    case VORN_PARAM_WORD:
        out.insert(out.end(), {"nosuchword", "4294967296"});
        // A parameter that also takes plain numbers would accept these, so they are tried on the
        // others only. The word count itself is the first place past the end of the list.
        if (!d.word_or_number)
            for (uint32_t n : {d.word_count, 99u}) {
                bool a_word = false; // "2" is a word of the stop bits
                for (unsigned i = 0; i < d.word_count; i++)
                    a_word = a_word || std::to_string(n) == vorn_param_word(p, i);
                if (!a_word)
                    out.push_back(std::to_string(n));
            }
        break;
    // The prefix is required here, so "11" is refused although "0x11" is legal.
    case VORN_PARAM_HEX_BYTE: out.insert(out.end(), {"11", "0x", "0x100", "0xg1", "17"}); break;
    case VORN_PARAM_IPV4:
        out.insert(out.end(), {"192.0.2", "256.1.2.3", "01.2.3.4", "1.2.3.4.5", "a.b.c.d"});
        // Only a host address rules these two out. A parameter of the any-address kind, such as
        // dns_ip, takes 0.0.0.0.
        if (d.address == VORN_PARAM_ADDRESS_HOST)
            out.insert(out.end(), {"0.0.0.0", "255.255.255.255"});
        // The first two have a zero bit ahead of a one bit, which no netmask may have; the third
        // fails on its trailing letter.
        if (d.address == VORN_PARAM_ADDRESS_NETMASK)
            out.insert(out.end(), {"255.0.255.0", "0.0.0.255", "255.255.255.254x"});
        break;
    case VORN_PARAM_MAC: out.insert(out.end(), {"00:00:5e:00:53", "00:00:5e:00:53:0g", "0000:5e:00:53:01"}); break;
    case VORN_PARAM_TEXT:
        // Assigned, not appended, because blanks and hyphens are legal within a text. What is
        // refused is one character too many, control characters, DEL and bytes outside ASCII.
        out = {std::string(d.width + 1, 'x'), "tab\there", "bell\a", "del\x7f", "\xc3\xa9t\xc3\xa9"};
        break;
    case VORN_PARAM_BYTES:
        // One octet too few, one too many, and the right length made of a letter that is no
        // hexadecimal digit.
        out.insert(out.end(), {hex_text(d.width - 1, 1), hex_text(d.width + 1, 1), std::string(2 * d.width, 'g')});
        break;
    }
    return out;
}

// Gives the raw bytes of a place for comparison with the documented layout. A parameter file that
// ends before the field gives an empty result, so the comparison fails instead of reading past the
// end.
Bytes stored(Where w, unsigned offset, unsigned width)
{
    if (w == Where::eeprom)
        return eeprom(offset, width);
    Bytes f = param_file();
    return f.size() >= offset + width ? Bytes(f.begin() + offset, f.begin() + offset + width) : Bytes();
}

TEST_F(CatalogueTest, EveryParameterIsFoundByItsNameInMapOrder)
{
    // The count is pinned, so a row added to or taken from the catalogue must change this number
    // too.
    ASSERT_EQ(vorn_param_count(), 133u);
    for (unsigned i = 0; i < vorn_param_count(); i++) {
        const vorn_param *p = vorn_param_at(i);
        ASSERT_NE(p, nullptr);
        vorn_param_info d = info_of(p);
        // Comparing pointers also proves the names unique: of two rows with one name, the search
        // could return only one, and the other would fail here.
        EXPECT_EQ(vorn_param_find(d.name), p) << d.name;
        EXPECT_STRNE(d.meaning, "") << d.name;
    }
    // One past the last row gives null, as do a misspelt name and a null name below.
    EXPECT_EQ(vorn_param_at(vorn_param_count()), nullptr);
    EXPECT_EQ(vorn_param_find("log_levl"), nullptr);
    EXPECT_EQ(vorn_param_find(nullptr), nullptr);
    vorn_param_info d;
    EXPECT_EQ(vorn_param_describe(nullptr, &d), VORN_PARAM_EUNKNOWN);
}

// The rows as the documented map types them: store, offset, width, index.
TEST_F(CatalogueTest, DescriptionsMatchTheDocumentedMap)
{
    for (const Doc &doc : documented()) {
        const vorn_param *p = vorn_param_find(doc.name);
        if (p == nullptr)
            continue; // a second name of a row's accessors (store/accessor_aliases.cpp)
        vorn_param_info d = info_of(p);
        EXPECT_EQ(d.store, doc.where == Where::eeprom ? VORN_PARAM_STORE_EEPROM : VORN_PARAM_STORE_FILE) << doc.name;
        EXPECT_EQ(d.offset, doc.at.front().offset) << doc.name;
        EXPECT_EQ(d.width, doc.width) << doc.name;
        // A place without an index counts 0, a port with a group 2, and every other kind 1.
        EXPECT_EQ(d.index_count, doc.idx == Idx::none ? 0u : doc.idx == Idx::port_group ? 2u : 1u) << doc.name;
        if (d.index_count > 0) {
            EXPECT_EQ(d.index_first[0], 1u) << doc.name;
            // The last documented place stands for the highest index, so the list of places must
            // end with it. A LAN row ending at stored index 1 must have 2 as its last catalogue
            // index.
            EXPECT_EQ(catalogue_index(doc.idx, doc.at.back().index), d.index_last[0]) << doc.name;
        }
    }
}

// Every section and key the catalogue names, at every index, is an item of
// the configuration file's rule table; where the import has a rule for its
// section, it has one for the key too.
TEST_F(CatalogueTest, EveryNamedItemIsInTheConfigurationFile)
{
    unsigned named = 0;
    for (unsigned n = 0; n < vorn_param_count(); n++) {
        vorn_param_info d = info_of(vorn_param_at(n));
        if (d.section == nullptr)
            continue;
        named++;
        // A parameter without an index still passes through both loops once, with i and j at 1.
        unsigned last = d.index_count ? d.index_last[0] : 1, last2 = d.index_count > 1 ? d.index_last[1] : 1;
        for (unsigned i = 1; i <= last; i++)
            for (unsigned j = 1; j <= last2; j++) {
                char section[32], key[64];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
                // The names are printf formats. One without a conversion ignores the surplus
                // number, so fixed and numbered sections share this call.
                snprintf(section, sizeof section, d.section, i);
                // With two indexes the section carries the first and the key the second; with one,
                // both are given the same number.
                snprintf(key, sizeof key, d.key, d.index_count > 1 ? j : i);
#pragma GCC diagnostic pop
                EXPECT_GE(findItemIndex(section, key), 0) << d.name << ": [" << section << "] " << key;
                const vorn::config_text::SectionAccess *s = vorn::config_text::find_section_access(section);
                if (s != nullptr) {
                    EXPECT_NE(vorn::config_text::find_item_access(*s, key, true), nullptr) << d.name << ": " << key;
                }
            }
    }
    // Keeps the test from passing because hardly any parameter named a section.
    EXPECT_GT(named, 60u);
}

TEST_F(CatalogueTest, EveryLegalTextReadsBackAndStoresItsBytes)
{
    // The walk follows the documented map and not the catalogue, so a wrong offset in the
    // catalogue cannot also shift the place where the bytes are looked for.
    for (const Doc &doc : documented()) {
        const vorn_param *p = vorn_param_find(doc.name);
        if (p == nullptr)
            continue; // a second name of a row's accessors
        vorn_param_info d = info_of(p);
        if (strcmp(doc.name, "uart_mode") == 0)
            continue; // the fitted module decides what it stores (store/uart_mode.cpp)
        for (const At &at : doc.at) {
            // The catalogue expects 0 for an index or group the parameter does not have.
            unsigned index = d.index_count ? catalogue_index(doc.idx, at.index) : 0;
            unsigned group = d.index_count > 1 ? at.group : 0;
            for (const Legal &v : legal_values(p, d)) {
                SCOPED_TRACE(std::string(d.name) + " " + std::to_string(index) + "," + std::to_string(group) +
                             " '" + v.text + "'");
                // The check must agree with the set that follows. An ASSERT ends the whole test,
                // so the first failing value is the only one of its kind reported.
                ASSERT_EQ(vorn_param_check_text(p, index, group, v.text.c_str()), 0);
                ASSERT_EQ(vorn_param_set_text(p, index, group, v.text.c_str()), 0);
                char back[VORN_PARAM_TEXT_MAX];
                ASSERT_EQ(vorn_param_get_text(p, index, group, back, sizeof back), 0);
                EXPECT_EQ(std::string(back), v.text);
                // The read-back alone would pass if getter and setter shared one mistake in byte
                // order or padding; the stored bytes settle it.
                EXPECT_EQ(stored(doc.where, at.offset, doc.width), v.bytes);
            }
        }
    }
}

TEST_F(CatalogueTest, IllegalTextsAndIndexesWriteNothing)
{
    // A non-zero fill makes stray writes of zeros visible as well. Both stores are copied once
    // before the loop and compared once after it.
    set_param_file(Bytes(7020, 0x5a));
    Bytes eeprom_before = eeprom_image(), file_before = param_file();
    for (unsigned n = 0; n < vorn_param_count(); n++) {
        const vorn_param *p = vorn_param_at(n);
        vorn_param_info d = info_of(p);
        // The last legal index and group are used, so the text is the only reason for a refusal in
        // the loop below.
        unsigned index = d.index_count ? d.index_last[0] : 0, group = d.index_count > 1 ? d.index_last[1] : 0;
        for (const std::string &text : illegal_values(p, d)) {
            SCOPED_TRACE(std::string(d.name) + " '" + text + "'");
            EXPECT_EQ(vorn_param_check_text(p, index, group, text.c_str()), VORN_PARAM_EVALUE);
            EXPECT_EQ(vorn_param_set_text(p, index, group, text.c_str()), VORN_PARAM_EVALUE);
        }
        // Now the reverse: the text is legal, so only the index can be refused.
        std::string good = legal_values(p, d).front().text;
        // Index below and above the range, then group above and below it. For dns_ip, with four
        // entries and no group, the pairs are 0,0 then 5,0 then 4,1 twice, because any group but 0
        // is refused there.
        struct {
            unsigned index, group;
        } refused[] = {{0, group}, {index + 1, group}, {index, d.index_count > 1 ? group + 1 : 1},
                       {index, d.index_count > 1 ? 0u : 1u}};
        for (auto r : refused) {
            // For a parameter without an index, 0,0 is its own legal place, and the set would
            // succeed and change the store.
            if (d.index_count == 0 && r.index == 0 && r.group == 0)
                continue;
            SCOPED_TRACE(std::string(d.name) + " at " + std::to_string(r.index) + "," + std::to_string(r.group));
            EXPECT_EQ(vorn_param_set_text(p, r.index, r.group, good.c_str()), VORN_PARAM_EINDEX);
            // A refused read must leave the caller's buffer as it was, which the marker text
            // shows.
            char buf[VORN_PARAM_TEXT_MAX] = "untouched";
            EXPECT_EQ(vorn_param_get_text(p, r.index, r.group, buf, sizeof buf), VORN_PARAM_EINDEX);
            EXPECT_STREQ(buf, "untouched");
        }
        EXPECT_EQ(vorn_param_set_text(p, index, group, nullptr), VORN_PARAM_EARGUMENT);
    }
    // Reached after all parameters, so a difference here says that some refused call wrote; the
    // traces above do not tell which.
    EXPECT_EQ(eeprom_image(), eeprom_before);
    EXPECT_EQ(param_file(), file_before);
}

// Words where the file has them, the stored index behind each, and a stored
// number without a word said as such.
TEST_F(CatalogueTest, WordsAreTheConfigurationFilesWords)
{
    const vorn_param *baud = vorn_param_find("baud_rate"), *parity = vorn_param_find("parity");
    EXPECT_EQ(vorn_param_set_text(baud, 3, 0, "115200"), 0);
    // The getter returns the place of the word, which the exported table turns back into its text.
    EXPECT_STREQ(baud_rate[get_baud_rate(3)], "115200");
    EXPECT_EQ(vorn_param_set_text(parity, 3, 0, "even"), 0); // the import takes the words in any case
    char text[VORN_PARAM_TEXT_MAX];
    EXPECT_EQ(vorn_param_get_text(parity, 3, 0, text, sizeof text), 0);
    EXPECT_STREQ(text, "EVEN");
    // The accessor stores 115200 itself where a place in the word list is expected. No word stands
    // there, so the read reports VORN_PARAM_ESTORED but still fills in the number as text.
    set_baud_rate(3, 115200);
    EXPECT_EQ(vorn_param_get_text(baud, 3, 0, text, sizeof text), VORN_PARAM_ESTORED);
    EXPECT_STREQ(text, "115200");
    // "EVEN" needs five bytes with its NUL.
    char small[3];
    EXPECT_EQ(vorn_param_get_text(parity, 3, 0, small, sizeof small), VORN_PARAM_ESPACE);
}

// The checks a user expects beyond the configuration file's rule.
TEST_F(CatalogueTest, AddressesAndStepsAUserExpects)
{
    vorn_param_info d = info_of(vorn_param_find("StpPriority"));
    EXPECT_EQ(d.step, 4096u);
    // 61440 is fifteen steps of 4096, so the maximum is itself a legal value.
    EXPECT_EQ(d.max, 61440u);
    EXPECT_EQ(vorn_param_check_text(vorn_param_find("StpPriority"), 0, 0, "4097"), VORN_PARAM_EVALUE);
    EXPECT_EQ(vorn_param_check_text(vorn_param_find("StpPriority"), 0, 0, "8192"), 0);
    EXPECT_EQ(info_of(vorn_param_find("ip")).address, VORN_PARAM_ADDRESS_HOST);
    EXPECT_EQ(info_of(vorn_param_find("routing_netmask")).address, VORN_PARAM_ADDRESS_NETMASK);
    EXPECT_EQ(info_of(vorn_param_find("dns_ip")).address, VORN_PARAM_ADDRESS_ANY); // 0.0.0.0: no server
    EXPECT_EQ(vorn_param_check_text(vorn_param_find("dns_ip"), 1, 0, "0.0.0.0"), 0);
    // The accessors keep taking what they are given.
    set_StpPriority(4097);
    EXPECT_EQ(get_StpPriority(), 4097u);
    char text[VORN_PARAM_TEXT_MAX];
    // 4097 was stored through the accessor and lies off the step, so the catalogue reports the
    // stored value as one its own rule would refuse.
    EXPECT_EQ(vorn_param_get_text(vorn_param_find("StpPriority"), 0, 0, text, sizeof text), VORN_PARAM_ESTORED);
}

TEST_F(CatalogueTest, IndexesRunFromOne)
{
    const vorn_param *ip = vorn_param_find("ip"), *dns = vorn_param_find("dns_ip");
    // Set through the catalogue at index 2 and read through the accessor at 1: both must reach the
    // same LAN.
    ASSERT_EQ(vorn_param_set_text(ip, 2, 0, "192.0.2.20"), 0);
    uint8_t raw[4];
    get_ip(1, raw);
    EXPECT_EQ(Bytes(raw, raw + 4), (Bytes{192, 0, 2, 20}));
    ASSERT_EQ(vorn_param_set_text(dns, 4, 0, "192.0.2.53"), 0);
    get_dns_ip(3, raw);
    EXPECT_EQ(Bytes(raw, raw + 4), (Bytes{192, 0, 2, 53}));
    // One past the fourth entry; the address is legal, so the index alone is refused.
    EXPECT_EQ(vorn_param_set_text(dns, 5, 0, "192.0.2.53"), VORN_PARAM_EINDEX);
    vorn_param_info d = info_of(dns);
    EXPECT_EQ(d.index_kind[0], VORN_PARAM_INDEX_ENTRY);
    EXPECT_EQ(d.index_last[0], 4u);
}

// Several sets in one batch go to flash in its one write, or not at all.
TEST_F(CatalogueTest, SetsInABatchLandAtTheCommitOnly)
{
    set_param_file(Bytes(7020, 0));
    vorn_batch_begin();
    EXPECT_EQ(vorn_param_set_text(vorn_param_find("baud_rate"), 1, 0, "9600"), 0);
    EXPECT_EQ(vorn_param_set_text(vorn_param_find("mail_serv"), 0, 0, "mail.example"), 0);
    // Both sets returned 0, yet the abort must drop them and leave the file all zeros, which is
    // also the starting point of the second batch.
    vorn_batch_abort();
    EXPECT_EQ(param_file(), Bytes(7020, 0));
    vorn_batch_begin();
    EXPECT_EQ(vorn_param_set_text(vorn_param_find("baud_rate"), 1, 0, "9600"), 0);
    EXPECT_EQ(vorn_param_set_text(vorn_param_find("mail_serv"), 0, 0, "mail.example"), 0);
    // Checked between the sets and the commit, the moment at which an early write would show.
    EXPECT_EQ(param_file(), Bytes(7020, 0));
    EXPECT_EQ(vorn_batch_commit(), 0);
    EXPECT_STREQ(baud_rate[get_baud_rate(1)], "9600");
    // Twelve is the length of the text without its NUL.
    EXPECT_EQ(stored(Where::file, 4722, 12), Bytes("mail.example", "mail.example" + 12));
}

TEST_F(CatalogueTest, StoreFailuresComeBackWithTheirText)
{
    set_fault("eeprom_missing");
    char text[VORN_PARAM_TEXT_MAX];
    int code = vorn_param_get_text(vorn_param_find("device_name"), 0, 0, text, sizeof text);
    // Failures of the store are positive errno values, while the catalogue's own refusals are
    // negative, so the sign tells them apart.
    EXPECT_GT(code, 0);
    EXPECT_EQ(code, vorn_store_status());
    EXPECT_NE(std::string(vorn_strerror(code)), strerror(code));
    EXPECT_NE(std::string(vorn_strerror(ETIMEDOUT)).find("unavailable"), std::string::npos);
    // VORN_PARAM_EFACTORYUNIT is the lower end of the range walked here. A new code below it would
    // go unchecked unless this bound moves with it.
    for (int c = VORN_PARAM_EFACTORYUNIT; c <= 0; c++)
        EXPECT_STRNE(vorn_strerror(c), "unknown code") << c;
}

// What the catalogue says the full reset stores is what it stores.
TEST_F(CatalogueTest, FactoryTextsAreWhatTheResetStores)
{
    ASSERT_EQ(restore_default2(), 0);
    unsigned said = 0;
    for (unsigned n = 0; n < vorn_param_count(); n++) {
        const vorn_param *p = vorn_param_at(n);
        vorn_param_info d = info_of(p);
        // Without an index both loops run once at 0; with one they start from 1.
        unsigned last = d.index_count ? d.index_last[0] : 0, last2 = d.index_count > 1 ? d.index_last[1] : 0;
        for (unsigned i = d.index_count ? 1 : 0; i <= last; i++)
            for (unsigned j = d.index_count > 1 ? 1 : 0; j <= last2; j++) {
                SCOPED_TRACE(std::string(d.name) + " " + std::to_string(i) + "," + std::to_string(j));
                char factory[VORN_PARAM_TEXT_MAX], now[VORN_PARAM_TEXT_MAX];
                int rc = vorn_param_factory_text(p, i, j, factory, sizeof factory);
                // Two answers carry no text to compare: no factory value is given, or it depends
                // on the unit. kernel_version and snmp_sysname below are examples of each.
                if (rc == VORN_PARAM_ENOFACTORY || rc == VORN_PARAM_EFACTORYUNIT)
                    continue;
                ASSERT_EQ(rc, 0);
                int got = vorn_param_get_text(p, i, j, now, sizeof now);
                // VORN_PARAM_ESTORED is accepted because the text is still filled in then, so a
                // factory value outside the catalogue's rule can be compared too.
                ASSERT_TRUE(got == 0 || got == VORN_PARAM_ESTORED) << got;
                EXPECT_STREQ(factory, now);
                said++;
            }
    }
    // Guards against a run in which nearly every parameter was skipped above.
    EXPECT_GT(said, 900u);
    char text[VORN_PARAM_TEXT_MAX];
    EXPECT_EQ(vorn_param_factory_text(vorn_param_find("baud_rate"), 4, 0, text, sizeof text), 0);
    EXPECT_STREQ(text, "9600");
    EXPECT_EQ(vorn_param_factory_text(vorn_param_find("local_port"), 4, 0, text, sizeof text), 0);
    EXPECT_STREQ(text, "4663");
    EXPECT_EQ(vorn_param_factory_text(vorn_param_find("snmp_sysname"), 0, 0, text, sizeof text), VORN_PARAM_EFACTORYUNIT);
    EXPECT_EQ(vorn_param_factory_text(vorn_param_find("kernel_version"), 0, 0, text, sizeof text), VORN_PARAM_ENOFACTORY);
}

TEST_F(CatalogueTest, NumbersAsStored)
{
    const vorn_param *baud = vorn_param_find("baud_rate");
    // The number goes to the store as it is. Setting the text "115200" would store the place of
    // that word instead.
    EXPECT_EQ(vorn_param_set_number(baud, 2, 0, 115200), 0);
    uint32_t n = 0;
    EXPECT_EQ(vorn_param_get_number(baud, 2, 0, &n), 0);
    EXPECT_EQ(n, 115200u);
    // The low sixteen bits of 65536 are all 0, so a cut-down store would look like a legal first
    // word; it must be refused instead.
    EXPECT_EQ(vorn_param_set_number(vorn_param_find("parity"), 2, 0, 65536), VORN_PARAM_EVALUE);
    // An address is not read as a number, even though it is four bytes wide.
    EXPECT_EQ(vorn_param_get_number(vorn_param_find("ip"), 1, 0, &n), VORN_PARAM_ENOTNUMBER);
}

TEST(Version, TheLibraryIsTheHeadersRelease)
{
    // The function returns the number built into the library, the macro the one built into this
    // test, so a library of another release fails here.
    EXPECT_EQ(vorn_version(), unsigned(VORNCFG_VERSION_NUMBER));
    // The release is pinned and must be raised together with the header.
    EXPECT_EQ(VORNCFG_VERSION_NUMBER, VORNCFG_VERSION_AT(1, 1, 0));
}

} // namespace
