// The program a power-cut campaign runs on the unit: it writes the parameter
// image the way one of the device's programs does, one operation after
// another, and says on its standard output (the console) what is durable.
//
//   powercut_workload run WORKLOAD SEED FIRST_SEQ [COUNT]
//       operations FIRST_SEQ, FIRST_SEQ+1, ... (COUNT of them, or until the
//       power goes); before each "pc: inflight SEQ STATE", after it returned
//       "pc: ack SEQ STATE", STATE naming what it stores: "P,T,D", the
//       digests of the parameter image, of tz_file.txt's and of
//       dst_file.txt's text ("-" for a time-zone file it leaves absent)
//   powercut_workload sweep WORKLOAD SEED SEQ HALT_AFTER
//       one operation with the flash armed to stop the machine after
//       HALT_AFTER program or erase operations (0: not armed; it prints how
//       many the operation took: "pc: flash-ops N")
//   powercut_workload check LAST INFLIGHT
//       after a power cut: each file (the parameter file, each time-zone
//       file) must be as the state LAST (the last acknowledged, or "none":
//       no file yet) or INFLIGHT ("none" when nothing was in flight) has it,
//       a time-zone file absent only when that state has none, and nothing
//       may be left under /jffs2 that a later write would trip over; when
//       it is, "pc: found STATE" names what the flash holds now, the state
//       the next check starts from
//   powercut_workload cost WORKLOAD SEED COUNT
//       COUNT operations on a flash that has filled, and what the flash
//       paid for them: "pc: cost WORKLOAD ops N program_ops N program_bytes N
//       erase_ops N"
//   powercut_workload export DIR
//       the two configuration files the import workload alternates between,
//       and beside each (import-a.tz, import-b.tz) the time-zone texts'
//       digests "T,D" an import of it leaves
//
// WORKLOAD: set (write_to_flash of whole images), setters (one parameter
// setter per operation), batch (50 setters between vorn_batch_begin and
// vorn_batch_commit), import (eeprom_import of an exported file), restore
// (restore_default2, after a set that makes it change the image) and plain,
// the baseline: the image rewritten in place (open with truncation, write,
// close), as a program without the library would.
//
// An image a workload stores is known before the operation starts: whole
// images come from the seed and the sequence number, and for the others the
// operation runs once inside a batch that is then aborted, which gives the
// image it will store without writing any of it (the EEPROM settings of an
// import or a reset, which no batch holds, are written twice).
//
// The import files are import-a.txt and import-b.txt in the directory
// POWERCUT_IMPORTS names (default: the current one).
//
// The flash-mapping layer's counters and halt switch are files in
// /sys/module/vornflash/parameters (or the directory POWERCUT_FLASH names):
// programs, program_bytes, erases and halt_after (0: never; N: let N program
// or erase operations through from now and stop the machine at the next).
// Without them the flash is not measured and sweep cannot arm.
#include "vorncfg/config_text.h"
#include "vorncfg/store.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

constexpr size_t kImage = 7020;
const char *const kFile = "/jffs2/user_parameter.txt";
const char *const kTemp = "/jffs2/user_parameter.txt.new";
const char *const kTimeZoneFiles[] = {"/jffs2/tz_file.txt", "/jffs2/dst_file.txt"};
constexpr unsigned kBatchSets = 50;
// Whole images written before a cost run measures: more than the flash holds.
constexpr uint64_t kWarmUp = 600;

using Image = std::vector<uint8_t>;

// ---------------------------------------------------------------- console

// Every line reaches the console before the program goes on: a line the
// campaign has not seen when the power goes must not be one the flash has
// already acted on.
void say(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void say(const char *fmt, ...)
{
    char line[256];
    va_list ap;
    va_start(ap, fmt);
    int n = vsnprintf(line, sizeof line - 1, fmt, ap);
    va_end(ap);
    if (n < 0)
        return;
    if (static_cast<size_t>(n) > sizeof line - 2)
        n = sizeof line - 2;
    line[n++] = '\n';
    for (int put = 0; put < n;) {
        ssize_t w = write(1, line + put, n - put);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            break;
        put += static_cast<int>(w);
    }
    (void)tcdrain(1); // a terminal: wait until the UART has sent it
    (void)fsync(1);   // a file: on its disk
}

// ---------------------------------------------------------------- images

uint64_t fnv1a(const uint8_t *p, size_t n)
{
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; i++)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

std::string digest(const Image &img)
{
    char s[17];
    snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(fnv1a(img.data(), img.size())));
    return s;
}

// splitmix64: a stream of values from (seed, seq) alone.
class Draw {
public:
    Draw(uint64_t seed, uint64_t seq, uint64_t salt = 0) : s_(seed * 0x9E3779B97F4A7C15ull ^ seq * 0xBF58476D1CE4E5B9ull ^ salt) {}
    uint64_t next()
    {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    unsigned below(unsigned n) { return static_cast<unsigned>(next() % n); }

private:
    uint64_t s_;
};

Image whole_image(uint64_t seed, uint64_t seq)
{
    Image img(kImage);
    Draw d(seed, seq, 1);
    for (size_t i = 0; i < kImage; i += 8) {
        uint64_t v = d.next();
        for (size_t k = 0; k < 8 && i + k < kImage; k++)
            img[i + k] = static_cast<uint8_t>(v >> (8 * k));
    }
    return img;
}

// The file at path as it is now (the parameter file by default); `present`
// false when there is none.
Image file_image(bool *present = nullptr, const char *path = kFile)
{
    Image img;
    int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (present)
        *present = fd >= 0;
    if (fd < 0)
        return img;
    uint8_t buf[4096];
    for (;;) {
        ssize_t r = read(fd, buf, sizeof buf);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        img.insert(img.end(), buf, buf + r);
    }
    close(fd);
    return img;
}

// What an operation leaves: the digest of the parameter image and of each
// time-zone file's text, "-" for an absent one.
struct State {
    std::string image, tz[2];
    std::string text() const { return image + "," + tz[0] + "," + tz[1]; }
};

// The text of a file as a digest, "-" when there is none.
std::string file_digest(const char *path)
{
    bool present;
    Image text = file_image(&present, path);
    return present ? digest(text) : "-";
}

void time_zone_now(std::string tz[2])
{
    for (int i = 0; i < 2; i++)
        tz[i] = file_digest(kTimeZoneFiles[i]);
}

// "P,T,D" read back; "none" (nothing written yet) is no file at all.
bool parse_state(const char *text, State *st)
{
    if (strcmp(text, "none") == 0) {
        *st = State{"none", {"-", "-"}};
        return true;
    }
    const char *c1 = strchr(text, ',');
    const char *c2 = c1 ? strchr(c1 + 1, ',') : nullptr;
    if (!c2 || strchr(c2 + 1, ','))
        return false;
    *st = State{std::string(text, c1), {std::string(c1 + 1, c2), std::string(c2 + 1)}};
    return true;
}

Image library_image()
{
    Image img(kImage);
    read_from_flash(0, img.data(), kImage);
    return img;
}

// ---------------------------------------------------------------- flash counters

struct Flash {
    long long program_ops = 0, program_bytes = 0, erase_ops = 0;
};

// The virtual unit's flash-mapping module keeps them as its parameters.
const char *flash_dir()
{
    static const char *const dir = [] {
        const char *given = getenv("POWERCUT_FLASH");
        if (given)
            return given;
        struct stat st;
        const char *unit = "/sys/module/vornflash/parameters";
        return stat(unit, &st) == 0 ? unit : static_cast<const char *>(nullptr);
    }();
    return dir;
}

long long read_number(const char *name)
{
    std::string path = std::string(flash_dir()) + "/" + name;
    FILE *f = fopen(path.c_str(), "r");
    long long v = -1;
    if (f) {
        if (fscanf(f, "%lld", &v) != 1)
            v = -1;
        fclose(f);
    }
    return v;
}

Flash flash_now()
{
    Flash f;
    if (flash_dir()) {
        f.program_ops = read_number("programs");
        f.program_bytes = read_number("program_bytes");
        f.erase_ops = read_number("erases");
    }
    return f;
}

bool arm(long n)
{
    if (!flash_dir())
        return false;
    std::string path = std::string(flash_dir()) + "/halt_after";
    FILE *f = fopen(path.c_str(), "w");
    if (!f)
        return false;
    bool ok = fprintf(f, "%ld\n", n) > 0;
    return fclose(f) == 0 && ok;
}

// ---------------------------------------------------------------- operations

// One parameter-file setter with a value drawn for it.
void one_setter(Draw &d)
{
    unsigned port = 1 + d.below(8);
    switch (d.below(6)) {
    case 0: set_baud_rate(port, d.below(15)); break;
    case 1: set_link_mode(port, d.below(3)); break;
    case 2: set_local_port(port, 1 + d.below(65535)); break;
    case 3: set_des_port(port, 1 + d.below(65535)); break;
    case 4: {
        uint8_t ip[4] = {10, static_cast<uint8_t>(d.below(256)), static_cast<uint8_t>(d.below(256)),
                         static_cast<uint8_t>(1 + d.below(254))};
        set_des_ip(port, ip);
        break;
    }
    default: {
        char name[32] = {};
        snprintf(name, sizeof name, "unit-%08x", static_cast<unsigned>(d.next()));
        set_snmp_sysname(name);
        break;
    }
    }
}

std::string import_file(uint64_t seq, const char *suffix = ".txt")
{
    const char *dir = getenv("POWERCUT_IMPORTS");
    return std::string(dir ? dir : ".") + (seq % 2 ? "/import-b" : "/import-a") + suffix;
}

// The time-zone texts an import of the file leaves, as the export found them.
bool import_time_zone(uint64_t seq, std::string tz[2])
{
    FILE *f = fopen(import_file(seq, ".tz").c_str(), "r");
    char line[64] = {};
    bool ok = f && fgets(line, sizeof line, f);
    if (f)
        fclose(f);
    line[strcspn(line, "\n")] = 0;
    State st;
    if (!ok || !parse_state((std::string("image,") + line).c_str(), &st))
        return false;
    tz[0] = st.tz[0];
    tz[1] = st.tz[1];
    return true;
}

enum class Kind { set, setters, batch, import, restore, plain };

struct Workload {
    const char *name;
    Kind kind;
};

const Workload kWorkloads[] = {
    {"set", Kind::set},       {"setters", Kind::setters}, {"batch", Kind::batch},
    {"import", Kind::import}, {"restore", Kind::restore}, {"plain", Kind::plain},
};

const Workload *find_workload(const char *name)
{
    for (const Workload &w : kWorkloads)
        if (strcmp(w.name, name) == 0)
            return &w;
    return nullptr;
}

// The restore workload alternates: a set of a whole image, then the factory
// defaults over it, so each operation changes what is stored. For the cost
// of restore_default2 alone, `alone` keeps only the resets.
bool restore_turn(uint64_t seq, bool alone) { return alone || seq % 2 == 1; }

// The library operation's calls, without any check; true when it reported success.
bool library_calls(const Workload &w, uint64_t seed, uint64_t seq, bool alone)
{
    switch (w.kind) {
    case Kind::set: {
        Image img = whole_image(seed, seq);
        return write_to_flash(0, img.data(), kImage) == 0;
    }
    case Kind::setters: {
        Draw d(seed, seq, 2);
        one_setter(d);
        return vorn_store_status() == 0;
    }
    case Kind::batch: {
        Draw d(seed, seq, 3);
        vorn_batch_begin();
        for (unsigned i = 0; i < kBatchSets; i++)
            one_setter(d);
        return vorn_batch_commit() == 0;
    }
    case Kind::import:
        return eeprom_import(import_file(seq).c_str()) == 0;
    case Kind::restore:
        if (!restore_turn(seq, alone)) {
            Image img = whole_image(seed, seq);
            return write_to_flash(0, img.data(), kImage) == 0;
        }
        return restore_default2() != -1;
    case Kind::plain:
        break;
    }
    return false;
}

// The time-zone files the operation leaves: an import's texts, none of the
// rule after a reset (which removes it), else as they are. False when the
// import's are not known.
bool expected_time_zone(const Workload &w, uint64_t seq, bool alone, std::string tz[2])
{
    time_zone_now(tz);
    if (w.kind == Kind::import)
        return import_time_zone(seq, tz);
    if (w.kind == Kind::restore && restore_turn(seq, alone))
        tz[0] = "-";
    return true;
}

// The image the operation stores, found without storing anything.
Image expected_image(const Workload &w, uint64_t seed, uint64_t seq, bool alone)
{
    if (w.kind == Kind::set || w.kind == Kind::plain || (w.kind == Kind::restore && !restore_turn(seq, alone)))
        return whole_image(seed, seq);
    vorn_batch_begin();
    library_calls(w, seed, seq, alone);
    Image img = library_image();
    vorn_batch_abort();
    return img;
}

bool plain_rewrite(const Image &img)
{
    int fd = open(kFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    bool ok = write(fd, img.data(), img.size()) == static_cast<ssize_t>(img.size());
    return close(fd) == 0 && ok;
}

bool exists(const char *path)
{
    struct stat st;
    return lstat(path, &st) == 0;
}

// One operation, announced and acknowledged. `halt_after` > 0 arms the
// flash just before it. Returns false (after saying why) on a fault.
bool operation(const Workload &w, uint64_t seed, uint64_t seq, long halt_after, Flash *used, bool alone)
{
    State want_state;
    if (!expected_time_zone(w, seq, alone, want_state.tz)) {
        say("pc: fault %llu the time-zone texts of %s are not known", static_cast<unsigned long long>(seq),
            import_file(seq, ".tz").c_str());
        return false;
    }
    // An import's preview (in a batch, which holds no time-zone file) already
    // writes the time-zone files: they are in flight before it starts.
    if (w.kind == Kind::import) {
        want_state.image = digest(file_image());
        say("pc: inflight %llu %s", static_cast<unsigned long long>(seq), want_state.text().c_str());
    }
    const Image want = expected_image(w, seed, seq, alone);
    want_state.image = digest(want);
    const std::string d = want_state.text();
    say("pc: inflight %llu %s", static_cast<unsigned long long>(seq), d.c_str());
    if (halt_after > 0 && !arm(halt_after)) {
        say("pc: fault %llu cannot arm the flash", static_cast<unsigned long long>(seq));
        return false;
    }
    Flash before = flash_now();
    bool ok = w.kind == Kind::plain ? plain_rewrite(want) : library_calls(w, seed, seq, alone);
    Flash after = flash_now();
    if (halt_after > 0)
        arm(0);
    if (used) {
        used->program_ops += after.program_ops - before.program_ops;
        used->program_bytes += after.program_bytes - before.program_bytes;
        used->erase_ops += after.erase_ops - before.erase_ops;
    }
    const Image got = file_image();
    if (!ok) {
        say("pc: fault %llu the %s operation reported a failure (store status %d)",
            static_cast<unsigned long long>(seq), w.name, vorn_store_status());
        return false;
    }
    if (got != want) {
        say("pc: fault %llu the file holds %zu bytes, digest %s, not the image stored",
            static_cast<unsigned long long>(seq), got.size(), digest(got).c_str());
        return false;
    }
    State got_state;
    time_zone_now(got_state.tz);
    if (got_state.tz[0] != want_state.tz[0] || got_state.tz[1] != want_state.tz[1]) {
        say("pc: fault %llu the time-zone files are %s,%s, not %s,%s", static_cast<unsigned long long>(seq),
            got_state.tz[0].c_str(), got_state.tz[1].c_str(), want_state.tz[0].c_str(), want_state.tz[1].c_str());
        return false;
    }
    if (w.kind != Kind::plain && exists(kTemp)) {
        say("pc: fault %llu the temporary file is left after the write", static_cast<unsigned long long>(seq));
        return false;
    }
    say("pc: ack %llu %s", static_cast<unsigned long long>(seq), d.c_str());
    return true;
}

// ---------------------------------------------------------------- commands

int run(const Workload &w, uint64_t seed, uint64_t first, uint64_t count)
{
    say("pc: ready %s seed %llu from %llu", w.name, static_cast<unsigned long long>(seed),
        static_cast<unsigned long long>(first));
    for (uint64_t seq = first; count == 0 || seq < first + count; seq++)
        if (!operation(w, seed, seq, 0, nullptr, false))
            return 1;
    return 0;
}

int sweep(const Workload &w, uint64_t seed, uint64_t seq, long halt_after)
{
    Flash used;
    // Armed or not, the operation is the same: the count printed by an
    // unarmed run is the number of points the sweep has.
    if (!operation(w, seed, seq, halt_after, &used, false))
        return 1;
    say("pc: flash-ops %lld", used.program_ops + used.erase_ops);
    return 0;
}

int cost(const Workload &w, uint64_t seed, uint64_t count)
{
    if (!flash_dir()) {
        say("pc: fault 0 no flash counters (POWERCUT_FLASH)");
        return 1;
    }
    // A fresh flash has room for some 400 images before JFFS2 must collect
    // garbage: measure once it has filled, as on a unit in service.
    for (uint64_t seq = 1; seq <= kWarmUp; seq++) {
        Image img = whole_image(seed ^ 0xF111, seq);
        if (write_to_flash(0, img.data(), kImage) != 0) {
            say("pc: fault %llu a warm-up write failed", static_cast<unsigned long long>(seq));
            return 1;
        }
    }
    sync();
    Flash before = flash_now();
    for (uint64_t seq = 1; seq <= count; seq++) {
        // Only the operation itself reaches the flash: the preview writes nothing.
        if (!operation(w, seed, seq, 0, nullptr, true))
            return 1;
    }
    sync();
    Flash after = flash_now();
    say("pc: cost %s ops %llu program_ops %lld program_bytes %lld erase_ops %lld", w.name,
        static_cast<unsigned long long>(count), after.program_ops - before.program_ops,
        after.program_bytes - before.program_bytes, after.erase_ops - before.erase_ops);
    return 0;
}

// The names a cut may leave under /jffs2 besides the parameter file: its lock,
// the time-zone files an import writes (a reset removes one), and the
// temporaries beside them that the next write removes.
bool expected_name(const char *name)
{
    static const char *const names[] = {"user_parameter.txt", "user_parameter.txt.lock", "user_parameter.txt.new",
                                        "tz_file.txt", "dst_file.txt"};
    for (const char *n : names)
        if (strcmp(n, name) == 0)
            return true;
    // A time-zone file's own temporary, ".NAME.new-" and six random characters.
    for (const char *prefix : {".tz_file.txt.new-", ".dst_file.txt.new-"})
        if (strncmp(name, prefix, strlen(prefix)) == 0 && strlen(name) == strlen(prefix) + 6)
            return true;
    return false;
}

int check(const char *last_text, const char *inflight_text)
{
    State last, inflight;
    if (!parse_state(last_text, &last) || !parse_state(inflight_text, &inflight)) {
        say("pc: check lost the states %s and %s cannot be read", last_text, inflight_text);
        return 1;
    }
    bool present;
    const Image got = file_image(&present);
    const std::string d = digest(got);
    std::string why;
    const char *which = nullptr;
    if (!present || got.empty()) {
        // Nothing acknowledged yet: no file (or the empty one a first write
        // creates before its rename) is the state before it.
        if (last.image == "none")
            which = "none";
        else
            why = present ? "the parameter file is empty" : "the parameter file is gone";
    } else if (got.size() != kImage) {
        why = "the parameter file holds " + std::to_string(got.size()) + " bytes";
    } else if (d == last.image) {
        which = "last";
    } else if (d == inflight.image) {
        which = "inflight";
    } else {
        why = "the parameter file is neither image (digest " + d + ")";
    }

    // Each time-zone file as the last state or the one in flight has it: a
    // torn, empty or vanished one loses the unit's time zone as surely as a
    // lost image loses the rest.
    std::string tz[2];
    time_zone_now(tz);
    for (int i = 0; i < 2 && why.empty(); i++) {
        if (tz[i] == last.tz[i] || (inflight_text != std::string("none") && tz[i] == inflight.tz[i]))
            continue;
        const char *name = strrchr(kTimeZoneFiles[i], '/') + 1;
        struct stat st;
        if (tz[i] == "-")
            why = "the time-zone file " + std::string(name) + " is gone";
        else
            why = "the time-zone file " + std::string(name) + " is neither text (" +
                  std::to_string(stat(kTimeZoneFiles[i], &st) == 0 ? st.st_size : 0) + " bytes, digest " + tz[i] +
                  ")";
    }

    std::string leftover;
    if (DIR *dir = opendir("/jffs2")) {
        while (struct dirent *e = readdir(dir)) {
            if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0)
                continue;
            std::string path = std::string("/jffs2/") + e->d_name;
            struct stat st;
            if (lstat(path.c_str(), &st) != 0)
                continue;
            if (!expected_name(e->d_name) || !S_ISREG(st.st_mode)) {
                if (why.empty())
                    why = "left under /jffs2: " + std::string(e->d_name);
                continue;
            }
            if (strcmp(e->d_name, "user_parameter.txt.new") == 0)
                leftover = " leftover=" + std::string(e->d_name) + ",links=" + std::to_string(st.st_nlink);
        }
        closedir(dir);
    }
    if (!why.empty()) {
        say("pc: check lost %s%s", why.c_str(), leftover.c_str());
        return 1;
    }
    say("pc: check whole %s%s", which, leftover.c_str());
    say("pc: found %s,%s,%s", strcmp(which, "none") == 0 ? "none" : d.c_str(), tz[0].c_str(), tz[1].c_str());
    return 0;
}

int export_files(const char *dir)
{
    // Two configurations that differ in every kind of setting the import
    // writes: the second one with a daylight-saving rule, so that importing
    // them in turn rewrites both time-zone files, and removes the rule file.
    for (unsigned k = 0; k < 2; k++) {
        if (restore_default2() == -1)
            return 1;
        Draw d(7, k, 4);
        vorn_batch_begin();
        for (unsigned i = 0; i < 4 * kBatchSets; i++)
            one_setter(d);
        if (vorn_batch_commit() != 0)
            return 1;
        if (k == 1) {
            FILE *rule = fopen(kTimeZoneFiles[0], "w");
            if (!rule || fputs("1 1 3 2 0 2 10 1 0 3\n", rule) < 0 || fclose(rule) != 0)
                return 1;
        }
        std::string path = std::string(dir) + (k ? "/import-b.txt" : "/import-a.txt");
        if (eeprom_export(path.c_str()) == 1) {
            say("pc: fault 0 the export to %s failed (store status %d)", path.c_str(), vorn_store_status());
            return 1;
        }
    }
    // What each import leaves in the time-zone files, the same whatever was
    // imported before it (each file is imported after itself and the other).
    setenv("POWERCUT_IMPORTS", dir, 1);
    std::string seen[2];
    for (uint64_t seq = 0; seq < 4; seq++) {
        std::string tz[2];
        if (eeprom_import(import_file(seq).c_str()) != 0)
            return 1;
        time_zone_now(tz);
        const std::string text = tz[0] + "," + tz[1];
        if (seq >= 2 && text != seen[seq % 2]) {
            say("pc: fault 0 importing %s left %s once and %s once", import_file(seq).c_str(), seen[seq % 2].c_str(),
                text.c_str());
            return 1;
        }
        seen[seq % 2] = text;
        FILE *f = fopen(import_file(seq, ".tz").c_str(), "w");
        if (!f || fprintf(f, "%s\n", text.c_str()) < 0 || fclose(f) != 0)
            return 1;
    }
    say("pc: exported");
    return 0;
}

uint64_t number(const char *s) { return strtoull(s, nullptr, 10); }

int usage()
{
    fprintf(stderr, "usage: powercut_workload run|sweep|check|cost|export ... (see the source's header)\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return usage();
    const std::string cmd = argv[1];
    if (cmd == "check" && argc == 4)
        return check(argv[2], argv[3]);
    if (cmd == "export" && argc == 3)
        return export_files(argv[2]);
    if (argc < 3)
        return usage();
    const Workload *w = find_workload(argv[2]);
    if (!w) {
        fprintf(stderr, "powercut_workload: no workload '%s'\n", argv[2]);
        return 2;
    }
    if (cmd == "run" && (argc == 5 || argc == 6))
        return run(*w, number(argv[3]), number(argv[4]), argc == 6 ? number(argv[5]) : 0);
    if (cmd == "sweep" && argc == 6)
        return sweep(*w, number(argv[3]), number(argv[4]), strtol(argv[5], nullptr, 10));
    if (cmd == "cost" && argc == 5)
        return cost(*w, number(argv[3]), number(argv[4]));
    return usage();
}
