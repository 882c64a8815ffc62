// What batches cost a thread: every thread of a program that links the library
// carries its thread-local block, so that block stays small, and a batch's
// images are the thread's only while the batch is open, even when the thread
// ends inside it; a batch that cannot get them says so and writes nothing.
#include "tests/support/unit.h"

#include "vorncfg/store.h"

#include <errno.h>
#include <link.h>
#include <malloc.h>
#include <string.h>
#include <string>
#include <thread>

using namespace vorn::test;

namespace {

constexpr size_t kImage = 7020;

#ifndef __SANITIZE_ADDRESS__
// The sanitizer's allocator cannot be stood in for; without it this program's
// malloc comes first for the library too, and refuses the batch's images
// (three images, a size nothing else asks for here) while armed.
bool g_refuse_images;
#endif

} // namespace

#ifndef __SANITIZE_ADDRESS__
extern "C" void *__libc_malloc(size_t size);
extern "C" void *malloc(size_t size) noexcept
{
    if (g_refuse_images && size >= 3 * kImage)
        return nullptr;
    return __libc_malloc(size);
}
#endif

namespace {

class BatchMemoryTest : public UnitTest {
protected:
    void SetUp() override
    {
        UnitTest::SetUp();
        before_ = Bytes(kImage);
        for (size_t i = 0; i < before_.size(); i++)
            before_[i] = static_cast<uint8_t>(i * 5 + 1);
        set_param_file(before_);
    }
    Bytes before_;
};

Bytes at(const Bytes &image, size_t offset, size_t n)
{
    return Bytes(image.begin() + static_cast<long>(offset), image.begin() + static_cast<long>(offset + n));
}

struct LibraryTls {
    std::string name;
    size_t size = 0;
};

int find_library_tls(struct dl_phdr_info *info, size_t, void *data)
{
    auto *tls = static_cast<LibraryTls *>(data);
    if (!strstr(info->dlpi_name, "libvorncfg.so"))
        return 0;
    tls->name = info->dlpi_name;
    for (int i = 0; i < info->dlpi_phnum; i++)
        if (info->dlpi_phdr[i].p_type == PT_TLS)
            tls->size = info->dlpi_phdr[i].p_memsz;
    return 1;
}

// The C library takes every loaded object's thread-local block from the top
// of each thread's stack, batch or not.
TEST(LibraryTlsTest, every_thread_carries_64_bytes_of_the_library_at_most)
{
    LibraryTls tls;
    dl_iterate_phdr(find_library_tls, &tls);
    ASSERT_FALSE(tls.name.empty()) << "the library is not loaded";
    EXPECT_LE(tls.size, 64u) << tls.name << ": the size of its TLS program header";
}

// Memory of the C library's heap in use, over all its arenas.
size_t heap_in_use() { return mallinfo2().uordblks; }

TEST_F(BatchMemoryTest, a_thread_that_ends_inside_a_batch_gives_its_images_back_and_writes_nothing)
{
    const uint8_t raw[3] = {9, 8, 7};
    auto ends_inside = [&](bool commit) {
        std::thread([&] {
            vorn_batch_begin();
            uint8_t seen[3];
            read_from_flash(100, seen, 3);
            vorn_batch_begin();
            write_to_flash(100, raw, 3);
            if (commit) {
                vorn_batch_commit();
                vorn_batch_commit();
            }
        }).join();
    };
    // A first thread settles what any thread costs the C library.
    ends_inside(true);
    set_param_file(before_);
    const size_t in_use = heap_in_use();
    ends_inside(false);
    // Under the address sanitizer the leak check at exit fails this program
    // instead: its allocations are not the C library's heap.
    EXPECT_EQ(heap_in_use(), in_use) << "the thread's images outlived it";
    EXPECT_EQ(param_file(), before_);

    std::thread([&] {
        EXPECT_EQ(write_to_flash(100, raw, 3), 0);
        EXPECT_EQ(vorn_batch_commit(), -1) << "a new thread found a batch open";
    }).join();
    EXPECT_EQ(at(param_file(), 100, 3), Bytes(raw, raw + 3));
}

TEST_F(BatchMemoryTest, a_batch_without_memory_fails_each_call_and_writes_nothing)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's allocator cannot be made to refuse";
#else
    const uint8_t raw[3] = {9, 8, 7};
    uint8_t seen[3] = {1, 1, 1};
    g_refuse_images = true;
    vorn_batch_begin();
    g_refuse_images = false;
    EXPECT_EQ(vorn_store_status(), ENOMEM) << "begin hid that it got no memory";
    EXPECT_EQ(write_to_flash(100, raw, 3), -1);
    EXPECT_EQ(vorn_store_status(), ENOMEM);
    set_link_mode(1, 2);
    EXPECT_EQ(vorn_store_status(), ENOMEM);
    read_from_flash(100, seen, 3);
    EXPECT_EQ(vorn_store_status(), ENOMEM);
    EXPECT_EQ(Bytes(seen, seen + 3), Bytes(3, 0)) << "a failed get reads as zeros";
    vorn_batch_begin(); // memory is there again, but the open batch has none
    EXPECT_EQ(vorn_store_status(), ENOMEM);
    EXPECT_EQ(vorn_batch_commit(), 0);
    EXPECT_EQ(vorn_batch_commit(), -1);
    EXPECT_EQ(vorn_store_status(), ENOMEM);
    EXPECT_EQ(param_file(), before_) << "a batch without memory wrote";

    vorn_batch_begin();
    EXPECT_EQ(vorn_store_status(), 0);
    EXPECT_EQ(write_to_flash(100, raw, 3), 0);
    EXPECT_EQ(param_file(), before_);
    EXPECT_EQ(vorn_batch_commit(), 0);
    EXPECT_EQ(at(param_file(), 100, 3), Bytes(raw, raw + 3));
#endif
}

} // namespace
