// The configuration text file: exact bytes written, and what the reader makes
// of well-formed, malformed and over-long input.
#include "tests/config_text/chain_text.h"
#include "tests/support/capture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/unit.h"
#include "config_text/text_load.h"

#include <vorncfg/config_text.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <map>
#include <string>
#include <vector>

using namespace std::string_literals;
using namespace vorn::test;

namespace {

class TextFile : public UnitTest {};

void put(const std::string &path, const std::string &text)
{
    // The bytes are copied by iterator and not up to a NUL, so texts with a NUL inside reach the
    // file whole.
    write_file(path, Bytes(text.begin(), text.end()));
}

TEST_F(TextFile, save_writes_blocks_each_ended_by_an_empty_line)
{
    // The last argument of createItem and createSection is the predecessor to link after. The save
    // is given b, the last section, yet [A] is written first, so any section of the chain may be
    // passed. The null value of y is written as an empty one.
    Item *x = createItem("x", "1", nullptr);
    createItem("y", nullptr, x);
    Section *a = createSection("A", x, nullptr);
    Section *b = createSection("B", nullptr, a);
    std::string err = stderr_of([&] { EXPECT_EQ(saveToFile(b, "/tmp/cfg.txt"), 4) << "length of \"[B]\\n\""; });
    EXPECT_EQ(err, "");
    EXPECT_EQ(read_file("/tmp/cfg.txt"), "[A]\nx=1\ny=\n\n[B]\n\n");
    freeSectionChain(a);
}

TEST_F(TextFile, save_writes_the_longest_texts_whole)
{
    std::string name(63, 'N'), key(63, 'K'), value(127, 'V');
    Section *s = createSection(name.c_str(), createItem(key.c_str(), value.c_str(), nullptr), nullptr);
    // The result is the length of the last line with text, not of the whole file: key, equals
    // sign, value and line feed make 63 + 1 + 127 + 1 = 192. These lengths are also the longest
    // the loader accepts; load_cases shows one character more being refused.
    EXPECT_EQ(saveToFile(s, "/tmp/cfg.txt"), 63 + 1 + 127 + 1);
    EXPECT_EQ(read_file("/tmp/cfg.txt"), "[" + name + "]\n" + key + "=" + value + "\n\n");
    freeSectionChain(s);
}

TEST_F(TextFile, save_failures_return_0_with_their_messages)
{
    // A failed save returns 0. A successful one returns the length of a line, which is above 0, so
    // callers can test the result as true or false.
    Section *s = createSection("A", createItem("x", "1", nullptr), nullptr);
    EXPECT_EQ(stderr_of([&] { EXPECT_EQ(saveToFile(s, "/tmp/no/dir/cfg.txt"), 0); }),
              "error: saveToFile():: cannot open file!!\n");
    // A device is never written into (nor a FIFO waited on).
    EXPECT_EQ(stderr_of([&] { EXPECT_EQ(saveToFile(s, "/dev/full"), 0); }),
              "error: saveToFile():: /dev/full is not a regular file.\n"
              "error: saveToFile():: cannot open file!!\n");
    freeSectionChain(s);
}

// Names in dir that an interrupted save of NAME there could leave.
std::vector<std::string> temporaries_in(const char *dir)
{
    // A directory that can't be opened gives an empty list, the same as one without temporaries.
    std::vector<std::string> found;
    if (DIR *d = opendir(dir)) {
        while (struct dirent *e = readdir(d))
            if (strstr(e->d_name, ".export-") != nullptr)
                found.push_back(e->d_name);
        closedir(d);
    }
    return found;
}

// A save replaces the file whole: the old file is never truncated or written
// (a reader that has it open keeps reading it), its mode is kept, and a link
// at the path leads to the file replaced, as a write through it did.
TEST_F(TextFile, save_replaces_the_file_whole_keeping_its_mode_and_links)
{
    Section *s = createSection("A", createItem("x", "1", nullptr), nullptr);
    put("/tmp/cfg.txt", "[old]\n\n");
    ASSERT_EQ(chmod("/tmp/cfg.txt", 0640), 0);
    ASSERT_EQ(symlink("/tmp/cfg.txt", "/tmp/cfg-link.txt"), 0);
    // The descriptor is opened before the save and holds on to the old file. If the save truncated
    // or rewrote that file, the read through it below would show the new text or fewer bytes.
    int held = open("/tmp/cfg.txt", O_RDONLY);
    ASSERT_GE(held, 0);
    EXPECT_EQ(saveToFile(s, "/tmp/cfg-link.txt"), 4);
    EXPECT_EQ(read_file("/tmp/cfg.txt"), "[A]\nx=1\n\n");
    char old[16] = {};
    // The old text is 7 bytes: five for "[old]" and two line feeds. Reading at most 15 of the 16
    // bytes leaves the final zero in place for the string comparison.
    EXPECT_EQ(pread(held, old, sizeof old - 1, 0), 7);
    EXPECT_STREQ(old, "[old]\n\n");
    close(held);
    struct stat st;
    // lstat looks at the link itself. A save that renamed over the given path would have left a
    // regular file here and the link's target unchanged.
    ASSERT_EQ(lstat("/tmp/cfg-link.txt", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat("/tmp/cfg.txt", &st), 0);
    // The mask removes the file type bits. 0640 was set by hand above, so a new file that merely
    // took its mode from the umask would be likely to differ.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(temporaries_in("/tmp"), std::vector<std::string>{});
    unlink("/tmp/cfg-link.txt");
    freeSectionChain(s);
}

// A writable file in a directory the caller may not write takes the save in
// place, as it always did: no temporary can be made beside it.
TEST_F(TextFile, a_save_into_a_directory_that_cannot_be_written_goes_in_place)
{
    Section *s = createSection("A", createItem("x", "1", nullptr), nullptr);
    ASSERT_EQ(mkdir("/tmp/fixed", 0755), 0);
    put("/tmp/fixed/cfg.txt", "[old]\n\n");
    ASSERT_EQ(chmod("/tmp/fixed/cfg.txt", 0666), 0);
    // Without write permission on the directory no file can be created or renamed in it, while the
    // file itself, with mode 0666, can still be opened for writing.
    ASSERT_EQ(chmod("/tmp/fixed", 0555), 0);
    int saved = saveToFile(s, "/tmp/fixed/cfg.txt");
    // The permission is given back before any check, since removing the file below needs a
    // writable directory. The result is kept in a variable so that no assertion can leave the test
    // before this line.
    chmod("/tmp/fixed", 0755);
    EXPECT_EQ(saved, 4);
    EXPECT_EQ(read_file("/tmp/fixed/cfg.txt"), "[A]\nx=1\n\n");
    EXPECT_EQ(temporaries_in("/tmp/fixed"), std::vector<std::string>{});
    unlink("/tmp/fixed/cfg.txt");
    rmdir("/tmp/fixed");
    freeSectionChain(s);
}

TEST_F(TextFile, a_save_whose_write_fails_leaves_the_earlier_file_and_no_temporary)
{
    std::string value(127, 'V');
    Section *s = createSection("A", createItem("x", value.c_str(), nullptr), nullptr);
    put("/tmp/cfg.txt", "[old]\n\n");
    std::string err;
    {
        // The file would need 4 + 130 + 1 = 135 bytes, so the limit strikes in the middle of the
        // item line. The inner block ends the limit's life before the checks read files again.
        FileSizeLimit limit(64); // the new file stops after 64 bytes
        err = stderr_of([&] { EXPECT_EQ(saveToFile(s, "/tmp/cfg.txt"), 0); });
    }
    EXPECT_EQ(err, "error: saveToFile():: fwrite() error!!\n");
    // The earlier file survives because the new text is written beside it and takes its place only
    // once complete.
    EXPECT_EQ(read_file("/tmp/cfg.txt"), "[old]\n\n");
    EXPECT_EQ(temporaries_in("/tmp"), std::vector<std::string>{});
    freeSectionChain(s);
}

// In the expected chain each section is its name in brackets followed by its items in braces, each
// ended by a bar; "(null)" stands for no section at all. The text keeps line ends inside names
// visible.
struct LoadCase {
    const char *name;
    std::string file;
    std::string chain; // chain_text of the result
    std::string err;
};

// A load that stops early still returns the sections read up to then, so a non-null result doesn't
// mean the whole file was read; in these cases the error text tells the difference. In "value too
// long", x=1 is kept, while the long item and the valid y=2 after it are lost.
TEST_F(TextFile, load_cases)
{
    // The line is far longer than a small read buffer and ends in "x=1". A reader that took it in
    // pieces and judged each piece as a line would find an item in its tail.
    const std::string long_comment = "#" + std::string(1500, 'c') + "x=1\n";
    const LoadCase cases[] = {
        {"lf", "[A]\nx=1\ny=\n\n[B]\n\n", "[A]{x=1|y=|}[B]{}", ""},
        {"crlf", "[A]\r\nx=1\r\ny=\r\n\r\n[B]\r\n\r\n", "[A]{x=1|y=|}[B]{}", ""},
        {"no final line end", "[A]\nx=1", "[A]{x=1|}", ""},
        {"further equals belong to the value", "[A]\nkey=a=b\n", "[A]{key=a=b|}", ""},
        {"blanks are kept", "[A]\n k = v \n", "[A]{ k = v |}", ""},
        {"text after the bracket is dropped", "[A] trailing\nx=1\n", "[A]{x=1|}", ""},
        {"no closing bracket keeps the line end", "[A\nx=1\n", "[A\n]{x=1|}", ""},
        {"comments only in the first column", "#c\n[A]\n#x=1\ny=2\n", "[A]{y=2|}", ""},
        {"same name twice stays two sections", "[A]\nx=1\n[A]\nx=2\n", "[A]{x=1|}[A]{x=2|}", ""},
        {"only comments and empty lines", "# one\n\n\r\n#two\n", "(null)", ""},
        {"item before any section", "x=1\n[A]\n", "(null)",
         "error: findSection():: sect isn't allow to NULL.\n"
         "error: addItem():: sect isn't allow to NULL\n"
         "error: loadFromFile():: can't add item [x] to section []\n"},
        {"line without equals stops the load", "[A]\nx=1\n[B]\ny=2\noops\n[C]\nz=3\n", "[A]{x=1|}[B]{y=2|}",
         "error: loadFromFile():: file format is missing!!\n"},
        {"blank first column is an item line", "[A]\n #x\n", "[A]{}",
         "error: loadFromFile():: file format is missing!!\n"},
        {"longest texts", "[" + std::string(63, 'N') + "]\n" + std::string(63, 'K') + "=" + std::string(127, 'V') + "\n",
         "[" + std::string(63, 'N') + "]{" + std::string(63, 'K') + "=" + std::string(127, 'V') + "|}", ""},
        {"section name too long", "[A]\nx=1\n[" + std::string(64, 'N') + "]\ny=2\n", "[A]{x=1|}",
         "error: loadFromFile():: section name [" + std::string(64, 'N') + "] is too long.\n"},
        {"key too long", "[A]\nx=1\n" + std::string(64, 'K') + "=1\ny=2\n", "[A]{x=1|}",
         "error: loadFromFile():: item key [" + std::string(64, 'K') + "] is too long.\n"},
        {"value too long", "[A]\nx=1\nv=" + std::string(128, 'V') + "\ny=2\n", "[A]{x=1|}",
         "error: loadFromFile():: value of item [v] is too long.\n"},
        {"value too long before its crlf", "[A]\nv=" + std::string(127, 'V') + "\r\n", "[A]{v=" + std::string(127, 'V') + "|}", ""},
        {"tail of a long comment is no item", "[A]\n" + long_comment + "y=2\n", "[A]{y=2|}", ""},
        // A value cut at a NUL would be another value.
        {"a NUL in an item line stops the load", "[A]\nw=0\nx=1\0junk\n[B]\ny=2\n"s, "[A]{w=0|}",
         "error: loadFromFile():: line 3 holds a NUL byte.\n"},
        {"a NUL in a section line stops the load", "[A]\nx=1\n[B\0junk]\ny=2\n"s, "[A]{x=1|}",
         "error: loadFromFile():: line 3 holds a NUL byte.\n"},
        {"a NUL in a comment hides no line", "#c\0\n[A]\nx=1\n"s, "[A]{x=1|}", ""},
    };
    for (const LoadCase &c : cases) {
        put("/tmp/cfg.txt", c.file);
        Section *chain = nullptr;
        std::string err = stderr_of([&] { chain = loadFromFile("/tmp/cfg.txt"); });
        EXPECT_EQ(chain_text(chain), c.chain) << c.name;
        EXPECT_EQ(err, c.err) << c.name;
        // The result is null when the file has no section, or when it fails before the first one.
        // Otherwise it is the last section, so a caller that wants the first has to rewind, as
        // lines_text does.
        if (chain != nullptr) {
            EXPECT_EQ(chain->next, nullptr) << c.name << ": the last section is returned";
        }
        freeSectionChain(chain);
    }
}

// What the loader tells a caller that names lines: each record with the line it came
// from, in file order, and the line that stopped the reading with its text.
std::string lines_text(const std::string &path)
{
    // Records are known by their address, which lets the lines told during the load be matched
    // with the finished chain afterwards.
    struct Seen {
        std::map<const void *, unsigned> line;
        std::string stop;
    } seen;
    Section *chain = nullptr;
    stderr_of([&] {
        // The callback captures nothing and gets its state through ctx, which points to seen.
        chain = vorn::config_text::load_file(path.c_str(), [](unsigned line, const void *record, const char *text,
                                                              size_t size, void *ctx) {
            Seen &s = *static_cast<Seen *>(ctx);
            // A null record marks the call for the stopping line; a call with a record gives a
            // section or item its line. The stopping text is built with its size because it may
            // hold a NUL.
            if (record != nullptr)
                s.line[record] = line;
            else
                s.stop = " stop " + std::to_string(line) + " '" + std::string(text, size) + "'";
        }, &seen);
    });
    std::string out;
    for (Section *s = rewindSection(chain); s != nullptr; s = s->next) {
        out += std::to_string(seen.line[s]) + "[" + s->name + "]";
        for (Item *i = s->items; i != nullptr; i = i->next)
            out += " " + std::to_string(seen.line[i]) + i->key;
        out += " ";
    }
    // The chain can be freed only now, because the loop above reads names and keys from it.
    freeSectionChain(chain);
    return out + "|" + seen.stop;
}

TEST_F(TextFile, load_tells_the_line_of_each_record_and_of_the_stop)
{
    const std::string long_comment = "#" + std::string(1500, 'c') + "x=1\n";
    const struct {
        const char *name;
        std::string file, lines;
    } cases[] = {
        {"blank lines and comments count", "#c\n\n[A]\nx=1\n\r\ny=2\n[B]\n", "3[A] 4x 6y 7[B] |"},
        {"a byte-order mark is no line", "\xEF\xBB\xBF[A]\nx=1\n", "1[A] 2x |"},
        {"a long line is one line", "[A]\n" + long_comment + "y=2\n", "1[A] 3y |"},
        {"the stopping line and its text", "[A]\nx=1\r\noops\r\n[B]\n", "1[A] 2x | stop 3 'oops'"},
        {"an item before any section", "#c\nx=1\n", "| stop 2 'x=1'"},
        {"a key too long", "[A]\n" + std::string(64, 'K') + "=1\n", "1[A] | stop 2 '" + std::string(64, 'K') + "=1'"},
        {"no final line end", "[A]\nx=1", "1[A] 2x |"},
        {"a NUL is part of the text told", "[A]\nx=1\0y\r\n"s, "1[A] | stop 2 'x=1\0y'"s},
    };
    for (const auto &c : cases) {
        put("/tmp/cfg.txt", c.file);
        EXPECT_EQ(lines_text("/tmp/cfg.txt"), c.lines) << c.name;
    }
}

TEST_F(TextFile, load_of_a_missing_file)
{
    // The pointer starts as a value that is not null and is not dereferenced, so the null checked
    // below must come from the call.
    Section *chain = reinterpret_cast<Section *>(1);
    EXPECT_EQ(stderr_of([&] { chain = loadFromFile("/tmp/none.txt"); }),
              "error: loadFromFile():: cannot open file[/tmp/none.txt].\n");
    EXPECT_EQ(chain, nullptr);
}

TEST_F(TextFile, saved_file_loads_back_to_the_same_bytes)
{
    // The bytes come back unchanged because this text already has the form the saver writes: line
    // feeds alone, an empty line after each section and no comments. CR LF ends or comments would
    // load but not return. The alias value covers outer blanks and a second equals sign.
    const std::string text = "[DNS]\ndns1=192.0.2.53\n\n[COM2]\ncom_baud_rate=9600\nalias= a b=c \n\n[EMPTY]\n\n";
    put("/tmp/in.txt", text);
    Section *chain = loadFromFile("/tmp/in.txt");
    ASSERT_NE(chain, nullptr);
    EXPECT_GT(saveToFile(chain, "/web/out.txt"), 0);
    EXPECT_EQ(read_file("/web/out.txt"), text);
    // 128 bytes hold the longest value of 127 characters and its end mark.
    char out[128] = "";
    EXPECT_EQ(findValue(chain, "COM2", "alias", out), 1);
    EXPECT_STREQ(out, " a b=c ");
    freeSectionChain(chain);
}

} // namespace
